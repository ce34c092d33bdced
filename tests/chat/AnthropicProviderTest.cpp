/*
 * Checks AnthropicProvider from the inside out. The static functions come first: convert() and
 * requestDocument() turn a message history into the request JSON, and parse() reads a collected
 * reply. After that the same provider makes calls over HTTP to a fake server, which is given its
 * replies before each call and keeps the requests for comparison. Expected JSON is written as text
 * but compared as parsed values, so its spacing and line breaks do not matter.
 */
#include "ProviderReplay.h"

#include "chat/providers/AnthropicProvider.h"
#include "chat/providers/AnthropicStreamParser.h"
#include "chat/providers/JsonReadError.h"

#include <QJsonArray>

namespace {
using A = LLMStreamActivity;
using E = LLMResponseErrorType;
using Reply = FakeProviderServer::Reply;

// The call ID may be missing, in which case the request carries an empty tool_use_id. The name set
// here does not appear in the expected tool_result blocks.
LLMMessage toolResult(std::optional<QString> callID, const QString& content)
{
    LLMMessage m = message("tool", content);
    m.toolCallID = std::move(callID);
    m.name = QStringLiteral("calculate");
    return m;
}

// The data is numbered AAA0, AAA1 and so on, which makes a wrong order visible. A count of 0 still
// assigns an empty list, which one of the conversion cases depends on.
LLMMessage withImages(LLMMessage m, qsizetype count)
{
    QList<LLMImage> images;
    for (qsizetype i = 0; i < count; ++i)
        images.append({QStringLiteral("image/png"), QStringLiteral("AAA%1").arg(i)});
    m.images = images;
    return m;
}

LLMMessage withCalls(LLMMessage m, const QList<LLMToolCall>& calls)
{
    m.toolCalls = calls;
    // The expected documents contain no such member, so a signature that leaked into a request
    // would fail the comparison.
    m.thoughtSignature = QStringLiteral("never sent");
    return m;
}
}

// ---- the record

TEST(AnthropicProvider, DefaultRecordAndCapabilities)
{
    const AnthropicProvider provider;
    EXPECT_EQ(provider.id(), QStringLiteral("anthropic"));
    EXPECT_EQ(provider.displayName(), QStringLiteral("Claude"));
    EXPECT_EQ(provider.models(), (QStringList{"claude-opus-4-8", "claude-sonnet-4-6", "claude-haiku-4-5"}));
    EXPECT_EQ(provider.defaultModel(), QStringLiteral("claude-sonnet-4-6"));
    EXPECT_EQ(provider.endpoint(), QUrl(QStringLiteral("https://api.anthropic.com/v1/messages")));

    // Whole records are compared, so each member not set here has to keep its default value in the
    // provider as well.
    ModelCapabilities expected;
    expected.inputModalities = {ModelInputModality::Text, ModelInputModality::Image};
    expected.outputModalities = {ModelOutputModality::Text};
    expected.supportsTools = true;
    expected.supportsForcedToolChoice = true;
    expected.supportsParallelToolCalls = true;
    expected.supportsStreamingToolCalls = true;
    // Capabilities do not depend on the model: a name that is not in the list gets the same
    // record.
    for (const QString& model : {QStringLiteral("claude-opus-4-8"), QStringLiteral("anything")})
        EXPECT_EQ(provider.capabilities(model), expected);
}

// ---- request documents

