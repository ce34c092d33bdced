#include "WireTestFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
using Reply = FakeProviderServer::Reply;

// Collects every line into the record; ends early only at "[DONE]", when asked to.
class LineCollector final : public SseStreamParser {
public:
    explicit LineCollector(bool endsAtDoneMarker = false) : SseStreamParser(endsAtDoneMarker) {}
    QList<QJsonObject> events;

protected:
    qint64 bufferedBytes() const override { return 0; }
    void handleEvent(const QJsonObject& event) override { events.append(event); }
};

// A provider faster than any reader: on its own thread (so a busy main thread cannot slow it), it
// answers one request with small events as fast as the connection takes them, until `cap` bytes
// have gone or the reader closes the connection, and counts what it wrote.
class FloodingServer {
public:
    static constexpr qint64 cap = 64LL * 1024 * 1024;

    FloodingServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(m_listen, 1) == 0
            && ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FloodingServer()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    qint64 written() const { return m_written; }

private:
    void serve()
    {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        char request[4096];
        QByteArray head;
        while (!head.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(fd, request, sizeof request, 0);
            if (n <= 0)
                break;
            head.append(request, n);
        }
        QByteArray block = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n";
        QByteArray events;
        while (events.size() < 64 * 1024)
            events += "data: {\"choices\":[{\"delta\":{\"content\":\"a few more words\"}}]}\n\n";
        for (bool first = true; m_written < cap; first = false) {
            const QByteArray& piece = first ? block.append(events) : events;
            const ssize_t n = ::send(fd, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            m_written += n;
        }
        ::close(fd);
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<qint64> m_written{0};
    std::thread m_thread;
};

// Counts the events' bytes as the reply's text, so the stream ends at the buffer limit. The first
// event holds the main thread for a while, as a window busy laying out a long reply does, and
// notes what the server wrote and how much this process grew meanwhile.
class SlowFirstReader final : public SseStreamParser {
public:
    explicit SlowFirstReader(const FloodingServer& server) : SseStreamParser(false), m_server(server) {}
    qint64 aheadAfterPause = -1;
    qint64 grewWhilePaused = -1;
    static qint64 residentBytes()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return -1;
        return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
    }

protected:
    qint64 bufferedBytes() const override { return m_bytes; }
    void handleEvent(const QJsonObject&) override
    {
        m_bytes += 60;
        if (aheadAfterPause < 0) {
            const qint64 before = residentBytes();
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            aheadAfterPause = m_server.written();
            grewWhilePaused = residentBytes() - before;
        }
    }

private:
    const FloodingServer& m_server;
    qint64 m_bytes = 0;
};
}

TEST(WireClient, RequestsCarryTheTimeOutsAndHeadersOfTheirKind)
{
    const WireClient::Headers auth = {{"Authorization", "Bearer k"}};
    const QNetworkRequest chat = WireClient::chatRequest(QUrl("https://api.example.test/v1/chat/completions"), auth);
    EXPECT_EQ(chat.transferTimeout(), 240000); // an idle allowance: reasoning models pause for minutes
    EXPECT_EQ(chat.header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/json"));
    EXPECT_EQ(chat.rawHeader("Authorization"), "Bearer k");
    EXPECT_EQ(chat.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(), QNetworkRequest::SameOriginRedirectPolicy);

    const QNetworkRequest list = WireClient::listRequest(QUrl("https://api.example.test/v1/models"), auth);
    EXPECT_EQ(list.transferTimeout(), 60000);
    EXPECT_FALSE(list.header(QNetworkRequest::ContentTypeHeader).isValid());
    EXPECT_EQ(list.rawHeaderList(), QList<QByteArray>{"Authorization"});
    EXPECT_EQ(list.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(), QNetworkRequest::SameOriginRedirectPolicy);
}

TEST(WireClient, PathsAreAppendedWithOneSlash)
{
    const QList<std::pair<const char*, const char*>> cases = {
        {"https://api.openai.com/v1", "https://api.openai.com/v1/models"},
        {"https://api.openai.com/v1/", "https://api.openai.com/v1/models"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/models"},
        {"http://localhost:11434/v1?key=none", "http://localhost:11434/v1/models?key=none"},
    };
    for (const auto& [base, expected] : cases)
        EXPECT_EQ(WireClient::appendingPath(QUrl(base), QStringLiteral("models")).toString(), QString(expected));
}

TEST(WireClient, CountsAndTextsOfReplies)
{
    const QList<std::pair<QString, qint64>> lengths = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {QStringLiteral("é"), 2},
        {QStringLiteral("€"), 3},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), 4},
        {QString(QChar(0xD83D)), 3}, // a lone surrogate is written as U+FFFD
    };
    for (const auto& [text, bytes] : lengths)
        EXPECT_EQ(WireClient::utf8Length(text), bytes) << text.toStdString();

    const QJsonArray numbers = QJsonDocument::fromJson("[12, 12.0, 1e3, 12.5, -3, \"12\", true, null]").array();
    const QList<std::optional<qint64>> expected = {12, 12, 1000, std::nullopt, -3, std::nullopt, std::nullopt, std::nullopt};
    for (qsizetype i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(WireClient::integerValue(numbers[i]), expected[i]) << i;

    EXPECT_EQ(WireClient::errorText("\xC3\x28"), QString());
    const QString flags = QString::fromUtf8("\xF0\x9F\x87\xB3\xF0\x9F\x87\xB4").repeated(401); // 401 flags
    EXPECT_EQ(WireClient::errorText(flags.toUtf8()), flags.left(400 * 4));
}

