/*
 * Checks an OpenAI-style chat provider from the JSON it builds, through the replies it parses, to
 * its behaviour over real HTTP. The early tests need no network: they compare request documents,
 * parsed replies, presets and capabilities with expected values. The WireTest cases queue replies
 * on a local server, run a call, then look at both the result the caller gets and the requests the
 * server recorded. A reply has to be queued before the call that uses it, and replies are used up
 * in queue order. QwenCodeWalk builds on the same fixture to follow a provider that tries several
 * base URLs in turn.
 */
#include "WireTestFixture.h"

#include "chat/providers/JsonReadError.h"
#include "chat/providers/ProviderHosts.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QJsonDocument>

namespace {
using A = LLMStreamActivity;
using E = LLMResponseErrorType;
using Reply = FakeProviderServer::Reply;

QJsonObject bodyOf(const FakeProviderServer::Request& request) { return jsonObject(request.body); }

// Compared verbatim inside data URLs and not decoded here. One test labels it image/jpeg, which
// shows that the media type comes from the image record and not from the data.
const QString png = QStringLiteral("iVBORw0KGgo=");

// Answers every request with the given bytes and then drops the connection.
class CuttingServer {
public:
    explicit CuttingServer(QByteArray answer) : m_answer(std::move(answer))
    {
        // Port 0 lets the system choose a free port, so base() gives a usable address only once
        // this call has succeeded.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] {
                m_request += socket->readAll();
                // The request headers may arrive in several reads, so bytes are gathered until the
                // blank line that ends them. The answer does not wait for the request body.
                if (!m_request.contains("\r\n\r\n"))
                    return;
                socket->write(m_answer);
                // abort() closes at once and throws away whatever is still in the write buffer.
                // Flushing first hands the answer to the system, so the client sees a reply that
                // breaks off and not just a lost connection.
                socket->flush();
                socket->abort();
            });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_answer;
    QByteArray m_request;
};
}

// ---- request documents

TEST(OpenAIRequestDocument, StreamingMembersDependOnTheProvider)
{
    // The id alone decides about stream_options: "openai" and "deepseek" expect it, and then only
    // when streaming. The other ids stream without it.
    struct Case {
        QString id;
        bool streamed;
        bool withOptions;
    };
    const QList<Case> cases = {
        {"openai", true, true}, {"deepseek", true, true},  {"groq", true, false},   {"custom", true, false},
        {"grok", true, false},  {"qwen-code", true, false}, {"openai", false, false}, {"deepseek", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString() + (c.streamed ? " streamed" : " collected"));
        // The URL stays empty because requestDocument only builds JSON and contacts no host.
        const OpenAICompatibleProvider provider(c.id, c.id, {}, {}, QUrl(), false);
        const QJsonObject document = provider.requestDocument({}, {}, QStringLiteral("m"), c.streamed);
        QJsonObject expected{{"model", "m"}, {"messages", QJsonArray()}};
        // A collected request has no "stream" member at all, so sending "stream": false would fail
        // the comparison below.
        if (c.streamed)
            expected.insert("stream", true);
        if (c.withOptions)
            expected.insert("stream_options", QJsonObject{{"include_usage", true}});
        // Whole documents are compared, so an extra member such as an empty "tools" array fails as
        // surely as a missing one.
        EXPECT_EQ(document, expected);
    }
}

TEST(OpenAIRequestDocument, ToolsAreOfferedWithAutomaticChoiceOnlyWhenThereAreAny)
{
    const OpenAICompatibleProvider& provider = OpenAICompatibleProvider::mistral();
    const QJsonObject none = provider.requestDocument({}, {}, QStringLiteral("m"), false);
    // Without tools both members must be absent, not present as null or as an empty array.
    EXPECT_FALSE(none.contains("tools"));
    EXPECT_FALSE(none.contains("tool_choice"));

    const QJsonObject two = provider.requestDocument({}, {tool("alpha"), tool("beta")}, QStringLiteral("m"), false);
    EXPECT_EQ(two.value("tool_choice"), QJsonValue("auto"));
    // The expected array sits under a throwaway member "t" because jsonObject yields an object;
    // value("t") takes it out again. Array comparison also fixes the order, alpha before beta.
    EXPECT_EQ(two.value("tools").toArray(), jsonObject(R"({"t":[
        {"type":"function","function":{"name":"alpha","description":"does alpha",
         "parameters":{"type":"object","properties":{"q":{"type":"string"}}}}},
        {"type":"function","function":{"name":"beta","description":"does beta",
         "parameters":{"type":"object","properties":{"q":{"type":"string"}}}}}]})").value("t").toArray());
}

