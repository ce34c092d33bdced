#include "WireTestFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>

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