TEST_F(WireTest, CollectedBodiesStopAtTheBufferLimit)
{
    server.enqueue(Reply::json(200, QByteArray(WireClient::streamBufferLimit + 1, 'x')));
    server.enqueue(Reply::json(200, QByteArray(WireClient::streamBufferLimit, 'x')));
    for (bool over : {true, false}) {
        const Outcome<WireClient::Reply> outcome = runCatching(
            WireClient::send(WireClient::listRequest(serverBase(QStringLiteral("/v1/models")), {}), "GET"));
        ASSERT_TRUE(outcome.value.has_value());
        EXPECT_EQ(outcome.value->status, 200);
        EXPECT_EQ(outcome.value->bodyOverLimit, over);
        EXPECT_EQ(outcome.value->body.size(), WireClient::streamBufferLimit);
    }
    // Other schemes are never fetched: they are answered as "not an HTTP response".
    const Outcome<WireClient::Reply> file =
        runCatching(WireClient::send(WireClient::listRequest(QUrl("file:///etc/hostname"), {}), "GET"));
    ASSERT_TRUE(file.value.has_value());
    EXPECT_FALSE(file.value->isHttp());
    EXPECT_TRUE(file.value->body.isEmpty());
}

TEST_F(WireTest, AnEndlessLineFailsTheStreamInsteadOfGrowing)
{
    Reply reply = Reply::sse("data: {\"a\":1}\n\n", 0);
    QByteArray line = "data: ";
    line += QByteArray(WireClient::streamBufferLimit, 'x');
    reply.chunks.append({line.left(line.size() / 2), 0});
    reply.chunks.append({line.mid(line.size() / 2), 0});
    server.enqueue(reply);

    LineCollector collector;
    QList<LLMStreamActivity> activities;
    const Outcome<bool> outcome = runCatching([&]() -> QCoro::Task<bool> {
        co_await WireClient::stream(WireClient::chatRequest(serverBase(QStringLiteral("/v1/stream")), {}), "{}", collector,
                                    [&](LLMStreamActivity a) { activities.append(a); });
        co_return true;
    }());
    std::optional<LLMError> error;
    std::optional<TransportError> transport;
    keepFailure(outcome.error, error, transport);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), LLMError::Kind::Decoding);
    EXPECT_EQ(error->payload(), WireClient::bufferLimitReason());
    EXPECT_EQ(collector.events.size(), 1);
    EXPECT_EQ(activities, QList<LLMStreamActivity>{LLMStreamActivity::Connected});
}

TEST_F(WireTest, RedirectsAreFollowedOnlyWithinTheSameOrigin)
{
    FakeProviderServer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    elsewhere.setHandler([](const FakeProviderServer::Request&) { return Reply::json(200, R"({"data":[{"id":"x"}]})"); });
    QUrl foreign = elsewhere.baseUrl();
    foreign.setPath(QStringLiteral("/v1/models"));

    // Answers by path, not by arrival order: Qt may send a request again on a reused connection.
    QUrl redirectTarget = serverBase(QStringLiteral("/v2/models"));
    server.setHandler([&redirectTarget](const FakeProviderServer::Request& request) {
        if (request.path.endsWith("/v2/models"))
            return Reply::json(200, R"({"data":[{"id":"gpt-5.4"}]})");
        return Reply::json(307, "").header("Location", redirectTarget.toEncoded());
    });
    OpenAICompatibleProvider provider = local();
    EXPECT_EQ(runCatching(provider.fetchAvailableModels()).value, QStringList{QStringLiteral("gpt-5.4")});
    bool followed = false;
    for (const FakeProviderServer::Request& request : server.requests())
        followed = followed || request.path == "/v2/models";
    EXPECT_TRUE(followed);

    redirectTarget = foreign;
    const Outcome<std::optional<QStringList>> outcome = runCatching(provider.fetchAvailableModels());
    EXPECT_FALSE(outcome.value.has_value() && outcome.value->has_value()); // no list from another host
    EXPECT_EQ(elsewhere.requestCount(), 0); // and the key never went there
}