TEST(OpenAIRequestDocument, MessagesEncodeAsTheWireExpects)
{
    LLMMessage withImage = message("user", QStringLiteral("What is this?"));
    withImage.images = QList<LLMImage>{{QStringLiteral("image/png"), png}};
    // With an image and empty text, the content array holds just the image part; no empty text
    // part is added.
    LLMMessage onlyImage = message("user", QStringLiteral(""));
    onlyImage.images = QList<LLMImage>{{QStringLiteral("image/jpeg"), png}};
    LLMMessage emptyImageList = message("user", QStringLiteral("plain"));
    // A list that is present but empty must count as no images: the content stays a plain string
    // and does not become an array of parts.
    emptyImageList.images = QList<LLMImage>{};
    LLMMessage toolResult = message("tool", QStringLiteral("{\"ok\":true}"));
    toolResult.toolCallID = QStringLiteral("call_1");
    toolResult.name = QStringLiteral("calculate");
    // Missing content is written as an explicit null, while an empty string stays an empty string.
    // The two plain assistant cases below set these side by side.
    LLMMessage callsTwo = message("assistant", std::nullopt);
    // The arguments travel as a JSON string, not as a nested object, hence the escaped quotes in
    // the expected text. The signature "sig" of the first call must not show up in the output.
    callsTwo.toolCalls = QList<LLMToolCall>{{"call_1", "calculate", R"({"expression":"1+1"})", QStringLiteral("sig")},
                                            {"call_2", "web_search", "{}", std::nullopt}};
    callsTwo.thoughtSignature = QStringLiteral("never sent");
    LLMMessage callsEmpty = message("assistant", QStringLiteral("done"));
    // Unlike an empty image list, an empty tool call list is still written, as "tool_calls":[].
    callsEmpty.toolCalls = QList<LLMToolCall>{};

    const QList<std::pair<LLMMessage, QByteArray>> cases = {
        {withImage, R"({"role":"user","content":[{"type":"text","text":"What is this?"},
                        {"type":"image_url","image_url":{"url":"data:image/png;base64,iVBORw0KGgo="}}]})"},
        {onlyImage, R"({"role":"user","content":[{"type":"image_url","image_url":{"url":"data:image/jpeg;base64,iVBORw0KGgo="}}]})"},
        {emptyImageList, R"({"role":"user","content":"plain"})"},
        {message("assistant", std::nullopt), R"({"role":"assistant","content":null})"},
        {message("assistant", QStringLiteral("")), R"({"role":"assistant","content":""})"},
        {message("system", QStringLiteral("Be brief.")), R"({"role":"system","content":"Be brief."})"},
        {toolResult, R"({"role":"tool","content":"{\"ok\":true}","tool_call_id":"call_1","name":"calculate"})"},
        {callsTwo, R"({"role":"assistant","content":null,"tool_calls":[
                       {"id":"call_1","type":"function","function":{"name":"calculate","arguments":"{\"expression\":\"1+1\"}"}},
                       {"id":"call_2","type":"function","function":{"name":"web_search","arguments":"{}"}}]})"},
        {callsEmpty, R"({"role":"assistant","content":"done","tool_calls":[]})"},
    };
    // The expected JSON doubles as the trace text, so a failure shows which message was being
    // encoded.
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_EQ(OpenAICompatibleProvider::encode(input), jsonObject(expected));
    }
}

// ---- collected replies

TEST(OpenAIReply, ReadsTheFirstChoiceAndItsToolCalls)
{
    const LLMResponse response = OpenAICompatibleProvider::parse(R"({
        "choices":[{"message":{"role":"assistant","content":"Sure","tool_calls":[
            {"id":"a","function":{"name":"calculate","arguments":"{\"expression\":\"2*3\"}"}},
            {"function":{"name":"now"}},
            {"id":"c","function":{"arguments":"{}"}},
            {"id":"","function":{"name":"empty","arguments":""}},
            "not a call"]},"finish_reason":"tool_calls"},
          {"message":{"content":"second choice"}}],
        "usage":{"prompt_tokens":12,"completion_tokens":7,"total_tokens":19}})");
    EXPECT_EQ(response.content, QStringLiteral("Sure"));
    // Five entries go in and three come out. The entry with id "c" is dropped because its function
    // has no name, and the bare string because it is not an object. The second choice is ignored
    // altogether.
    ASSERT_EQ(response.toolCalls.size(), 3);
    EXPECT_EQ(response.toolCalls[0], (LLMToolCall{"a", "calculate", R"({"expression":"2*3"})", std::nullopt}));
    EXPECT_EQ(response.toolCalls[1].id.size(), 36); // no id: a fresh one
    // Missing arguments become an empty JSON object, so the call can still be parsed later.
    // Arguments that were sent as an empty string stay empty, as the next check shows.
    EXPECT_EQ(response.toolCalls[1].argumentsJSON, QStringLiteral("{}"));
    EXPECT_EQ(response.toolCalls[2], (LLMToolCall{"", "empty", "", std::nullopt})); // kept as sent
    // Just the prompt and completion counts are kept, 12 and 7; total_tokens has no place in the
    // result.
    EXPECT_EQ(response.usage, (TokenUsage{12, 7}));
    // Ending with finish_reason "tool_calls" is a normal finish. In the next test "length" is the
    // reason that sets an error type.
    EXPECT_FALSE(response.errorType.has_value());
}

