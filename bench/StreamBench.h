#pragma once

// What the three streamed-client benchmarks share. Each decodes about 10 MB of recorded events,
// served by a local server in 16 KiB pieces, through one client's stream(...), and measures in the
// same run two floors over the same bytes from the same server: a bare QNetworkReply read, and a
// read that also splits the body into lines as the clients do (the "same framing" floor). The aim
// is the client within 1.25x of the framing floor; when it is not, the run says where the time
// goes: the client's parser alone over the same lines in memory, with the fast payload reader and
// with QJsonDocument alone.

#include "BenchSupport.h"

#include "FakeProviderServer.h"

#include "chat/Keychain.h"
#include "chat/LLMProvider.h"
#include "chat/ProviderCredentials.h"
#include "chat/providers/SseLineReader.h"
#include "platform/KeychainStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>

namespace StreamBench {

constexpr qsizetype streamBytes = 10 * 1000 * 1000;
constexpr int chunkBytes = 16 * 1024; // what a busy connection delivers per read
constexpr qint64 readPieceBytes = 64 * 1024;

// `events` (a recorded stream without its end) repeated until the body holds 10 MB, then `end`.
inline QByteArray repeatedTo10MB(const QByteArray& events, const QByteArray& end)
{
    if (events.isEmpty()) // a missing recording: no number of repeats would fill the body
        qFatal("StreamBench: no events to repeat into the streamed body");
    QByteArray out;
    out.reserve(streamBytes + events.size() + end.size());
    while (out.size() < streamBytes)
        out += events;
    return out + end;
}

struct Setup {
    const char* client;  // as the summary names it
    QByteArray body;     // what the server sends
    QString path;        // where the client posts (for the floors)
    QString providerID;  // whose key the client reads
    // The client, given the server's base URL.
    std::function<std::unique_ptr<LLMProvider>(const QUrl& base)> makeClient;
    // The client's parser over every line of the body, in memory; false when it did not finish.
    std::function<bool(const QByteArray& body, bool fastReading)> parseInMemory;
};

// A server answering every request with the body, its socket sending each piece at once. It runs
// on a thread of its own, as a provider runs on a machine of its own: on the reader's thread its
// writes would wait whenever the reader is busy, and a slower reader would be charged twice.
struct StreamServer {
    QThread thread;
    QObject context; // lives on `thread`; work for the server is run through it
    std::unique_ptr<FakeProviderServer> server;
    QUrl baseUrl;
    bool ready = false;

    explicit StreamServer(const QByteArray& body)
    {
        context.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(&context, [this, body] {
            server = std::make_unique<FakeProviderServer>();
            ready = server->start();
            baseUrl = server->baseUrl();
            server->setHandler([body](const FakeProviderServer::Request&) {
                return FakeProviderServer::Reply::sse(body, chunkBytes);
            });
            QObject::connect(server.get(), &FakeProviderServer::requestReceived, server.get(), [this] {
                for (QTcpSocket* socket : server->findChildren<QTcpSocket*>())
                    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            });
        }, Qt::BlockingQueuedConnection);
    }