TEST(AnthropicRequestDocument, HistoryConvertsAsTheMessagesApiExpects)
{
    // An assistant turn without text, so its content holds the tool use alone and no empty text
    // block in front of it.
    const LLMMessage assistantCall = withCalls(message("assistant", std::nullopt),
                                               {{"toolu_1", "calculate", R"({"expression":"2*3"})", std::nullopt}});
    // A tool result goes out as a block in a user message. It joins the message before it if that
    // is a user message whose content is an array, so consecutive results share one message. After
    // a plain text such as "Hi" there is no array to add to, and a new user message begins.
    struct Case {
        const char* name;
        QList<LLMMessage> history;
        // System texts are taken out of the history and joined here. The blank line is added
        // whenever some text is already there, even if the next one is empty: "First" and "" give
        // "First" plus two line breaks, while a missing text followed by "Second" gives just
        // "Second".
        QString system;
        // A user message without images stays a plain string, and a missing text becomes "". With
        // images the content becomes an array: the text block first, unless the text is empty,
        // then the images in order. An assistant turn is an array in either case and gets one
        // empty text block if it has neither text nor calls.
        QByteArray messages;
    };
    // Tool arguments are stored as text but sent as an object. "[1,2]" is valid JSON of the wrong
    // kind and "{\"x\":" breaks off, so both go out as an empty input instead of failing the
    // request.
    const QList<Case> cases = {
        {"empty history", {}, "", "[]"},
        {"two system texts join with a blank line",
         {message("system", QStringLiteral("Be brief.")), message("user", QStringLiteral("Hi")),
          message("system", QStringLiteral("Use metric."))},
         "Be brief.\n\nUse metric.", R"([{"role":"user","content":"Hi"}])"},
        {"an empty system text after another still adds the separator",
         {message("system", QStringLiteral("First")), message("system", QStringLiteral(""))}, "First\n\n", "[]"},
        {"an empty system text first adds nothing",
         {message("system", std::nullopt), message("system", QStringLiteral("Second"))}, "Second", "[]"},
        {"a user message with an empty image list stays a plain string",
         {withImages(message("user", QStringLiteral("plain")), 0), message("user", std::nullopt)}, "",
         R"([{"role":"user","content":"plain"},{"role":"user","content":""}])"},
        {"text, then the images in order",
         {withImages(message("user", QStringLiteral("Look")), 2)}, "",
         R"([{"role":"user","content":[{"type":"text","text":"Look"},
              {"type":"image","source":{"type":"base64","media_type":"image/png","data":"AAA0"}},
              {"type":"image","source":{"type":"base64","media_type":"image/png","data":"AAA1"}}]}])"},
        {"images without text",
         {withImages(message("user", QStringLiteral("")), 2)}, "",
         R"([{"role":"user","content":[
              {"type":"image","source":{"type":"base64","media_type":"image/png","data":"AAA0"}},
              {"type":"image","source":{"type":"base64","media_type":"image/png","data":"AAA1"}}]}])"},
        {"an assistant turn with nothing becomes one empty text block",
         {message("assistant", std::nullopt), withCalls(message("assistant", QStringLiteral("")), {})}, "",
         R"([{"role":"assistant","content":[{"type":"text","text":""}]},
             {"role":"assistant","content":[{"type":"text","text":""}]}])"},
        {"text, then tool uses; arguments that are not an object go as an empty input",
         {withCalls(message("assistant", QStringLiteral("Checking")),
                    {{"a", "calculate", R"({"expression":"1+1"})", QStringLiteral("sig")},
                     {"b", "list", "[1,2]", std::nullopt},
                     {"c", "broken", "{\"x\":", std::nullopt}})},
         "",
         R"([{"role":"assistant","content":[{"type":"text","text":"Checking"},
              {"type":"tool_use","id":"a","name":"calculate","input":{"expression":"1+1"}},
              {"type":"tool_use","id":"b","name":"list","input":{}},
              {"type":"tool_use","id":"c","name":"broken","input":{}}]}])"},
        {"consecutive tool results share one user message",
         {assistantCall, toolResult(QStringLiteral("toolu_1"), QStringLiteral("6")),
          toolResult(std::nullopt, QStringLiteral("{\"ok\":true}"))},
         "",
         R"([{"role":"assistant","content":[{"type":"tool_use","id":"toolu_1","name":"calculate","input":{"expression":"2*3"}}]},
             {"role":"user","content":[{"type":"tool_result","tool_use_id":"toolu_1","content":"6"},
                                       {"type":"tool_result","tool_use_id":"","content":"{\"ok\":true}"}]}])"},
        {"a tool result after a plain-text user message starts a new one",
         {message("user", QStringLiteral("Hi")), toolResult(QStringLiteral("t"), QStringLiteral("r"))}, "",
         R"([{"role":"user","content":"Hi"},
             {"role":"user","content":[{"type":"tool_result","tool_use_id":"t","content":"r"}]}])"},
        {"a tool result joins a user message whose content is an array of blocks",
         {withImages(message("user", QStringLiteral("")), 1), toolResult(QStringLiteral("t"), QStringLiteral("r"))}, "",
         R"([{"role":"user","content":[{"type":"image","source":{"type":"base64","media_type":"image/png","data":"AAA0"}},
                                       {"type":"tool_result","tool_use_id":"t","content":"r"}]}])"},
        {"other roles are dropped", {message("developer", QStringLiteral("x")), message("User", QStringLiteral("y"))}, "",
         "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnthropicProvider::Converted converted = AnthropicProvider::convert(c.history);
        EXPECT_EQ(converted.system, c.system);
        EXPECT_EQ(converted.messages, jsonArray(c.messages));
    }
}