TEST_F(WireTest, TheIdleAllowanceCountsFromTheLastProgress)
{
    // 500 ms of allowance. A reply that sends something every 100 ms runs well past it and ends
    // normally; one that goes silent, before its head or within its body, is ended as timed out.
    const QByteArray event = "data: {\"a\":1}\n\n";
    const Reply steady = Reply::sse(event.repeated(8) + "data: [DONE]\n\n", 0, 100);
    Reply stalledStream = Reply::sse(event);
    stalledStream.stallMs = 3000;
    Reply stalledBody = Reply::json(200, "{\"data\":");
    stalledBody.chunked = true;
    stalledBody.stallMs = 3000;
    QTcpServer silent; // takes the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QUrl silentUrl = serverBase(QStringLiteral("/v1/stream"));
    silentUrl.setPort(silent.serverPort());

    struct Case {
        const char* name;
        std::optional<Reply> reply; // none: the silent server
        bool streamed;
        QNetworkReply::NetworkError expected; // NoError: the call ends normally
        qsizetype events = 0;
    };
    const QList<Case> cases = {
        {"a stream sending every 100 ms", steady, true, QNetworkReply::NoError, 8},
        {"a stream silent after its first event", stalledStream, true, QNetworkReply::TimeoutError, 1},
        {"a stream whose head never comes", std::nullopt, true, QNetworkReply::TimeoutError},
        {"a collected body silent halfway", stalledBody, false, QNetworkReply::TimeoutError},
        {"a collected reply whose head never comes", std::nullopt, false, QNetworkReply::TimeoutError},
    };
    WireClient::setTimeoutsForTesting(std::chrono::milliseconds(500), std::chrono::milliseconds(500));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            server.enqueue(*c.reply);
        const QUrl url = c.reply ? serverBase(QStringLiteral("/v1/stream")) : silentUrl;
        LineCollector collector(true);
        const Outcome<bool> outcome = runCatching([&]() -> QCoro::Task<bool> {
            if (c.streamed)
                co_await WireClient::stream(WireClient::chatRequest(url, {}), "{}", collector, {});
            else
                co_await WireClient::send(WireClient::listRequest(url, {}), "GET");
            co_return true;
        }());
        std::optional<LLMError> error;
        std::optional<TransportError> transport;
        keepFailure(outcome.error, error, transport);
        EXPECT_FALSE(error.has_value());
        EXPECT_EQ(transport ? transport->code() : QNetworkReply::NoError, c.expected);
        EXPECT_EQ(collector.events.size(), c.events);
    }
}

TEST_F(WireTest, AFastServerWaitsForAReaderThatIsBehind)
{
    FloodingServer flood;
    ASSERT_GT(flood.port(), 0);
    SlowFirstReader reader(flood);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/v1/stream").arg(flood.port()));
    const Outcome<bool> outcome = runCatching([&]() -> QCoro::Task<bool> {
        co_await WireClient::stream(WireClient::chatRequest(url, {}), "{}", reader, {});
        co_return true;
    }());
    // While the reader was held up, the connection took what the kernel's socket buffers and the
    // reply's own bounded buffer hold, and the server waited; an unbounded read takes the whole
    // flood into the process's memory.
    ASSERT_GE(reader.aheadAfterPause, 0);
    EXPECT_LT(reader.aheadAfterPause, 24LL * 1024 * 1024);
    EXPECT_LT(reader.grewWhilePaused, 8LL * 1024 * 1024);
    // The reader still reads up to the limit, which ends the stream as before.
    std::optional<LLMError> error;
    std::optional<TransportError> transport;
    keepFailure(outcome.error, error, transport);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->payload(), WireClient::bufferLimitReason());
}