TEST(OpenAIReply, SmallVariationsAndUnreadableReplies)
{
    struct Case {
        const char* name;
        QByteArray body;
        std::optional<QString> content;
        std::optional<TokenUsage> usage;
        std::optional<E> errorType;
        const char* failure; // "decoding", "json" or nullptr
    };
    // Unexpected content, such as an array where text belongs, leaves content empty without
    // failing the reply, and usage with only one of its two counts is dropped whole. A missing
    // choice or message, by contrast, makes the entire reply a failure.
    const QList<Case> cases = {
        {"cut at the output limit", R"({"choices":[{"message":{"content":"ab"},"finish_reason":"length"}]})", "ab",
         std::nullopt, E::OutputLimitReached, nullptr},
        {"empty text stays empty", R"({"choices":[{"message":{"content":""},"finish_reason":"stop"}]})", "",
         std::nullopt, std::nullopt, nullptr},
        {"content of another type", R"({"choices":[{"message":{"content":["x"]}}]})", std::nullopt, std::nullopt,
         std::nullopt, nullptr},
        {"usage with one count", R"({"choices":[{"message":{}}],"usage":{"prompt_tokens":3}})", std::nullopt,
         std::nullopt, std::nullopt, nullptr},
        {"no choices", R"({"choices":[]})", std::nullopt, std::nullopt, std::nullopt, "decoding"},
        {"choice without message", R"({"choices":[{"text":"x"}]})", std::nullopt, std::nullopt, std::nullopt, "decoding"},
        {"top-level array", R"([{"choices":[]}])", std::nullopt, std::nullopt, std::nullopt, "decoding"},
        {"not JSON", "<html>Bad gateway</html>", std::nullopt, std::nullopt, std::nullopt, "json"},
        {"bare number", "42", std::nullopt, std::nullopt, std::nullopt, "json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const LLMResponse response = OpenAICompatibleProvider::parse(c.body);
            // Reached only if parse returned. A case that expects a failure has a non-null text
            // here, so a missing exception is reported and does not slip through.
            EXPECT_EQ(c.failure, nullptr);
            EXPECT_EQ(response.content, c.content);
            EXPECT_EQ(response.usage, c.usage);
            EXPECT_EQ(response.errorType, c.errorType);
        } catch (const LLMError& error) {
            // EXPECT_STREQ also fails when c.failure is null, so an exception in a case that
            // should succeed is reported too. LLMError stands for readable JSON of the wrong
            // shape; JsonReadError below covers text that is not JSON, and the bare number 42.
            EXPECT_STREQ(c.failure, "decoding");
            EXPECT_EQ(error.payload(), QStringLiteral("missing choices/message"));
        } catch (const JsonReadError&) {
            EXPECT_STREQ(c.failure, "json");
        }
    }
}

// ---- presets and capabilities