TEST(AnthropicRequestDocument, MembersAndTools)
{
    // With no system text, no tools and no streaming, those three members are left out altogether
    // rather than sent empty or false. Comparing the whole object proves it.
    const QJsonObject bare = AnthropicProvider::requestDocument({message("user", QStringLiteral("Hi"))}, {},
                                                                QStringLiteral("claude-haiku-4-5"), false);
    EXPECT_EQ(bare, jsonObject(R"({"model":"claude-haiku-4-5","max_tokens":8192,"messages":[{"role":"user","content":"Hi"}]})"));

    // The model name is passed through unchecked, and the token limit is the same 8192 as for a
    // listed model.
    const QJsonObject full =
        AnthropicProvider::requestDocument({message("system", QStringLiteral("S")), message("user", QStringLiteral("Hi"))},
                                           {tool("alpha"), tool("beta"), tool("gamma")}, QStringLiteral("any-model"), true);
    EXPECT_EQ(full.value("max_tokens"), QJsonValue(8192));
    EXPECT_EQ(full.value("system"), QJsonValue("S"));
    EXPECT_EQ(full.value("stream"), QJsonValue(true));
    const QJsonArray tools = full.value("tools").toArray();
    ASSERT_EQ(tools.size(), 3);
    EXPECT_EQ(tools[0].toObject(), jsonObject(R"({"name":"alpha","description":"does alpha",
        "input_schema":{"type":"object","properties":{"q":{"type":"string"}}}})"));
    EXPECT_EQ(tools[2].toObject().value("name"), QJsonValue("gamma"));
    // QJsonObject returns its keys sorted, so the list can be compared directly. It also shows
    // that nothing beyond these six members is sent.
    EXPECT_EQ(full.keys(), (QStringList{"max_tokens", "messages", "model", "stream", "system", "tools"}));
}

// ---- collected replies

TEST(AnthropicReply, ContentBlocksUsageAndStopReason)
{
    struct Case {
        const char* name;
        QByteArray body;
        // Only blocks whose type is text count: "Hello" and " world" are joined, while the
        // thinking block and the one without a type are passed over. With no text at all the
        // content is missing, not empty.
        std::optional<QString> content;
        // Arguments are handed on as compact JSON text. An object or an array is kept, so [1,2]
        // stays "[1,2]", but a missing or plain text input becomes "{}". A missing name becomes
        // "", and a missing id is replaced by a new one.
        QList<LLMToolCall> calls;
        // Both counts are needed: a reply that gives only input_tokens reports no usage.
        std::optional<TokenUsage> usage;
        // The stop reason is matched by exact case, so max_tokens gives OutputLimitReached and
        // MAX_TOKENS gives no error. The tool calls of a reply cut short are still returned.
        std::optional<E> errorType;
    };
    const QList<Case> cases = {
        {"text blocks join without a separator; other blocks are skipped",
         R"({"content":[{"type":"thinking","thinking":"hmm"},{"type":"text","text":"Hello"},{"text":"untyped"},
            {"type":"text","text":" world"},{"type":"text"}],"usage":{"input_tokens":3,"output_tokens":4},
            "stop_reason":"end_turn"})",
         "Hello world", {}, TokenUsage{3, 4}, std::nullopt},
        {"an empty content array", R"({"content":[]})", std::nullopt, {}, std::nullopt, std::nullopt},
        {"tool uses: missing id, missing input, input of other kinds",
         R"({"content":[{"type":"tool_use","id":"a","name":"calc","input":{"x":1}},{"type":"tool_use","name":"now"},
            {"type":"tool_use","id":"c","input":[1,2]},{"type":"tool_use","id":"d","name":"s","input":"text"}],
            "stop_reason":"max_tokens"})",
         std::nullopt,
         {{"a", "calc", R"({"x":1})", std::nullopt}, {"<uuid>", "now", "{}", std::nullopt},
          {"c", "", "[1,2]", std::nullopt}, {"d", "s", "{}", std::nullopt}},
         std::nullopt, E::OutputLimitReached},
        {"usage with only input tokens", R"({"content":[],"usage":{"input_tokens":3},"stop_reason":"MAX_TOKENS"})",
         std::nullopt, {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LLMResponse response = AnthropicProvider::parse(c.body);
        EXPECT_EQ(response.content, c.content);
        // A generated id differs on each run, so it is replaced by a fixed marker before
        // comparing.
        EXPECT_EQ(withFreshIDsMarked(response.toolCalls), c.calls);
        EXPECT_EQ(response.usage, c.usage);
        EXPECT_EQ(response.errorType, c.errorType);
        EXPECT_FALSE(response.thoughtSignature.has_value());
    }
}

