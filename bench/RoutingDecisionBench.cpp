// A full routing decision (whole catalog, explanation and summaries included) measured beside
// one request round trip to a local fake provider over loopback, in the same run. Routing may
// never be what a user waits for: the decision must cost less than the round trip (ratio < 1).
#include "BenchSupport.h"

#include "FakeProviderServer.h"

#include "chat/LLMMessage.h"
#include "routing/CandidateCatalogBuilder.h"
#include "routing/RoutingEngine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <cstdio>

namespace {
RoutingInput wholeCatalogInput()
{
    RoutingInput input;
    input.prompt = QStringLiteral("Why does this python function fail with error: list index out of range? "
                                  "Walk me through it step by step and suggest a fix.");
    input.toolsEnabled = true;
    input.customEndpointConfigured = true;
    for (const CatalogModelEntry& row : CandidateCatalogBuilder::snapshot().models)
        input.connectedProviderIDs.insert(row.providerID);
    input.currentProviderID = QStringLiteral("openai");
    input.currentModelID = QStringLiteral("gpt-5.4");
    input.policy.preferredProviderID = QStringLiteral("anthropic");
    input.policy.preferenceExplanation = QStringLiteral("You usually prefer Claude for debugging");
    return input;
}

QList<LLMMessage> conversation(const QString& prompt)
{
    QList<LLMMessage> history;
    const auto add = [&](const char* role, const QString& text) {
        LLMMessage message;
        message.role = QString::fromLatin1(role);
        message.content = text;
        history.append(message);
    };
    add("system", QStringLiteral("You are a helpful assistant."));
    for (int i = 0; i < 6; ++i) {
        add("user", QStringLiteral("An earlier question about the same program, number %1, with some detail.").arg(i));
        add("assistant", QStringLiteral("An earlier answer that explains the problem at some length. ").repeated(4));
    }
    add("user", prompt);
    return history;
}

void BM_RoutingDecision(benchmark::State& state)
{
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
    const RoutingInput input = wholeCatalogInput();
    const QList<LLMMessage> history = conversation(input.prompt);
    const auto cost = [](const QString&) { return 0.0042; };
    for (auto _ : state) {
        auto decision = RoutingEngine::route(input, history, cost);
        benchmark::DoNotOptimize(decision);
        if (!decision)
            state.SkipWithError("no route");
    }
}
BENCHMARK(BM_RoutingDecision);

void BM_LoopbackRoundTrip(benchmark::State& state)
{
    FakeProviderServer server;
    if (!server.start()) {
        state.SkipWithError("cannot listen on 127.0.0.1");
        return;
    }
    // The reply goes out in one write (status line and headers, no body): a body written
    // separately would wait on the peer's delayed acknowledgement and measure that instead.
    server.setHandler([](const FakeProviderServer::Request&) {
        FakeProviderServer::Reply reply;
        reply.status = 200;
        reply.chunked = false;
        return reply;
    });
    QNetworkAccessManager network;
    QNetworkRequest request(server.baseUrl().resolved(QUrl(QStringLiteral("/v1/chat/completions"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray body = R"({"model":"m","messages":[{"role":"user","content":"hi"}]})";
    for (auto _ : state) {
        QPointer<QNetworkReply> reply = network.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        if (reply->error() != QNetworkReply::NoError)
            state.SkipWithError("round trip failed");
        benchmark::DoNotOptimize(reply->readAll());
        reply->deleteLater();
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_LoopbackRoundTrip);
}

int main(int argc, char** argv)
{
    const auto times = BenchSupport::runAndCompare(argc, argv, "BM_RoutingDecision", "BM_LoopbackRoundTrip");
    if (!times)
        return 0; // a filter left one out: nothing to compare
    const double ratio = times->ratio(); // both in nanoseconds, the default unit
    std::printf("routing decision %.1f us, loopback round trip %.1f us, ratio %.3f (must stay below 1)\n",
                times->measured / 1000.0, times->baseline / 1000.0, ratio);
    return ratio < 1.0 ? 0 : 1;
}