TEST(OpenAIPresets, TenRecordsOnTheirProvidersHosts)
{
    struct Case {
        // The table keeps references, so the preset functions must return objects that outlive it;
        // returning temporaries would leave these dangling.
        const OpenAICompatibleProvider& preset;
        QString id;
        QString displayName;
        QString baseURL;
        QString defaultModel;
        QString firstModel;
        qsizetype modelCount;
        bool images;
    };
    const QList<Case> cases = {
        {OpenAICompatibleProvider::deepseek(), "deepseek", "DeepSeek", "https://api.deepseek.com/v1", "deepseek-v4-flash", "deepseek-v4-flash", 2, false},
        {OpenAICompatibleProvider::openAI(), "openai", "OpenAI", "https://api.openai.com/v1", "gpt-5.4", "gpt-5.5", 4, true},
        {OpenAICompatibleProvider::grok(), "grok", "Grok (xAI)", "https://api.x.ai/v1", "grok-4.5", "grok-4.5", 4, true},
        {OpenAICompatibleProvider::mistral(), "mistral", "Mistral", "https://api.mistral.ai/v1", "mistral-large-latest", "mistral-large-latest", 2, false},
        {OpenAICompatibleProvider::opencode(), "opencode", "OpenCode Go", "https://opencode.ai/zen/go/v1", "qwen2.5-coder-32b", "qwen2.5-coder-32b", 4, false},
        {OpenAICompatibleProvider::openRouter(), "openrouter", "OpenRouter", "https://openrouter.ai/api/v1", "openai/gpt-4o-mini", "openrouter/free", 5, true},
        {OpenAICompatibleProvider::longCat(), "longcat", "LongCat", "https://api.longcat.chat/openai/v1", "LongCat-2.0", "LongCat-2.0", 1, false},
        {OpenAICompatibleProvider::groq(), "groq", "Groq", "https://api.groq.com/openai/v1", "llama-3.3-70b-versatile", "llama-3.3-70b-versatile", 3, false},
        {OpenAICompatibleProvider::qwenCode(), "qwen-code", "Qwen Code", "https://coding-intl.dashscope.aliyuncs.com/v1", "qwen3-coder-plus", "qwen3.8-max-preview", 6, false},
        {OpenAICompatibleProvider::kimiCode(), "kimi-code", "Kimi Code", "https://api.kimi.com/coding/v1", "kimi-for-coding", "k3", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(c.preset.id(), c.id);
        EXPECT_EQ(c.preset.displayName(), c.displayName);
        EXPECT_EQ(c.preset.baseURL().toString(), c.baseURL);
        EXPECT_EQ(c.preset.defaultModel(), c.defaultModel);
        EXPECT_TRUE(c.preset.models().contains(c.defaultModel));
        // The first model need not be the default: "openai" lists gpt-5.5 first but defaults to
        // gpt-5.4. That is why the default is only required to be somewhere in the list.
        EXPECT_EQ(c.preset.models().value(0), c.firstModel);
        EXPECT_EQ(c.preset.models().size(), c.modelCount);
        EXPECT_EQ(c.preset.supportsImageInput(), c.images);
        // "qwen-code" has five request bases and its own baseURL() is the second of them, at index
        // 1. The other presets have exactly one, equal to baseURL().
        EXPECT_EQ(c.preset.requestBaseURLs().size(), c.id == "qwen-code" ? 5 : 1);
        EXPECT_EQ(c.preset.requestBaseURLs().value(c.id == "qwen-code" ? 1 : 0), c.preset.baseURL());
    }
    const QList<QUrl> regions = OpenAICompatibleProvider::qwenCode().requestBaseURLs();
    EXPECT_EQ(regions, ProviderHosts::qwenCodeRegionalBases());
    // A rejected key is tried again at the next region, so the key can reach each of these hosts
    // and none of them may use plain http.
    for (const QUrl& base : regions)
        EXPECT_EQ(base.scheme(), QStringLiteral("https"));
    // Index 1 is left out of these path checks because the loop above already compared it with
    // baseURL().
    EXPECT_EQ(regions[0].path(), QStringLiteral("/compatible-mode/v1"));
    EXPECT_EQ(regions[2].path(), QStringLiteral("/v1"));
    EXPECT_EQ(regions[3].path(), QStringLiteral("/compatible-mode/v1"));
    EXPECT_EQ(regions[4].path(), QStringLiteral("/compatible-mode/v1"));
}

TEST(OpenAICapabilities, FollowTheProviderAndTheModel)
{
    struct Case {
        QString provider;
        // Image input needs both this flag and the per-model rule. For "custom", llama3 accepts
        // images with the flag on and not with it off, while nomic-embed-text does not accept them
        // even with it on.
        bool endpointImages;
        QString model;
        bool image;
        // Follows the provider id and not the model: grok-3-mini and the "OpenAI" row, spelled
        // with capitals, both expect false.
        bool openAIOnly;       // forced and parallel tool choice
        // Needs the exact id "openai" and a suitable model. There gpt-5.4, o4-mini and GPT-5-Mini
        // qualify, capitals included, but gpt-4.1-nano does not.
        bool reasoningSummary;
    };
    const QList<Case> cases = {
        {"openai", true, "gpt-5.4", true, true, true},
        {"openai", true, "gpt-4.1-nano", true, true, false},
        {"openai", true, "o4-mini", true, true, true},
        {"openai", true, "GPT-5-Mini", true, true, true},
        {"grok", true, "grok-3-mini", true, false, false},
        {"openrouter", true, "openrouter/free", true, false, false},
        {"openrouter", true, "anthropic/claude-sonnet-4", true, false, false},
        {"openrouter", true, "Meta/LLaVA-13b", true, false, false},
        {"openrouter", true, "mistralai/mistral-7b", false, false, false},
        {"custom", true, "nomic-embed-text", false, false, false},
        {"custom", true, "qwen-Audio-chat", false, false, false},
        {"custom", true, "llama3", true, false, false},
        {"custom", false, "llama3", false, false, false},
        {"deepseek", false, "deepseek-v4-pro", false, false, false},
        {"mistral", false, "mistral-large-latest", false, false, false},
        {"groq", false, "llama-3.3-70b-versatile", false, false, false},
        {"longcat", false, "LongCat-2.0", false, false, false},
        {"opencode", false, "qwen3.6-plus", false, false, false},
        {"qwen-code", false, "qwen3-coder-plus", false, false, false},
        {"kimi-code", false, "kimi-for-coding", false, false, false},
        {"OpenAI", true, "o4-mini", true, false, false}, // provider ids compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.provider + " / " + c.model).toStdString());
        // Built from the row and not taken from a preset, so the image flag can be combined freely
        // with any provider id.
        const OpenAICompatibleProvider provider(c.provider, c.provider, {}, {}, QUrl(), c.endpointImages);
        // Starts from the defaults. The whole record is compared, so a capability that is not set
        // below must also keep its default in the provider's answer.
        ModelCapabilities expected;
        expected.inputModalities = {ModelInputModality::Text};
        if (c.image)
            expected.inputModalities.insert(ModelInputModality::Image);
        expected.outputModalities = {ModelOutputModality::Text};
        expected.supportsTools = true;
        expected.supportsForcedToolChoice = c.openAIOnly;
        expected.supportsParallelToolCalls = c.openAIOnly;
        expected.supportsStreamingToolCalls = true;
        expected.supportsReasoningSummary = c.reasoningSummary;
        EXPECT_EQ(provider.capabilities(c.model), expected);
    }
    // The per-model rule on its own answers yes for presets whose endpoint takes no images.
    EXPECT_TRUE(OpenAICompatibleProvider::modelSupportsImageInput(QStringLiteral("deepseek-v4-pro"), QStringLiteral("deepseek")));
}

// ---- calls over HTTP

TEST_F(WireTest, TheKeyTravelsOnlyInTheAuthorizationHeader)
{
    OpenAICompatibleProvider provider = local();
    // One reply for each of the three calls below, in the same order: streamed chat, collected
    // chat, model list. Swapping them would hand a call a body of the wrong format.
    server.enqueue(Reply::sse("data: {\"choices\":[{\"delta\":{\"content\":\"Hi\"}}]}\n\ndata: [DONE]\n\n"));
    server.enqueue(Reply::json(200, R"({"choices":[{"message":{"content":"Hi"}}]})"));
    server.enqueue(Reply::json(200, R"({"data":[{"id":"gpt-5.4"}]})"));

    const StreamRecord streamed = streamWith(provider, {tool("calculate")});
    ASSERT_TRUE(streamed.response.has_value());
    // The text delta does not add an activity of its own; Connected stays the only one.
    EXPECT_EQ(streamed.activities, QList<A>{A::Connected});
    EXPECT_EQ(runCatching(provider.complete(hello(), {}, QStringLiteral("model-a"))).value->content, QStringLiteral("Hi"));
    EXPECT_EQ(runCatching(provider.fetchAvailableModels()).value, QStringList{QStringLiteral("gpt-5.4")});

    const QList<FakeProviderServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    // Streamed and collected calls use the same method, path and headers; they differ only in the
    // body, which is checked after the loop.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].path, "/v1/chat/completions");
        EXPECT_EQ(requests[i].header("Authorization"), QByteArray("Bearer ") + key);
        EXPECT_EQ(requests[i].header("Content-Type"), "application/json");
    }
    // Ties the wire to the document tests above: what requestDocument builds is what the server
    // receives, tools and stream member included.
    EXPECT_EQ(bodyOf(requests[0]), provider.requestDocument(hello(), {tool("calculate")}, QStringLiteral("model-a"), true));
    EXPECT_EQ(bodyOf(requests[1]), provider.requestDocument(hello(), {}, QStringLiteral("model-a"), false));
    EXPECT_EQ(requests[2].method, "GET");
    EXPECT_EQ(requests[2].path, "/v1/models");
    EXPECT_EQ(requests[2].header("Authorization"), QByteArray("Bearer ") + key);
    // A GET without a body must not announce a content type.
    EXPECT_TRUE(requests[2].header("Content-Type").isEmpty());
    EXPECT_TRUE(requests[2].body.isEmpty());
}

