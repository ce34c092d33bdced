// Decoding a 10 MB recorded-style chat stream through the OpenAI-compatible client's stream(...),
// beside a bare QNetworkReply loop that only reads the same bytes from the same local server, in
// the same run. The client should stay within 1.25x of the bare read.
#include "BenchSupport.h"

#include "FakeProviderServer.h"
#include "WireFixtures.h"

#include "chat/Keychain.h"
#include "chat/ProviderCredentials.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "platform/KeychainStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>
#include <cstdio>

namespace {
constexpr qsizetype streamBytes = 10 * 1000 * 1000;
constexpr int chunkBytes = 16 * 1024; // what a busy connection delivers per read

// Real recorded chunks, repeated until the stream is 10 MB, then the end marker.
const QByteArray& recordedStyleStream()
{
    static const QByteArray body = [] {
        QByteArray events;
        if (WireFixtures::available()) {
            events = WireFixtures::openAISse(QStringLiteral("ai-sdk-recorded/openai-chat/openai-text.chunks.txt"));
            events.chop(QByteArrayLiteral("data: [DONE]\n\n").size());
        } else {
            for (int i = 0; i < 200; ++i)
                events += R"(data: {"id":"c","object":"chat.completion.chunk","choices":[{"index":0,"delta":{"content":" word"},"finish_reason":null}],"usage":null})"
                          "\n\n";
        }
        QByteArray out;
        out.reserve(streamBytes + events.size());
        while (out.size() < streamBytes)
            out += events;
        return out + "data: [DONE]\n\n";
    }();
    return body;
}

// A server answering every request with the stream, its socket sending each piece at once.
struct StreamServer {
    FakeProviderServer server;
    bool ready = false;

    StreamServer()
    {
        ready = server.start();
        server.setHandler([](const FakeProviderServer::Request&) {
            return FakeProviderServer::Reply::sse(recordedStyleStream(), chunkBytes);
        });
        QObject::connect(&server, &FakeProviderServer::requestReceived, &server, [this] {
            for (QTcpSocket* socket : server.findChildren<QTcpSocket*>())
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        });
    }
    QUrl base() const
    {
        QUrl url = server.baseUrl();
        url.setPath(QStringLiteral("/v1"));
        return url;
    }
};

struct Outcome {
    qint64 updates = 0;
    std::optional<LLMResponse> response;
    bool failed = false;
    bool done = false;
};

QCoro::Task<void> streamOnce(OpenAICompatibleProvider& provider, QList<LLMMessage> messages, Outcome& outcome,
                             QEventLoop& loop)
{
    try {
        outcome.response = co_await provider.stream(
            std::move(messages), {}, QStringLiteral("m"), [](LLMStreamActivity) {},
            [&outcome](const QString&) { ++outcome.updates; });
    } catch (...) {
        outcome.failed = true;
    }
    outcome.done = true;
    loop.quit();
}

void BM_ClientStream(benchmark::State& state)
{
    StreamServer local;
    if (!local.ready) {
        state.SkipWithError("cannot listen on 127.0.0.1");
        return;
    }
    MemoryKeychainStore keychain;
    KeychainStore::install(&keychain);
    ProviderCredentials::recordKeyChange(Keychain::CommitAction::store(QStringLiteral("sk-bench")), QStringLiteral("openai"));
    OpenAICompatibleProvider provider(QStringLiteral("openai"), QStringLiteral("OpenAI"), {QStringLiteral("m")},
                                      QStringLiteral("m"), local.base(), true);
    LLMMessage hello;
    hello.role = QStringLiteral("user");
    hello.content = QStringLiteral("Tell me about a holiday.");

    for (auto _ : state) {
        Outcome outcome;
        QEventLoop loop;
        auto task = streamOnce(provider, {hello}, outcome, loop);
        if (!outcome.done)
            loop.exec();
        if (outcome.failed || !outcome.response || !outcome.response->content)
            state.SkipWithError("stream failed");
        const qint64 updates = outcome.updates;
        benchmark::DoNotOptimize(updates);
    }
    state.SetBytesProcessed(state.iterations() * recordedStyleStream().size());
    ProviderCredentials::resetCachesForTesting();
    KeychainStore::install(nullptr);
}
BENCHMARK(BM_ClientStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareReplyRead(benchmark::State& state)
{
    StreamServer local;
    if (!local.ready) {
        state.SkipWithError("cannot listen on 127.0.0.1");
        return;
    }
    QNetworkAccessManager network;
    QNetworkRequest request(local.base().resolved(QUrl(QStringLiteral("v1/chat/completions"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray body = R"({"model":"m","messages":[{"role":"user","content":"Tell me about a holiday."}],"stream":true})";
    for (auto _ : state) {
        qint64 received = 0;
        QPointer<QNetworkReply> reply = network.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QIODevice::readyRead, reply, [&] { received += reply->readAll().size(); });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        received += reply->readAll().size();
        if (reply->error() != QNetworkReply::NoError || received != recordedStyleStream().size())
            state.SkipWithError("read failed");
        reply->deleteLater();
    }
    state.SetBytesProcessed(state.iterations() * recordedStyleStream().size());
    QCoreApplication::processEvents();
}
BENCHMARK(BM_BareReplyRead)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int main(int argc, char** argv)
{
    const auto times = BenchSupport::runAndCompare(argc, argv, "BM_ClientStream", "BM_BareReplyRead");
    if (!times)
        return 0; // a filter left one out: nothing to compare
    std::printf("client stream %.1f ms, bare reply read %.1f ms for %.1f MB, ratio %.2f (aim: at most 1.25)\n",
                times->measured, times->baseline, recordedStyleStream().size() / 1e6, times->ratio());
    return 0;
}
