/*
 * Runs FakeProviderServer against real clients over local TCP, so the tests that rely on its
 * scripted replies can rely on the script being followed. Most cases queue a reply, call fetch,
 * which posts with Qt's HTTP client and spins the event loop until the reply finishes, and compare
 * the Observed result with the script. The dropped-connection case reads raw bytes from a socket
 * instead. A last case converts recorded streams into the bytes such a server would send.
 */
#include "FakeProviderServer.h"
#include "TestSupport.h"
#include "WireFixtures.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <gtest/gtest.h>

namespace {
// What the client saw of one reply. The defaults describe a request that never finished, so a
// status of 0 means that no HTTP status arrived.
struct Observed {
    QList<QByteArray> pieces;
    // Milliseconds since just before the post, one entry for each readyRead. Bytes picked up only
    // in the finished handler get no entry, so this list can be shorter than pieces.
    QList<qint64> arrivalMs;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    bool finished = false;
};

// Posts body and blocks until the reply finishes or 15 seconds pass. A timeout of 0 leaves the
// request without a transfer timeout. Server and client share this thread's event loop, so the
// wait has to keep that loop turning; a plain sleep would stop both.
Observed fetch(FakeProviderServer& server, int transferTimeoutMs = 0, const QByteArray& body = "{}")
{
    QNetworkAccessManager manager;
    QNetworkRequest request(server.baseUrl().resolved(QUrl(QStringLiteral("/v1/chat/completions"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Authorization", "Bearer test-key");
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    Observed observed;
    QElapsedTimer clock;
    clock.start();
    // The manager owns the reply. QPointer turns null if the reply is deleted while the loop
    // spins, which the check before abort depends on.
    QPointer<QNetworkReply> reply = manager.post(request, body);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        observed.pieces.append(reply->readAll());
        observed.arrivalMs.append(clock.elapsed());
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [&] {
        observed.error = reply->error();
        observed.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Bytes may still be buffered when finished fires; without this read the end of the body
        // could be lost.
        const QByteArray rest = reply->readAll();
        if (!rest.isEmpty())
            observed.pieces.append(rest);
        observed.finished = true;
    });
    EXPECT_TRUE(TestSupport::spinUntil([&] { return observed.finished; }, 15000));
    // If the wait ran out, abort makes the reply emit finished, and the handler still writes into
    // observed, so this must happen while the captured locals are alive.
    if (reply)
        reply->abort();
    return observed;
}
}

TEST(FakeProviderServer, DeliversChunksWithDelaysAndRecordsTheRequest)
{
    FakeProviderServer server;
    ASSERT_TRUE(server.start());
    FakeProviderServer::Reply reply;
    reply.headers = {{"Content-Type", "text/event-stream"}};
    // Each chunk is paired with a delay in milliseconds: the first goes at once, the second 300 ms
    // later.
    reply.chunks = {{"data: one\n\n", 0}, {"data: two\n\n", 300}};
    server.enqueue(reply);

    const Observed observed = fetch(server, 0, R"({"model":"m"})");
    EXPECT_EQ(observed.error, QNetworkReply::NoError);
    EXPECT_EQ(observed.status, 200);
    EXPECT_EQ(observed.pieces.join(), "data: one\n\ndata: two\n\n");
    ASSERT_GE(observed.pieces.size(), 2); // the delay split the body into two reads
    // The gap is 300 ms by script; asking for only 200 leaves room for timer and scheduling
    // jitter.
    EXPECT_GE(observed.arrivalMs.last() - observed.arrivalMs.first(), 200);

    ASSERT_EQ(server.requestCount(), 1);
    const auto request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/chat/completions");
    EXPECT_EQ(request.header("authorization"), "Bearer test-key");
    EXPECT_EQ(request.body, R"({"model":"m"})");
}

TEST(FakeProviderServer, StallTripsTheClientsIdleTimeout)
{
    FakeProviderServer server;
    ASSERT_TRUE(server.start());
    FakeProviderServer::Reply reply = FakeProviderServer::Reply::sse("data: first\n\n");
    // Far longer than the 400 ms the client waits below, so the client has to give up first, with
    // the first chunk already delivered.
    reply.stallMs = 5000;
    server.enqueue(reply);

    const Observed observed = fetch(server, 400);
    EXPECT_EQ(observed.error, QNetworkReply::OperationCanceledError); // Qt reports its transfer time-out so
    EXPECT_EQ(observed.pieces.join(), "data: first\n\n");
}

TEST(FakeProviderServer, DroppedConnectionLeavesTheBodyVisiblyUnfinished)
{
    // Read with a plain socket: whether an HTTP client reports the close as an error is the
    // client's judgement (Qt 6.4 sometimes does not); what the server owes is a body that cannot
    // pass for a whole one, and the bytes sent before the close.
    struct Case {
        const char* name;
        bool chunked;
        QByteArray tail; // the end of what arrives
    };
    // The body "data: partial\n\n" is 15 bytes, f in hexadecimal. The chunked reply then announces
    // 10 in hexadecimal, 16 more bytes that never come; the other announces a length of 16 and
    // sends 15.
    const Case cases[] = {
        {"chunked: a chunk announced, never sent", true, "f\r\ndata: partial\n\n\r\n10\r\n"},
        {"with a length: one byte fewer than announced", false, "Content-Length: 16\r\n\r\ndata: partial\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProviderServer server;
        ASSERT_TRUE(server.start());
        FakeProviderServer::Reply reply = FakeProviderServer::Reply::sse("data: partial\n\n");
        reply.chunked = c.chunked;
        reply.dropAfterChunks = true;
        server.enqueue(reply);

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        ASSERT_TRUE(TestSupport::spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write("POST /v1/chat/completions HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}");
        QByteArray received;
        // The predicate also drains the socket on every poll, so the bytes gather while waiting
        // for the close.
        const bool closed = TestSupport::spinUntil([&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
        // Bytes can arrive together with the close, after the last read in the predicate, so the
        // socket is read once more.
        received += socket.readAll();
        EXPECT_TRUE(closed);
        EXPECT_TRUE(received.startsWith("HTTP/1.1 200 OK\r\n")) << received.toStdString();
        EXPECT_TRUE(received.endsWith(c.tail)) << received.toStdString();
    }
}

TEST(FakeProviderServer, AnswersInOrderThenAsksTheHandler)
{
    FakeProviderServer server;
    ASSERT_TRUE(server.start());
    server.enqueue(FakeProviderServer::Reply::json(401, R"({"error":"no"})"));
    // The handler is consulted only once the queue is empty: the first fetch takes the queued 401
    // and the second gets "echo:" plus its own body.
    server.setHandler([](const FakeProviderServer::Request& r) {
        return FakeProviderServer::Reply::json(200, "echo:" + r.body);
    });
    EXPECT_EQ(fetch(server).status, 401);
    const Observed second = fetch(server, 0, "abc");
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.pieces.join(), "echo:abc");
}

TEST(WireFixtures, ConvertsRecordedStreamsToServerBytes)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    const QByteArray openai = WireFixtures::openAISse(QStringLiteral("ai-sdk-recorded/openai-chat/openai-text.chunks.txt"));
    EXPECT_TRUE(openai.startsWith("data: {"));
    EXPECT_TRUE(openai.endsWith("data: [DONE]\n\n"));
    const QByteArray anthropic = WireFixtures::anthropicSse(QStringLiteral("ai-sdk-recorded/anthropic/anthropic-text.chunks.txt"));
    EXPECT_TRUE(anthropic.startsWith("event: message_start\ndata: {"));
    const auto replay = WireFixtures::geminiReplay(
        QStringLiteral("gemini-sdk-recorded/Chats_Tests_sendMessage_Google_AI_with_text_stream.json"));
    ASSERT_FALSE(replay.isEmpty());
    EXPECT_EQ(replay.first().status, 200);
    EXPECT_FALSE(replay.first().events.isEmpty());
    // The second argument is the separator between events, so finding it in front of a further
    // "data: {" also shows that the replay holds more than one event.
    EXPECT_TRUE(WireFixtures::geminiReplaySse(replay.first(), "\r\n\r\n").contains("\r\n\r\ndata: {"));
}