TEST_F(WireTest, WithoutAKeyNothingIsSent)
{
    // The second argument asks the fixture for a provider without a key; the default used
    // elsewhere has one.
    OpenAICompatibleProvider provider = local(QStringLiteral("groq"), false);
    const StreamRecord streamed = streamWith(provider);
    ASSERT_TRUE(streamed.error.has_value());
    EXPECT_EQ(streamed.error->kind(), LLMError::Kind::NoKey);
    EXPECT_EQ(streamed.error->payload(), QStringLiteral("Local groq"));
    EXPECT_TRUE(streamed.activities.isEmpty());

    std::optional<LLMError> collected;
    std::optional<TransportError> transport;
    // keepFailure sorts the caught exception into one of the two optionals, so a test can tell a
    // provider error from a transport error by which one is filled.
    keepFailure(runCatching(provider.complete(hello(), {}, QStringLiteral("m"))).error, collected, transport);
    ASSERT_TRUE(collected.has_value());
    EXPECT_EQ(collected->kind(), LLMError::Kind::NoKey);

    const Outcome<std::optional<QStringList>> models = runCatching(provider.fetchAvailableModels());
    EXPECT_FALSE(models.error);
    // Two optionals are nested here. The outer one says that the call returned without throwing,
    // the inner one whether there is a list. A missing key makes chat calls throw, but only makes
    // the model list absent.
    ASSERT_TRUE(models.value.has_value());
    EXPECT_EQ(*models.value, std::nullopt);
    // Covers all three calls above: the missing key is noticed before any request goes out.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(WireTest, StreamedFailuresAsTheCallerSeesThem)
{
    // Either text serves, because the expected payload is computed from it further down. The
    // fallback keeps the case running where the recordings are not present.
    const QByteArray prettyError = WireFixtures::available()
        ? WireFixtures::raw(QStringLiteral("ai-sdk-recorded/openai-chat/reasoning-model-legacy-parameter-error.json"))
        : QByteArray("{\n  \"error\": {\n    \"message\": \"bad\"\n  }\n}\n");
    // Each line has 42 bytes with its newline, 2520 in all. Without newlines 41 remain, so 400
    // characters take nine full lines (369) and 31 characters of the tenth. The two-digit numbers
    // keep the lines equally long.
    QByteArray longError;
    for (int i = 0; i < 60; ++i)
        longError += "  \"line " + QByteArray::number(i).rightJustified(2, '0') + "\": \"0123456789012345678901234\",\n";
    const QByteArray textChunk = "data: {\"choices\":[{\"delta\":{\"content\":\"partial\"}}]}\n\n";

    struct Case {
        const char* name;
        Reply reply;
        QString base;            // default: the local server
        // Zero selects the transport branch of the loop below. The value -1 is still an HTTP
        // error, used when the reply carried no HTTP status.
        int status;              // LLMError::http status; 0: none
        QString payload;
        QNetworkReply::NetworkError transport = QNetworkReply::NoError;
        QStringList texts = {};
    };
    Reply stalled = Reply::sse(textChunk);
    stalled.stallMs = 3000;
    // Qt 6.4 sometimes reports a chunked body cut by the server as complete, so the cut is made
    // in a body whose length was announced, which it always notices.
    CuttingServer cut("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nContent-Length: 4096\r\n\r\n" + textChunk);
    Reply dropped = Reply::sse(textChunk);
    dropped.dropAfterChunks = true;
    Reply prettyReply = Reply::json(500, prettyError);
    prettyReply.chunked = true;
    Reply longReply = Reply::json(429, longError);
    // The split at byte 700 falls inside the seventeenth line, so a line broken across two chunks
    // must be put together again without a gap or an extra break.
    longReply.chunks = {{longError.left(700), 0}, {longError.mid(700), 20}};
    const QList<Case> cases = {
        {"key rejected", Reply::json(401, R"({"error":{"message":"Incorrect API key"}})"), {}, 401,
         R"({"error":{"message":"Incorrect API key"}})"},
        {"pretty-printed error lines run together", prettyReply, {}, 500,
         QString::fromUtf8(prettyError).split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QString())},
        {"error text cut to 400 characters", longReply, {}, 429,
         QString::fromUtf8(longError).remove(QLatin1Char('\n')).left(400)},
        {"not an HTTP response", Reply(), QStringLiteral("ftp://127.0.0.1:9/v1"), -1, QStringLiteral("no response")},
        {"stall past the idle time-out", stalled, {}, 0, {}, QNetworkReply::TimeoutError, {"partial"}},
        {"connection dropped mid-stream", Reply(), cut.base(), 0, {}, QNetworkReply::RemoteHostClosedError, {"partial"}},
        {"chunked body dropped mid-stream", dropped, {}, 0, {}, QNetworkReply::RemoteHostClosedError, {"partial"}},
        {"connection refused", Reply(), QStringLiteral("http://127.0.0.1:1/v1"), 0, {},
         QNetworkReply::ConnectionRefusedError},
    };
    // Must stay well below the 3000 ms stall set above, or the stalled reply would go on before
    // the time-out and the case would test nothing.
    WireClient::setTimeoutsForTesting(std::chrono::milliseconds(600), std::chrono::milliseconds(600));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAICompatibleProvider provider = openAIAt(c.base);
        // A reply is queued only when the local server will be asked. One left over from a case
        // with its own address would answer the next case's request.
        if (c.base.isEmpty())
            server.enqueue(c.reply);
        const StreamRecord record = streamWith(provider);
        EXPECT_FALSE(record.response.has_value());
        if (c.status != 0) {
            // The lines below dereference the error, so a missing one ends the test here and not
            // in undefined behaviour.
            ASSERT_TRUE(record.error.has_value());
            EXPECT_EQ(record.error->kind(), LLMError::Kind::Http);
            EXPECT_EQ(record.error->statusCode(), c.status);
            EXPECT_EQ(record.error->payload(), c.payload);
            EXPECT_TRUE(record.activities.isEmpty()); // no callback before the status is judged
        } else {
            // A broken connection arrives as a TransportError and not as an LLMError, so a caller
            // has to handle both kinds.
            ASSERT_TRUE(record.transportError.has_value());
            EXPECT_EQ(record.transportError->code(), c.transport);
            EXPECT_EQ(record.texts, c.texts); // what was shown stays shown
        }
    }
}