    ~StreamServer()
    {
        QMetaObject::invokeMethod(&context, [this] { server.reset(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

inline QList<LLMMessage> question()
{
    LLMMessage hello;
    hello.role = QStringLiteral("user");
    hello.content = QStringLiteral("Tell me about a holiday.");
    return {hello};
}

struct Outcome {
    qint64 updates = 0;
    std::optional<LLMResponse> response;
    bool failed = false;
    bool done = false;
};

inline QCoro::Task<void> streamOnce(LLMProvider& client, Outcome& outcome, QEventLoop& loop)
{
    try {
        outcome.response = co_await client.stream(
            question(), {}, QStringLiteral("m"), [](LLMStreamActivity) {},
            [&outcome](const QString&) { ++outcome.updates; });
    } catch (...) {
        outcome.failed = true;
    }
    outcome.done = true;
    loop.quit();
}

inline void clientStream(benchmark::State& state, const Setup& setup)
{
    StreamServer local(setup.body);
    if (!local.ready) {
        state.SkipWithError("cannot listen on 127.0.0.1");
        return;
    }
    MemoryKeychainStore keychain;
    KeychainStore::install(&keychain);
    ProviderCredentials::recordKeyChange(Keychain::CommitAction::store(QStringLiteral("sk-bench")), setup.providerID);
    const std::unique_ptr<LLMProvider> client = setup.makeClient(local.baseUrl);
    for (auto _ : state) {
        Outcome outcome;
        QEventLoop loop;
        auto task = streamOnce(*client, outcome, loop);
        if (!outcome.done)
            loop.exec();
        if (outcome.failed || !outcome.response || !outcome.response->content)
            state.SkipWithError("stream failed");
        benchmark::DoNotOptimize(outcome.updates);
    }
    state.SetBytesProcessed(state.iterations() * setup.body.size());
    ProviderCredentials::resetCachesForTesting();
    KeychainStore::install(nullptr);
}

// Posts to the server and hands the reply to `read` as bytes arrive, then once more at the end.
inline void readReplies(benchmark::State& state, const Setup& setup,
                        const std::function<void(QNetworkReply&, bool finished)>& read,
                        const std::function<qint64()>& received)
{
    StreamServer local(setup.body);
    if (!local.ready) {
        state.SkipWithError("cannot listen on 127.0.0.1");
        return;
    }
    QNetworkAccessManager network;
    QNetworkRequest request(local.baseUrl.resolved(QUrl(setup.path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray body = R"({"model":"m","messages":[{"role":"user","content":"Tell me about a holiday."}],"stream":true})";
    for (auto _ : state) {
        QPointer<QNetworkReply> reply = network.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QIODevice::readyRead, reply, [&] { read(*reply, false); });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        read(*reply, true);
        if (reply->error() != QNetworkReply::NoError || received() != setup.body.size())
            state.SkipWithError("read failed");
        reply->deleteLater();
    }
    state.SetBytesProcessed(state.iterations() * setup.body.size());
    QCoreApplication::processEvents();
}

inline void bareRead(benchmark::State& state, const Setup& setup)
{
    qint64 received = 0;
    readReplies(
        state, setup,
        [&](QNetworkReply& reply, bool) {
            received += reply.readAll().size();
        },
        [&] { return std::exchange(received, 0); });
}

inline void framingRead(benchmark::State& state, const Setup& setup)
{
    // Lines are counted with their terminators' share, so every byte is accounted for.
    std::unique_ptr<SseLineReader> reader;
    qint64 lineBytes = 0;
    qint64 received = 0;
    readReplies(
        state, setup,
        [&](QNetworkReply& reply, bool finished) {
            if (!reader)
                reader = std::make_unique<SseLineReader>();
            while (reply.bytesAvailable() > 0) {
                received += reader->readFrom(reply, readPieceBytes);
                while (const std::optional<QByteArrayView> line = reader->nextLine())
                    lineBytes += line->size();
            }
            if (finished) {
                reader->finish();
                while (const std::optional<QByteArrayView> line = reader->nextLine())
                    lineBytes += line->size();
                reader.reset();
            }
            benchmark::DoNotOptimize(lineBytes);
        },
        [&] { return std::exchange(received, 0); });
}

inline void parserOnly(benchmark::State& state, const Setup& setup, bool fastReading)
{
    for (auto _ : state) {
        if (!setup.parseInMemory(setup.body, fastReading))
            state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(state.iterations() * setup.body.size());
}

// The client's parser over every line of `body`, as the client feeds it.
template <typename Parser>
bool parseLines(const QByteArray& body, bool fastReading)
{
    qint64 updates = 0;
    Parser parser([](LLMStreamActivity) {}, [&updates](const QString&) { ++updates; });
    parser.setFastReading(fastReading);
    SseLineReader reader;
    for (qsizetype at = 0; at < body.size(); at += readPieceBytes) {
        reader.feed(QByteArrayView(body).sliced(at, std::min<qsizetype>(readPieceBytes, body.size() - at)));
        while (const std::optional<QByteArrayView> line = reader.nextLine()) {
            if (!parser.handleLine(*line, reader.readableAfterLine()))
                return parser.isComplete() && parser.finish().content.has_value();
        }
    }
    reader.finish();
    while (const std::optional<QByteArrayView> line = reader.nextLine()) {
        if (!parser.handleLine(*line, reader.readableAfterLine()))
            break;
    }
    benchmark::DoNotOptimize(updates);
    return parser.isComplete() && parser.finish().content.has_value();
}

// Registers the five benchmarks, runs what the command line selects, and prints the summary.
inline int run(int argc, char** argv, const Setup& setup)
{
    const auto bench = [&](const char* name, auto function) {
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    bench("BM_ClientStream", [&](benchmark::State& state) { clientStream(state, setup); });
    bench("BM_BareReplyRead", [&](benchmark::State& state) { bareRead(state, setup); });
    bench("BM_LineSplitRead", [&](benchmark::State& state) { framingRead(state, setup); });
    bench("BM_ParserInMemory", [&](benchmark::State& state) { parserOnly(state, setup, true); });
    bench("BM_ParserInMemoryQtOnly", [&](benchmark::State& state) { parserOnly(state, setup, false); });

    const std::map<std::string, double> times = BenchSupport::runAndRecord(argc, argv);
    const auto time = [&](const char* name) -> std::optional<double> {
        const auto found = times.find(name);
        return found == times.end() ? std::nullopt : std::optional<double>(found->second);
    };
    const auto client = time("BM_ClientStream");
    const auto bare = time("BM_BareReplyRead");
    const auto framing = time("BM_LineSplitRead");
    if (!client || !bare || !framing)
        return 0; // a filter left one out: nothing to compare
    const double mb = setup.body.size() / 1e6;
    std::printf("%s client stream %.1f ms, bare reply read %.1f ms, same framing %.1f ms for %.1f MB: "
                "%.2fx the bare read, %.2fx the framing (aim: at most 1.25)\n",
                setup.client, *client, *bare, *framing, mb, *client / *bare, *client / *framing);
    if (*client / *framing > 1.25) {
        const auto parser = time("BM_ParserInMemory");
        const auto qtOnly = time("BM_ParserInMemoryQtOnly");
        std::printf("  where the time goes: framing %.1f ms; parser alone in memory %.1f ms "
                    "(%.1f ms with QJsonDocument alone); the rest, %.1f ms, is the client's own loop\n",
                    *framing, parser.value_or(0), qtOnly.value_or(0), *client - *framing - parser.value_or(0));
    }
    return 0;
}
}