TEST(AnthropicReply, UnreadableReplies)
{
    // All four are valid JSON of the wrong shape: no content, content that is not an array, an
    // element that is not an object, and an array at the top. In the third one the good first
    // block does not help, as a single bad element rejects the whole reply.
    for (const QByteArray& body : {QByteArray(R"({"id":"msg"})"), QByteArray(R"({"content":"text"})"),
                                   QByteArray(R"({"content":[{"type":"text","text":"a"},"b"]})"),
                                   QByteArray(R"([{"content":[]}])")}) {
        SCOPED_TRACE(body.toStdString());
        try {
            AnthropicProvider::parse(body);
            // Without this line a parse() that returned normally would pass the test unnoticed.
            ADD_FAILURE() << "read";
        } catch (const LLMError& error) {
            EXPECT_EQ(error.kind(), LLMError::Kind::Decoding);
            EXPECT_EQ(error.payload(), QStringLiteral("missing content"));
        }
    }
    // These fail earlier, with another exception type: the first is not JSON at all, and the
    // second is a bare number. Code that catches only LLMError would miss them.
    for (const QByteArray& body : {QByteArray("<html>overloaded</html>"), QByteArray("42")})
        EXPECT_THROW(AnthropicProvider::parse(body), JsonReadError) << body.toStdString();
}

// ---- calls over HTTP

namespace {
// Adds to the base fixture what is particular to this provider: the name of its key header, its
// path on the fake server and the id its key is stored under.
class AnthropicWireTest : public KeyHeaderWireTest {
protected:
    AnthropicWireTest() : KeyHeaderWireTest("x-api-key") {}

    // Passing false skips the key, for tests of the case where none has been set.
    AnthropicProvider provider(bool keyed = true)
    {
        if (keyed)
            giveKey(QStringLiteral("anthropic"));
        return AnthropicProvider(serverBase(QStringLiteral("/v1/messages")));
    }

    // Makes a collected call that is expected to fail and returns its LLMError. A failure of the
    // connection itself is kept apart and fails the test at once. If the call succeeds the result
    // is empty, so callers check has_value() before reading it.
    std::optional<LLMError> completeFailure(AnthropicProvider& client)
    {
        std::optional<LLMError> error;
        std::optional<TransportError> transport;
        keepFailure(runCatching(client.complete(hello(), {}, QStringLiteral("m"))).error, error, transport);
        EXPECT_FALSE(transport.has_value());
        return error;
    }
};
}

TEST_F(AnthropicWireTest, BothCallsSendTheirDocumentWithTheKeyAndVersionHeaders)
{
    AnthropicProvider client = provider();
    // The replies are queued in the order of the calls below: an event stream for the streamed
    // one, then a JSON body for the collected one.
    server.enqueue(Reply::sse("event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"text\":\"Hi\"}}\n\n"
                              "event: message_stop\ndata: {\"type\":\"message_stop\"}\n\n"));
    server.enqueue(Reply::json(200, R"({"content":[{"type":"text","text":"Hi"}]})"));

    const StreamRecord streamed = streamWith(client, {tool("calculate")});
    ASSERT_TRUE(streamed.response.has_value());
    // A stream that carries only text reports the connection and no further activity.
    EXPECT_EQ(streamed.activities, QList<A>{A::Connected});
    EXPECT_EQ(runCatching(client.complete(hello(), {}, QStringLiteral("model-a"))).value->content, QStringLiteral("Hi"));
    const Outcome<std::optional<QStringList>> models = runCatching(client.fetchAvailableModels());
    // Two levels of optional: the outer one says that the call did not fail, and the inner one,
    // which is empty, that this provider has no model list to offer.
    ASSERT_TRUE(models.value.has_value());
    EXPECT_EQ(*models.value, std::nullopt);

    const QList<FakeProviderServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2); // the model list asks nothing
    for (const FakeProviderServer::Request& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/v1/messages");
        EXPECT_EQ(request.header("anthropic-version"), "2023-06-01");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
    }
    // The two documents differ in their tools and in the last argument, which asks for streaming
    // in the first and not in the second.
    EXPECT_EQ(jsonObject(requests[0].body),
              AnthropicProvider::requestDocument(hello(), {tool("calculate")}, QStringLiteral("model-a"), true));
    EXPECT_EQ(jsonObject(requests[1].body), AnthropicProvider::requestDocument(hello(), {}, QStringLiteral("model-a"), false));
}