TEST_F(WireTest, CollectedFailuresAsTheCallerSeesThem)
{
    struct Case {
        const char* name;
        Reply reply;
        QString base;
        LLMError::Kind kind;
        int status;
        QString payload;
    };
    // Shows what the 400 limit counts. Each emoji is 4 bytes in UTF-8 and two QChars, so the
    // expected text is 1600 bytes or 800 QChars. Cutting by bytes or by QChars would give a
    // different payload, or split an emoji.
    const QByteArray longBody = QByteArray("\xF0\x9F\x98\x80", 4).repeated(450); // 450 emoji
    // A body that is not valid UTF-8 yields an empty payload but keeps its status 400. In the last
    // case the JSON around the padding adds 10 bytes, which puts the body just over the buffer
    // limit.
    const QList<Case> cases = {
        {"server error body cut to 400 characters", Reply::json(503, longBody), {}, LLMError::Kind::Http, 503,
         QString::fromUtf8(longBody.left(400 * 4))},
        {"body that is not UTF-8", Reply::json(400, "\xC3\x28 bad"), {}, LLMError::Kind::Http, 400, QString()},
        {"not an HTTP response", Reply(), QStringLiteral("ftp://127.0.0.1:9/v1"), LLMError::Kind::Http, -1,
         QStringLiteral("no response")},
        {"reply without choices", Reply::json(200, R"({"choices":[]})"), {}, LLMError::Kind::Decoding, 0,
         QStringLiteral("missing choices/message")},
        {"reply over 10 MiB", Reply::json(200, "{\"pad\":\"" + QByteArray(WireClient::streamBufferLimit, ' ') + "\"}"), {},
         LLMError::Kind::Decoding, 0, WireClient::bufferLimitReason()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAICompatibleProvider provider = openAIAt(c.base);
        if (c.base.isEmpty())
            server.enqueue(c.reply);
        std::optional<LLMError> error;
        std::optional<TransportError> transport;
        keepFailure(runCatching(provider.complete(hello(), {}, QStringLiteral("m"))).error, error, transport);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), c.kind);
        // Decoding failures report 0 here although the server answered 200; the HTTP status is
        // kept only for errors of kind Http.
        EXPECT_EQ(error->statusCode(), c.status);
        EXPECT_EQ(error->payload(), c.payload);
    }

    // The announced 4096 bytes do not arrive, so the cut is noticed as a lost connection. The
    // fragment must not be handed to the parser, which would turn it into a decoding error.
    CuttingServer cut("HTTP/1.1 200 OK\r\nContent-Length: 4096\r\n\r\n{\"choices\":");
    OpenAICompatibleProvider provider = openAIAt(cut.base());
    std::optional<LLMError> error;
    std::optional<TransportError> transport;
    keepFailure(runCatching(provider.complete(hello(), {}, QStringLiteral("m"))).error, error, transport);
    ASSERT_TRUE(transport.has_value());
    EXPECT_EQ(transport->code(), QNetworkReply::RemoteHostClosedError);
}

TEST_F(WireTest, EmptySuccessfulStreamReportsConnectedAndReturnsNothing)
{
    OpenAICompatibleProvider provider = local();
    server.enqueue(Reply::sse("data: [DONE]\n\n"));
    const StreamRecord record = streamWith(provider);
    ASSERT_TRUE(record.response.has_value());
    EXPECT_EQ(record.activities, QList<A>{A::Connected});
    // No text arrived, so content is absent and not an empty string; a caller can tell silence
    // from an empty answer.
    EXPECT_FALSE(record.response->content.has_value());
    EXPECT_TRUE(record.response->toolCalls.isEmpty());
    EXPECT_FALSE(record.response->usage.has_value());

    // A body with nothing in it at all is no reply: the connection was lost before it began.
    server.enqueue(Reply::sse(QByteArray()));
    const StreamRecord empty = streamWith(provider);
    EXPECT_FALSE(empty.response.has_value());
    // Connected is still reported, because the successful status is judged before the lack of a
    // body shows.
    EXPECT_EQ(empty.activities, QList<A>{A::Connected});
    ASSERT_TRUE(empty.transportError.has_value());
    EXPECT_EQ(empty.transportError->code(), QNetworkReply::RemoteHostClosedError);
}

TEST_F(WireTest, RecordedStreamsOverHttpInAHandfulOfChunkings)
{
    // The expected results come from the recordings themselves, so without them there is nothing
    // to compare and the test is skipped, not passed.
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    OpenAICompatibleProvider provider = local();
    for (const auto& [path, body] : openAIRecordedStreams()) {
        SCOPED_TRACE(path.toStdString());
        StreamRecord expected = parseWhole(body);
        // Parsing the body directly involves no connection, so the activity that the HTTP call
        // reports first has to be added by hand.
        expected.activities.prepend(A::Connected);
        // The result must not depend on where the network splits the stream. One-byte chunks cut
        // through each line and each multi-byte character, 61 puts the cuts at odd places, and the
        // body size sends it in one piece.
        for (int chunkSize : {0, static_cast<int>(body.size()), 1, 61, 4096}) {
            SCOPED_TRACE(chunkSize);
            // Byte-sized chunks cost a write each; the smaller streams show the same for less.
            if (chunkSize == 1 && body.size() > 8000)
                continue;
            server.enqueue(Reply::sse(body, chunkSize));
            expectSameStream(streamWith(provider), expected);
        }
    }
}

// ---- the "qwen-code" regional walk

class QwenCodeWalk : public WireTest {
protected:
    // Without an argument, five regions are laid out on the one local server as /r1/v1 to /r5/v1,
    // so the path of a recorded request tells which region was tried.
    OpenAICompatibleProvider qwen(QList<QUrl> bases = {})
    {
        OpenAICompatibleProvider provider = local(QStringLiteral("qwen-code"));
        if (bases.isEmpty()) {
            for (int i = 1; i <= 5; ++i)
                bases.append(serverBase(QStringLiteral("/r%1/v1").arg(i)));
        }
        // Replaces the preset's regional hosts, which keeps the walk on the test's own addresses.
        provider.setRegionalBases(bases);
        return provider;
    }
    // In order of arrival, so comparing the list checks the order of the walk as well as its
    // members.
    QList<QByteArray> paths() const
    {
        QList<QByteArray> out;
        for (const auto& request : server.requests())
            out.append(request.path);
        return out;
    }
};

TEST_F(QwenCodeWalk, RejectedKeyMovesToTheNextRegion)
{
    OpenAICompatibleProvider provider = qwen();
    server.enqueue(Reply::json(403, "denied here"));
    server.enqueue(Reply::sse("data: {\"choices\":[{\"delta\":{\"content\":\"from two\"}}]}\n\ndata: [DONE]\n\n"));
    const StreamRecord record = streamWith(provider);
    ASSERT_TRUE(record.response.has_value());
    EXPECT_EQ(record.response->content, QStringLiteral("from two"));
    EXPECT_EQ(record.activities, QList<A>{A::Connected}); // only the second attempt called back
    EXPECT_EQ(record.texts, QStringList{QStringLiteral("from two")});
    EXPECT_EQ(paths(), (QList<QByteArray>{"/r1/v1/chat/completions", "/r2/v1/chat/completions"}));

    // Empties the request log so that the count below covers the collected call alone.
    server.clearRequests();
    // A 401 moves the walk on just as the 403 did above, here for a collected call.
    server.enqueue(Reply::json(401, "no"));
    server.enqueue(Reply::json(200, R"({"choices":[{"message":{"content":"collected two"}}]})"));
    EXPECT_EQ(runCatching(provider.complete(hello(), {}, QStringLiteral("m"))).value->content,
              QStringLiteral("collected two"));
    EXPECT_EQ(paths().size(), 2);
}

TEST_F(QwenCodeWalk, EveryRegionRejectingFailsWithTheLastAnswer)
{
    OpenAICompatibleProvider provider = qwen();
    // Region 5 answers 401 and the others 403, so the status alone shows whose answer is reported;
    // the numbered body confirms it.
    for (int i = 1; i <= 5; ++i)
        server.enqueue(Reply::json(i == 5 ? 401 : 403, "region " + QByteArray::number(i)));
    std::optional<LLMError> error;
    std::optional<TransportError> transport;
    keepFailure(runCatching(provider.complete(hello(), {}, QStringLiteral("m"))).error, error, transport);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->statusCode(), 401);
    EXPECT_EQ(error->payload(), QStringLiteral("region 5"));
    // One request for each region: the walk stops at the end of the list and does not start over.
    EXPECT_EQ(server.requestCount(), 5);

    server.clearRequests();
    for (int i = 1; i <= 5; ++i)
        server.enqueue(Reply::json(403, "stream region " + QByteArray::number(i)));
    const StreamRecord record = streamWith(provider);
    ASSERT_TRUE(record.error.has_value());
    EXPECT_EQ(record.error->statusCode(), 403);
    EXPECT_EQ(record.error->payload(), QStringLiteral("stream region 5"));
    // Not one of the five rejected attempts may reach the activity callback, or the caller would
    // see a connection that led nowhere.
    EXPECT_TRUE(record.activities.isEmpty());
}