TEST_F(AnthropicWireTest, WithoutAKeyNothingIsSent)
{
    AnthropicProvider client = provider(false);
    const StreamRecord streamed = streamWith(client);
    ASSERT_TRUE(streamed.error.has_value());
    EXPECT_EQ(streamed.error->kind(), LLMError::Kind::NoKey);
    // The error carries the display name, not the id "anthropic".
    EXPECT_EQ(streamed.error->payload(), QStringLiteral("Claude"));
    EXPECT_TRUE(streamed.activities.isEmpty());
    const std::optional<LLMError> collected = completeFailure(client);
    ASSERT_TRUE(collected.has_value());
    EXPECT_EQ(collected->kind(), LLMError::Kind::NoKey);
    // Covers both calls above: the missing key has to be noticed before anything is sent.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AnthropicWireTest, FailedStatusesAndUnreadableReplies)
{
    const QByteArray overloaded = R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})";
    struct Case {
        const char* name;
        Reply reply;
        LLMError::Kind kind;
        int status;
        QString payload;
    };
    // A failed status keeps the body exactly as received, line breaks included. A reply that
    // arrived well but cannot be used is a decoding error instead, with status 0.
    const QList<Case> cases = {
        {"overloaded", Reply::json(529, overloaded), LLMError::Kind::Http, 529, QString::fromUtf8(overloaded)},
        {"key rejected", Reply::json(401, "{\n  \"type\": \"error\"\n}"), LLMError::Kind::Http, 401,
         "{\n  \"type\": \"error\"\n}"},
        {"reply without content", Reply::json(200, R"({"type":"message"})"), LLMError::Kind::Decoding, 0,
         "missing content"},
    };
    // One client serves all rows, so a failed call must not spoil the next one.
    AnthropicProvider client = provider();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(c.reply);
        const std::optional<LLMError> error = completeFailure(client);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->statusCode(), c.status);
        EXPECT_EQ(error->payload(), c.payload);
    }

    // A refused stream: its pretty-printed error lines run together, and nothing was reported.
    server.enqueue(Reply::json(429, "{\n  \"type\": \"error\",\n  \"error\": {\"type\": \"rate_limit_error\"}\n}"));
    const StreamRecord refused = streamWith(client);
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->statusCode(), 429);
    // Only the line breaks are gone; the two spaces that began each line remain. A collected call
    // differs here, as the key rejected row above keeps its line breaks.
    EXPECT_EQ(refused.error->payload(), QStringLiteral("{  \"type\": \"error\",  \"error\": {\"type\": \"rate_limit_error\"}}"));
    EXPECT_TRUE(refused.activities.isEmpty());
}

TEST_F(AnthropicWireTest, AnOverloadedStreamFailsLikeAnOverloadedRequest)
{
    AnthropicProvider client = provider();
    // The error event sits between two pieces of text, "Par" and "tial", so the test can tell what
    // was delivered before it and whether reading went on after it.
    const QByteArray body = "event: message_start\ndata: {\"type\":\"message_start\",\"message\":{\"usage\":{\"input_tokens\":9}}}\n\n"
                            "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"text\":\"Par\"}}\n\n"
                            "event: error\ndata: {\"type\": \"error\", \"error\": {\"type\": \"overloaded_error\", \"message\": \"Overloaded\"}}\n\n"
                            "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"text\":\"tial\"}}\n\n";
    server.enqueue(Reply::sse(body, 0, 10));
    const StreamRecord record = streamWith(client);
    ASSERT_TRUE(record.error.has_value());
    EXPECT_EQ(record.error->kind(), LLMError::Kind::Http);
    // The overloaded_error event is turned into status 529, the same as a request refused
    // outright. The payload is only the event's message here, whereas a refused request gives the
    // whole body.
    EXPECT_EQ(record.error->statusCode(), 529);
    EXPECT_EQ(record.error->payload(), QStringLiteral("Overloaded"));
    EXPECT_EQ(record.error->errorDescription(),
              QStringLiteral("Provider is having trouble (529). Retry shortly or use another connected provider."));
    EXPECT_EQ(record.activities, QList<A>{A::Connected});
    // Text that arrived before the error has already been passed on and is not taken back; "tial"
    // after it is dropped.
    EXPECT_EQ(record.texts, QStringList{QStringLiteral("Par")});
}

TEST_F(AnthropicWireTest, RecordedStreamsOverHttpInAHandfulOfChunkings)
{
    // The recordings may be absent, and the test is then skipped instead of failing.
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    AnthropicProvider client = provider();
    // The full set of recordings is repeated for each way of separating events. One client makes
    // all of these calls, so none of them may leave anything behind that changes the next.
    for (const QByteArray& separator : eventSeparators())
        expectSameOverHttp<AnthropicStreamParser>(client, anthropicRecordedStreams(separator));
}