TEST_F(QwenCodeWalk, OtherFailuresStopTheWalkAndOtherProvidersNeverWalk)
{
    OpenAICompatibleProvider provider = qwen();
    server.enqueue(Reply::json(500, "down"));
    EXPECT_EQ(streamWith(provider).error->statusCode(), 500);
    // A 500 says nothing about the key, so the second region is not tried.
    EXPECT_EQ(server.requestCount(), 1);

    // A reply that is not HTTP ends a chat call at once, also for "qwen-code".
    OpenAICompatibleProvider nonHttpFirst = qwen({QUrl(QStringLiteral("ftp://127.0.0.1:9/v1")), serverBase("/r2/v1")});
    EXPECT_EQ(streamWith(nonHttpFirst).error->statusCode(), -1);
    // Still 1: the ftp address does not touch the server, and a request to the working second base
    // would have raised the count.
    EXPECT_EQ(server.requestCount(), 1);

    OpenAICompatibleProvider openai = local(QStringLiteral("openai"));
    server.enqueue(Reply::json(401, "bad key"));
    EXPECT_EQ(streamWith(openai).error->statusCode(), 401);
    // The log was not cleared in this test, so this is the one "qwen-code" request from the start
    // plus a single one for "openai", which has no further region to try.
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(QwenCodeWalk, ModelListWalksOnRejectionAndOnNonHttpReplies)
{
    OpenAICompatibleProvider provider =
        qwen({serverBase("/r1/v1"), QUrl(QStringLiteral("ftp://127.0.0.1:9/v1")), serverBase("/r3/v1")});
    server.enqueue(Reply::json(403, "no"));
    // Two replies are enough for three bases, since the ftp one in the middle does not reach the
    // server.
    server.enqueue(Reply::json(200, R"({"data":[{"id":"qwen3-coder-plus"}]})"));
    EXPECT_EQ(runCatching(provider.fetchAvailableModels()).value, QStringList{QStringLiteral("qwen3-coder-plus")});
    // Unlike a chat call, the model list passes over the base that gave no HTTP reply and goes on
    // to the third.
    EXPECT_EQ(paths(), (QList<QByteArray>{"/r1/v1/models", "/r3/v1/models"}));

    server.clearRequests();
    server.enqueue(Reply::json(401, "no"));
    server.enqueue(Reply::json(401, "no"));
    const Outcome<std::optional<QStringList>> none = runCatching(provider.fetchAvailableModels());
    ASSERT_TRUE(none.value.has_value());
    EXPECT_EQ(*none.value, std::nullopt);

    // Refused by every region that answered: a key check hears a refusal, not an outage.
    server.enqueue(Reply::json(401, "no"));
    server.enqueue(Reply::json(403, "no"));
    // fetchAvailableModels reduces the same situation to an absent list; this call keeps the
    // reason. The silent ftp base between the two refusals must not hide them.
    const Outcome<ModelListFetch> refused = runCatching(provider.fetchModelList());
    ASSERT_TRUE(refused.value.has_value());
    EXPECT_TRUE(refused.value->keyRefused());
}

// ---- model listing

TEST_F(WireTest, ModelListKeepsChatModelsOnceInDescendingOrder)
{
    // In the first case 19 entries shrink to four. The "models/" prefix goes, which makes two
    // gpt-4o entries one, and the filter ignores case, as Omni-Moderation-Latest shows. Sorting
    // goes by character code, so the capital L comes last. Entries without a text id are skipped,
    // whereas one that is not an object spoils the whole list.
    const QList<ModelListCase> cases = {
        {"stripped, filtered, unique, descending",
         Reply::json(200, R"({"object":"list","data":[
            {"id":"models/gpt-4o"},{"id":"gpt-4o"},{"id":"gpt-5.4"},{"id":"tts-1"},{"id":"whisper-1"},
            {"id":"dall-e-3"},{"id":"text-embedding-3-large"},{"id":"Omni-Moderation-Latest"},{"id":"o4-mini"},
            {"id":"gpt-4o-mini-transcribe"},{"id":"gpt-realtime-audio"},{"id":"veo-3"},{"id":"imagen-4"},
            {"id":"aqa"},{"id":"rerank-v3"},{"id":"text-to-speech"},{"id":"Llama-3-70B"},{"object":"model"},
            {"id":17}]})"),
         QStringList{"o4-mini", "gpt-5.4", "gpt-4o", "Llama-3-70B"}},
        {"only excluded models", Reply::json(200, R"({"data":[{"id":"whisper-1"},{"id":"tts-1-hd"}]})"), std::nullopt},
        {"empty list", Reply::json(200, R"({"data":[]})"), std::nullopt},
        {"data of another shape", Reply::json(200, R"({"data":{"id":"gpt-4o"}})"), std::nullopt},
        {"data with a non-object", Reply::json(200, R"({"data":[{"id":"gpt-4o"},"gpt-5"]})"), std::nullopt},
        {"not JSON", Reply::json(200, "<html/>"), std::nullopt},
        {"key rejected", Reply::json(401, R"({"data":[{"id":"gpt-4o"}]})"), std::nullopt},
        {"server error", Reply::json(502, "bad gateway"), std::nullopt},
    };
    OpenAICompatibleProvider provider = local();
    // A fatal assertion inside the helper only leaves the helper. The wrapper ends this test as
    // well, so the count below is not checked after a run that stopped halfway.
    ASSERT_NO_FATAL_FAILURE(expectModelLists(provider, cases));
    EXPECT_EQ(server.requestCount(), cases.size()); // one reply read per call, never a second page
}
