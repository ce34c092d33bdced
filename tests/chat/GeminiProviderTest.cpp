/*
 * Tests the Gemini provider in two layers. The first half calls it without a network: URLs, the
 * mapping of chat history to a request document, and the reading of a collected reply are checked
 * against literal JSON. The second half runs real HTTP calls against a fake server: a test queues
 * replies, makes its calls in the same order, then inspects both the outcome and the requests the
 * server saw. Tests built on recorded streams skip themselves when the recordings are absent.
 */
#include "ProviderReplay.h"

#include "chat/providers/GeminiProvider.h"
#include "chat/providers/GeminiStreamParser.h"
#include "chat/providers/JsonReadError.h"

#include <QJsonArray>
#include <variant>

namespace {
using A = LLMStreamActivity;
using E = LLMResponseErrorType;
using Reply = FakeProviderServer::Reply;

// The defaults describe the answer to a call "c1" of "calculate". Pass std::nullopt to leave out
// the id or name, or an empty string to test that a present but empty id is treated the same way
// in the request.
LLMMessage toolResult(std::optional<QString> content, std::optional<QString> callID = QStringLiteral("c1"),
                      std::optional<QString> name = QStringLiteral("calculate"))
{
    LLMMessage m = message("tool", std::move(content));
    m.toolCallID = std::move(callID);
    m.name = std::move(name);
    return m;
}

// An empty call list leaves toolCalls as message() made it instead of storing an empty list, so a
// plain text reply and a reply with calls stay distinguishable in the history.
LLMMessage assistant(std::optional<QString> content, std::optional<QString> signature, QList<LLMToolCall> calls = {})
{
    LLMMessage m = message("assistant", std::move(content));
    m.thoughtSignature = std::move(signature);
    if (!calls.isEmpty())
        m.toolCalls = calls;
    return m;
}
}

// ---- the record

TEST(GeminiProvider, TheEnginesRecordAndItsCapabilities)
{
    const GeminiProvider provider = GeminiProvider::makeDefault();
    EXPECT_EQ(provider.id(), QStringLiteral("gemini"));
    EXPECT_EQ(provider.displayName(), QStringLiteral("Gemini (Google)"));
    EXPECT_EQ(provider.models(),
              (QStringList{"gemini-3.5-flash", "gemini-3.1-pro-preview", "gemini-2.5-pro", "gemini-2.5-flash"}));
    EXPECT_EQ(provider.defaultModel(), QStringLiteral("gemini-3.5-flash"));
    // The method name follows the model after a colon, within the last path segment. That is why
    // the characters of a model id matter, as the next test shows.
    EXPECT_EQ(provider.modelURL(QStringLiteral("gemini-2.5-pro"), QStringLiteral("generateContent")),
              QUrl(QStringLiteral("https://generativelanguage.googleapis.com/v1beta/models/gemini-2.5-pro:generateContent")));

    ModelCapabilities expected;
    expected.inputModalities = {ModelInputModality::Text, ModelInputModality::Image};
    expected.outputModalities = {ModelOutputModality::Text};
    expected.supportsTools = true;
    EXPECT_EQ(provider.capabilities(QStringLiteral("gemini-2.5-pro")), expected);
}

// The id is pasted into the URL path, so the check is about characters, not about whether the
// model exists: letters, digits, '-', '_', '.' and '@' pass, and even an empty id still yields a
// URL.
TEST(GeminiProvider, AModelIdThatWouldReshapeTheUrlMakesNone)
{
    const GeminiProvider provider = GeminiProvider::makeDefault();
    for (const char* model : {"gemini-2.5-flash", "gemini-2.5-flash-001", "tuned_model.v2@a", ""})
        EXPECT_TRUE(provider.modelURL(QString::fromUtf8(model), QStringLiteral("generateContent")).has_value()) << model;
    // Each of these would change the URL or need escaping. With "gemini?key=x", for example, the
    // path would end at "gemini" and the rest, method name included, would become the query; '#'
    // would likewise turn it into a fragment.
    for (const char* model : {"gemini 2.5", "../files/x", "gemini?key=x", "gemini#x", "gemini%2F..", "gémini", "a\nb"})
        EXPECT_FALSE(provider.modelURL(QString::fromUtf8(model), QStringLiteral("generateContent")).has_value()) << model;
}

// ---- request documents

TEST(GeminiRequestDocument, HistoryMapsToTurnsAndParts)
{
    LLMMessage userWithImages = message("user", QStringLiteral("Look"));
    userWithImages.images = QList<LLMImage>{{QStringLiteral("image/png"), QStringLiteral("AAA")},
                                            {QStringLiteral("image/jpeg"), QStringLiteral("BBB")}};
    // One history and what it must map to. A system of std::nullopt means that no system
    // instruction may be produced at all, which differs from an empty one.
    struct Case {
        const char* name;
        QList<LLMMessage> history;
        std::optional<QString> system;
        QByteArray contents;
    };
    // Arguments and tool results are sent as JSON objects whatever the stored text holds.
    // Arguments that are not an object, such as "[1,2]" or "not json", become {}. A result that is
    // an object goes through as it is, while "6" is wrapped as {"result":"6"}, still a string, and
    // a missing one becomes {"result":""}. Empty ids and signatures are left out rather than sent
    // as "". In the row on joining, four messages give three turns, because the last result fills
    // the user turn that had no parts.
    const QList<Case> cases = {
        {"empty history", {}, std::nullopt, "[]"},
        {"system texts join with a line feed; empty ones are skipped",
         {message("system", QStringLiteral("Be brief.")), message("system", QStringLiteral("")),
          message("system", std::nullopt), message("system", QStringLiteral("Use metric."))},
         QStringLiteral("Be brief.\nUse metric."), "[]"},
        {"text, then images in order; a user message with neither keeps an empty turn",
         {userWithImages, message("user", QStringLiteral(""))}, std::nullopt,
         R"([{"role":"user","parts":[{"text":"Look"},{"inlineData":{"mimeType":"image/png","data":"AAA"}},
                                      {"inlineData":{"mimeType":"image/jpeg","data":"BBB"}}]},
             {"role":"user","parts":[]}])"},
        {"the turn's signature rides on its text, each call's on its own part",
         {assistant(QStringLiteral("Checking"), QStringLiteral("turn-sig"),
                    {{"c1", "weather", R"({"city":"Oslo"})", QStringLiteral("call-sig")},
                     {"", "list", "[1,2]", QStringLiteral("")}})},
         std::nullopt,
         R"([{"role":"model","parts":[{"text":"Checking","thoughtSignature":"turn-sig"},
              {"functionCall":{"name":"weather","args":{"city":"Oslo"},"id":"c1"},"thoughtSignature":"call-sig"},
              {"functionCall":{"name":"list","args":{}}}]}])"},
        {"without text the turn's signature goes nowhere; an empty one is not sent",
         {assistant(std::nullopt, QStringLiteral("lost"), {{"c1", "now", "not json", std::nullopt}}),
          assistant(QStringLiteral("ok"), QStringLiteral("")), assistant(std::nullopt, std::nullopt)},
         std::nullopt,
         R"([{"role":"model","parts":[{"functionCall":{"name":"now","args":{},"id":"c1"}}]},
             {"role":"model","parts":[{"text":"ok"}]},
             {"role":"model","parts":[]}])"},
        {"consecutive tool results share one user turn; the result is an object",
         {assistant(std::nullopt, std::nullopt, {{"c1", "calculate", "{}", std::nullopt}}),
          toolResult(QStringLiteral("{\"output\":42}")), toolResult(QStringLiteral("6"), std::nullopt, std::nullopt),
          toolResult(std::nullopt, QStringLiteral(""))},
         std::nullopt,
         R"([{"role":"model","parts":[{"functionCall":{"name":"calculate","args":{},"id":"c1"}}]},
             {"role":"user","parts":[{"functionResponse":{"name":"calculate","response":{"output":42},"id":"c1"}},
                                     {"functionResponse":{"name":"","response":{"result":"6"}}},
                                     {"functionResponse":{"name":"calculate","response":{"result":""}}}]}])"},
        {"a tool result after a user turn with text starts a new turn; after an empty one it joins",
         {message("user", QStringLiteral("Hi")), toolResult(QStringLiteral("[1]")), message("user", std::nullopt),
          toolResult(QStringLiteral("r"))},
         std::nullopt,
         R"([{"role":"user","parts":[{"text":"Hi"}]},
             {"role":"user","parts":[{"functionResponse":{"name":"calculate","response":{"result":"[1]"},"id":"c1"}}]},
             {"role":"user","parts":[{"functionResponse":{"name":"calculate","response":{"result":"r"},"id":"c1"}}]}])"},
        {"other roles are dropped", {message("developer", QStringLiteral("x"))}, std::nullopt, "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeminiProvider::Mapped mapped = GeminiProvider::mapMessages(c.history);
        EXPECT_EQ(mapped.contents, jsonArray(c.contents));
        if (c.system) {
            ASSERT_TRUE(mapped.systemInstruction.has_value());
            // The comparison is of whole objects, so an extra member such as a role beside "parts"
            // would fail here.
            EXPECT_EQ(*mapped.systemInstruction, (QJsonObject{{"parts", QJsonArray{QJsonObject{{"text", *c.system}}}}}));
        } else {
            EXPECT_FALSE(mapped.systemInstruction.has_value());
        }
    }
}

TEST(GeminiRequestDocument, MembersAndTools)
{
    // With no system text and no tools, the document must hold "contents" alone; exact equality
    // rules out empty "tools" or "systemInstruction" members.
    const QJsonObject bare = GeminiProvider::requestDocument({message("user", QStringLiteral("Hi"))}, {});
    EXPECT_EQ(bare, jsonObject(R"({"contents":[{"role":"user","parts":[{"text":"Hi"}]}]})"));

    const QJsonObject full = GeminiProvider::requestDocument({message("system", QStringLiteral("S"))},
                                                             {tool("alpha"), tool("beta"), tool("gamma")});
    // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about the
    // order of insertion. "contents" is present even though the only message is a system one,
    // which adds no turn.
    EXPECT_EQ(full.keys(), (QStringList{"contents", "systemInstruction", "tools"}));
    const QJsonArray tools = full.value("tools").toArray();
    // All three tools share a single entry of "tools" and are listed, in the order given, under
    // its "functionDeclarations"; one entry per tool would give a size of 3 here.
    ASSERT_EQ(tools.size(), 1);
    const QJsonArray declarations = tools[0].toObject().value("functionDeclarations").toArray();
    ASSERT_EQ(declarations.size(), 3);
    EXPECT_EQ(declarations[0].toObject(), jsonObject(R"({"name":"alpha","description":"does alpha",
        "parameters":{"type":"object","properties":{"q":{"type":"string"}}}})"));
    EXPECT_EQ(declarations[2].toObject().value("name"), QJsonValue("gamma"));
}

// ---- collected replies

TEST(GeminiReply, TheFirstCandidatesParts)
{
    // One reply body and the fields of the LLMResponse it must give. The optional fields separate
    // "absent" from "empty": a reply made only of thoughts has no content, not an empty string.
    struct Case {
        const char* name;
        QByteArray reply;
        std::optional<QString> content;
        QList<LLMToolCall> calls;
        std::optional<TokenUsage> usage;
        std::optional<QString> signature;
        std::optional<E> errorType;
    };
    // The signature of a thought part is dropped with its text: "t" in the first row never reaches
    // the response. The signature of a text part becomes the reply's own, and the snake_case
    // spelling is read as well, while a call keeps its own signature. A call without args gets
    // "{}". Usage needs both counts, so a promptTokenCount of 4 alone gives none. A candidate
    // without content is still a valid reply, unlike a list without candidates.
    const QList<Case> cases = {
        {"a thought part's text is dropped",
         R"({"candidates":[{"content":{"parts":[{"text":"think","thought":true,"thoughtSignature":"t"},{"text":"Answer"}]},
             "finishReason":"STOP"}],"usageMetadata":{"promptTokenCount":4,"candidatesTokenCount":2}})",
         "Answer", {}, TokenUsage{4, 2}, std::nullopt, std::nullopt},
        {"only thoughts: no content", R"({"candidates":[{"content":{"parts":[{"text":"hmm","thought":true}]}}]})",
         std::nullopt, {}, std::nullopt, std::nullopt, std::nullopt},
        {"calls with and without id and args; the text part signs the reply",
         R"({"candidates":[{"content":{"parts":[{"text":"Sure","thought_signature":"reply-sig"},
             {"functionCall":{"name":"weather","args":{"city":"Oslo"},"id":"c1"},"thoughtSignature":"s1"},
             {"functionCall":{"name":"now"}}]}}]})",
         "Sure", {{"c1", "weather", R"({"city":"Oslo"})", QStringLiteral("s1")}, {"<uuid>", "now", "{}", std::nullopt}},
         std::nullopt, "reply-sig", std::nullopt},
        {"MAX_TOKENS cuts; usage with one count is none; a second candidate is not read",
         R"({"candidates":[{"content":{"parts":[{"text":"cut"}]},"finishReason":"MAX_TOKENS"},{"content":{"parts":[{"text":"x"}]}}],
             "usageMetadata":{"promptTokenCount":4}})",
         "cut", {}, std::nullopt, std::nullopt, E::OutputLimitReached},
        {"max_tokens in lower case, and no content at all",
         R"({"candidates":[{"finishReason":"max_tokens"}]})", std::nullopt, {}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LLMResponse response = GeminiProvider::parseCandidate(jsonObject(c.reply));
        EXPECT_EQ(response.content, c.content);
        // A call that arrives without an id is given a new one on each parse, so its value can't
        // be written in the table. The helper replaces such ids with "<uuid>" before the
        // comparison and leaves "c1" alone.
        EXPECT_EQ(withFreshIDsMarked(response.toolCalls), c.calls);
        EXPECT_EQ(response.usage, c.usage);
        EXPECT_EQ(response.thoughtSignature, c.signature);
        EXPECT_EQ(response.errorType, c.errorType);
    }
    // Three ways to have no usable candidates: an empty list, no list, and a list with a
    // non-object in it. In the last one the first entry is an object, yet the "x" after it makes
    // the whole list count as missing.
    for (const QByteArray& reply : {QByteArray(R"({"candidates":[]})"), QByteArray(R"({"promptFeedback":{}})"),
                                    QByteArray(R"({"candidates":[{"content":{}},"x"]})")}) {
        SCOPED_TRACE(reply.toStdString());
        try {
            GeminiProvider::parseCandidate(jsonObject(reply));
            // Reached only when parseCandidate() returns normally; without it a reply that was
            // wrongly accepted would pass unnoticed.
            ADD_FAILURE() << "read";
        } catch (const LLMError& error) {
            EXPECT_EQ(error.kind(), LLMError::Kind::Decoding);
            EXPECT_EQ(error.payload(), QStringLiteral("missing candidates"));
        }
    }
}

// ---- calls over HTTP

namespace {
// Adds to the shared wire fixture what is particular to Gemini: the header that carries the key, a
// provider aimed at the fake server, and a way to sort the failures of a collected call.
class GeminiWireTest : public KeyHeaderWireTest {
protected:
    GeminiWireTest() : KeyHeaderWireTest("x-goog-api-key") {}

    // giveKey() takes the provider's id, not the client object, so a test that needs a client
    // without a key must finish with it before it calls provider() with the default argument.
    GeminiProvider provider(bool keyed = true)
    {
        if (keyed)
            giveKey(QStringLiteral("gemini"));
        return GeminiProvider(QStringLiteral("gemini"), QStringLiteral("Gemini (Google)"), {QStringLiteral("model-a")},
                              QStringLiteral("model-a"), server.baseUrl());
    }

    // The failure of a collected call: an LLMError, or "json" for a body the JSON reader refused.
    std::variant<std::monostate, LLMError, QString> completeFailure(GeminiProvider& client,
                                                                    const QString& model = QStringLiteral("model-a"))
    {
        // Success gives std::monostate. So does an exception of an unexpected type, but that one
        // is also recorded as a test failure, so it can't pass for success. The std::exception
        // handler has to stay last, since handlers are tried in order and it would catch more
        // specific exceptions derived from it.
        const std::exception_ptr error = runCatching(client.complete(hello(), {}, model)).error;
        if (!error)
            return std::monostate();
        try {
            std::rethrow_exception(error);
        } catch (const LLMError& e) {
            return e;
        } catch (const JsonReadError&) {
            return QStringLiteral("json");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        return std::monostate();
    }
};
}

TEST_F(GeminiWireTest, BothCallsNameTheModelInThePathAndSendTheKeyInItsHeader)
{
    GeminiProvider client = provider();
    // Replies are handed out in the order they are queued, so the event stream must come first,
    // for the streamed call, and the plain JSON second, for the collected one.
    server.enqueue(Reply::sse("data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"Hi\"}]},\"finishReason\":\"STOP\"}]}\r\n\r\n"));
    server.enqueue(Reply::json(200, R"({"candidates":[{"content":{"parts":[{"text":"Hi"}]}}]})"));

    const StreamRecord streamed = streamWith(client, {tool("calculate")});
    ASSERT_TRUE(streamed.response.has_value());
    EXPECT_EQ(streamed.activities, QList<A>{A::Connected});
    EXPECT_EQ(streamed.texts, QStringList{QStringLiteral("Hi")});
    // No failure means the second call read its reply; the call is made here, so requests() must
    // be read after this line to hold both.
    ASSERT_TRUE(std::holds_alternative<std::monostate>(completeFailure(client)));

    const QList<FakeProviderServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].path, "/v1beta/models/model-a:streamGenerateContent?alt=sse");
    EXPECT_EQ(requests[1].path, "/v1beta/models/model-a:generateContent");
    for (const FakeProviderServer::Request& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
    }
    // Both calls build their body with the same requestDocument(); streaming is chosen by the path
    // and its alt=sse query, not by a member of the body. The second document has no tools because
    // completeFailure() passes none.
    EXPECT_EQ(jsonObject(requests[0].body), GeminiProvider::requestDocument(hello(), {tool("calculate")}));
    EXPECT_EQ(jsonObject(requests[1].body), GeminiProvider::requestDocument(hello(), {}));
}

// Each refusal must happen before anything is sent. One request count at the end covers all four
// calls, so no reply is queued and a request added to this test would break that check.
TEST_F(GeminiWireTest, NoKeyOrAnInvalidModelSendsNothing)
{
    GeminiProvider unkeyed = provider(false);
    const StreamRecord streamed = streamWith(unkeyed);
    ASSERT_TRUE(streamed.error.has_value());
    EXPECT_EQ(streamed.error->kind(), LLMError::Kind::NoKey);
    EXPECT_EQ(streamed.error->errorDescription(),
              QStringLiteral("No API key for Gemini (Google). Connect a provider to continue."));
    // Listing models without a key is not an error. The outer optional says that the call
    // completed, and the inner one, std::nullopt, says that there is no list to offer.
    const Outcome<std::optional<QStringList>> models = runCatching(unkeyed.fetchAvailableModels());
    ASSERT_TRUE(models.value.has_value());
    EXPECT_EQ(*models.value, std::nullopt);

    GeminiProvider client = provider();
    // Unchecked, the '?' would start a query and the '#' would cut off the method name that
    // follows the model.
    const QString badModel = QStringLiteral("gemini?alt=json#");
    const auto collected = completeFailure(client, badModel);
    ASSERT_TRUE(std::holds_alternative<LLMError>(collected));
    EXPECT_EQ(std::get<LLMError>(collected).kind(), LLMError::Kind::Decoding);
    EXPECT_EQ(std::get<LLMError>(collected).payload(), QStringLiteral("Invalid URL"));
    StreamRecord record;
    // stream() is called directly, with the record's own handlers, because the call has to name
    // the bad model. keepFailure() then stores the exception in the record, where streamed
    // failures are looked up.
    keepFailure(runCatching(client.stream(hello(), {}, badModel, record.activityHandler(), record.textHandler())).error,
                record.error, record.transportError);
    ASSERT_TRUE(record.error.has_value());
    EXPECT_EQ(record.error->payload(), QStringLiteral("Invalid URL"));
    EXPECT_EQ(server.requestCount(), 0);
}

// The four queued replies match the four calls below one to one, so a new case needs its reply and
// its call at the same position.
TEST_F(GeminiWireTest, CollectedFailures)
{
    const QByteArray quota = WireFixtures::available()
        ? WireFixtures::raw(QStringLiteral("ai-sdk-recorded/google/google-429-retry-info.json"))
        : QByteArray(R"({"error":{"code":429}})");
    GeminiProvider client = provider();
    server.enqueue(Reply::json(429, quota));
    // Valid JSON with an array at the top. It parses, but it is not the object a reply must be, so
    // it ends as an LLMError, while the HTML body in the next reply fails earlier, in the JSON
    // reader.
    server.enqueue(Reply::json(200, R"([{"candidates":[]}])"));
    server.enqueue(Reply::json(200, "<html>bad gateway</html>"));
    server.enqueue(Reply::json(200, R"({"candidates":[]})"));

    const auto limited = completeFailure(client);
    ASSERT_TRUE(std::holds_alternative<LLMError>(limited));
    EXPECT_EQ(std::get<LLMError>(limited).statusCode(), 429);
    // The payload keeps at most the first 400 characters of the body, counted after decoding from
    // UTF-8. The short fallback body fits whole, so the cut is exercised only by a body longer
    // than that.
    EXPECT_EQ(std::get<LLMError>(limited).payload(), QString::fromUtf8(quota).left(400));
    const auto array = completeFailure(client);
    ASSERT_TRUE(std::holds_alternative<LLMError>(array));
    EXPECT_EQ(std::get<LLMError>(array).payload(), QStringLiteral("Could not parse JSON response"));
    EXPECT_TRUE(std::holds_alternative<QString>(completeFailure(client))); // not JSON: the reader's own error
    const auto empty = completeFailure(client);
    ASSERT_TRUE(std::holds_alternative<LLMError>(empty));
    EXPECT_EQ(std::get<LLMError>(empty).payload(), QStringLiteral("missing candidates"));
}

TEST_F(GeminiWireTest, ModelListKeepsGeminiChatModelsOnceInDescendingOrder)
{
    // In the first row only two names survive. The "models/" prefix is stripped before duplicates
    // are removed, so both spellings of gemini-2.5-flash become one. A model must list
    // generateContent in an array; a missing member, a plain string or streamGenerateContent alone
    // is not enough. Embedding, image, tts, live and similar variants go even though they list it.
    // The order is descending and case-sensitive: 'g' sorts above 'G', which puts 2.5-flash before
    // Gemini-3.5-Flash. The other rows give std::nullopt, never an empty list or an error.
    const QList<ModelListCase> cases = {
        {"stripped, filtered, unique, descending",
         Reply::json(200, R"({"models":[
            {"name":"models/gemini-2.5-flash","supportedGenerationMethods":["countTokens","generateContent","createCachedContent"]},
            {"name":"models/Gemini-3.5-Flash","supportedGenerationMethods":["generateContent"]},
            {"name":"gemini-2.5-flash","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-2.5-pro"},
            {"name":"models/gemini-2.5-pro-x","supportedGenerationMethods":["streamGenerateContent"]},
            {"name":"models/gemma-3-27b-it","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-embedding-001","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-2.5-flash-image","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-2.5-flash-preview-tts","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-live-2.5-flash","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-robotics-er-1.5","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-2.5-computer-use-preview","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-deep-research","supportedGenerationMethods":["generateContent"]},
            {"supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-1.5-pro","supportedGenerationMethods":"generateContent"}],
            "nextPageToken":"next"})"),
         QStringList{"gemini-2.5-flash", "Gemini-3.5-Flash"}},
        {"everything filtered out", Reply::json(200, R"({"models":[{"name":"models/imagen-4"}]})"), std::nullopt},
        {"models with a non-object", Reply::json(200, R"({"models":[{"name":"models/gemini-2.5-pro",
            "supportedGenerationMethods":["generateContent"]},"x"]})"), std::nullopt},
        {"no models member", Reply::json(200, R"({"data":[]})"), std::nullopt},
        {"not JSON", Reply::json(200, "<html/>"), std::nullopt},
        {"key rejected", Reply::json(403, R"({"models":[]})"), std::nullopt},
    };
    GeminiProvider client = provider();
    // A fatal assertion inside a helper only leaves the helper. This wrapper ends the test as
    // well, so the request checks below don't run on an incomplete set.
    ASSERT_NO_FATAL_FAILURE(expectModelLists(client, cases));
    for (const FakeProviderServer::Request& request : server.requests()) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path, "/v1beta/models"); // one page, no query
        EXPECT_TRUE(request.body.isEmpty());
        EXPECT_TRUE(request.header("Content-Type").isEmpty());
    }
    // One request for each row: the nextPageToken in the first reply is not followed, and the
    // rejected key is not tried again.
    EXPECT_EQ(server.requestCount(), cases.size());
}

TEST_F(GeminiWireTest, RecordedStreamsOverHttpInAHandfulOfChunkings)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    GeminiProvider client = provider();
    // The recordings are built anew for each event separator and run through the same client, so
    // leftovers from one stream would show up in the next.
    for (const QByteArray& separator : eventSeparators())
        expectSameOverHttp<GeminiStreamParser>(client, geminiRecordedStreams(separator));
}

TEST_F(GeminiWireTest, RecordedErrorStreamFailsWithItsStatusAndBody)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    // value(0) yields a default-built interaction when the replay is empty, where indexing would
    // be invalid; the status check that follows then stops the test.
    const WireFixtures::GeminiInteraction refused =
        WireFixtures::geminiReplay(QStringLiteral("gemini-sdk-recorded/Chats_Tests_sendMessage_Send_message_stream_with_error.json"))
            .value(0);
    ASSERT_EQ(refused.status, 404);
    GeminiProvider client = provider();
    server.enqueue(Reply::json(404, refused.events.value(0)));
    const StreamRecord record = streamWith(client);
    ASSERT_TRUE(record.error.has_value());
    EXPECT_EQ(record.error->statusCode(), 404);
    EXPECT_EQ(record.error->payload(), QString::fromUtf8(refused.events.value(0)).left(400));
    // A refused stream must not report Connected: the status is judged before any activity reaches
    // the handler.
    EXPECT_TRUE(record.activities.isEmpty());
}

// A recorded tool round trip: each reply's call, signature and all, goes back in the next request
// where the service put it in its own recording.
TEST_F(GeminiWireTest, RecordedToolRoundTripSendsSignaturesBackWhereTheServiceExpectsThem)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    const QList<WireFixtures::GeminiInteraction> interactions = WireFixtures::geminiReplay(QStringLiteral(
        "gemini-sdk-recorded/AFC_Streaming_Tests_chat_stream_AFC_enabled_AFC_max_calls_exceeded_Google_AI_can_continue_after_max_calls_exceeded.json"));
    ASSERT_EQ(interactions.size(), 3);

    // Our made-up call ids travel too; the recording's calls had none.
    const auto withoutIDs = [](QJsonArray contents) {
        // Qt's JSON accessors return copies, so a change deep inside has no effect until each
        // level is stored back: the inner object into its part, the part into parts, parts into
        // the turn and the turn into contents. Leaving out one of these steps would silently keep
        // the ids.
        for (qsizetype t = 0; t < contents.size(); ++t) {
            QJsonObject turn = contents[t].toObject();
            QJsonArray parts = turn.value("parts").toArray();
            for (qsizetype p = 0; p < parts.size(); ++p) {
                QJsonObject part = parts[p].toObject();
                for (const char* member : {"functionCall", "functionResponse"}) {
                    if (part.contains(member)) {
                        QJsonObject inner = part.value(member).toObject();
                        inner.remove("id");
                        part.insert(member, inner);
                    }
                }
                parts[p] = part;
            }
            turn.insert("parts", parts);
            contents[t] = turn;
        }
        return contents;
    };

    GeminiProvider client = provider();
    // The conversation starts from the user text in the recording's first request, so that the
    // first request sent here can equal the recorded one.
    QList<LLMMessage> history = {message("user", interactions[0].requestBody.value("contents")[0]
                                                      .toObject().value("parts")[0].toObject().value("text").toString())};
    // Each round sends the whole history so far, compares the request with the recorded one, then
    // adds the reply and its tool results for the next round. A signature lost or misplaced in
    // round 0 therefore shows up as a difference in round 1.
    for (qsizetype i = 0; i < interactions.size(); ++i) {
        SCOPED_TRACE(i);
        server.enqueue(Reply::sse(WireFixtures::geminiReplaySse(interactions[i])));
        StreamRecord record;
        const Outcome<LLMResponse> outcome = runCatching(
            client.stream(history, {}, QStringLiteral("gemini-2.5-flash"), record.activityHandler(), record.textHandler()));
        // Fatal on purpose: the value is dereferenced below, and later rounds depend on the reply
        // from this one.
        ASSERT_TRUE(outcome.value.has_value());
        const FakeProviderServer::Request request = server.requests().last();
        EXPECT_EQ(request.path, "/v1beta/models/gemini-2.5-flash:streamGenerateContent?alt=sse");
        // Only "contents" is compared. Both sides are printed as text, which makes a mismatch
        // readable, and QJsonObject's sorted keys keep the order of members from mattering.
        EXPECT_EQ(QJsonDocument(withoutIDs(jsonObject(request.body).value("contents").toArray())).toJson().toStdString(),
                  QJsonDocument(interactions[i].requestBody.value("contents").toArray()).toJson().toStdString());

        LLMMessage reply = assistant(outcome.value->content, outcome.value->thoughtSignature, outcome.value->toolCalls);
        history.append(reply);
        // What the recorded tool answered each call.
        const QStringList results = {QStringLiteral("{\"output\":42}"), QStringLiteral("{\"output\":2}")};
        // Round 0 is answered with 42 and round 1 with 2. Each result carries the id and name of
        // its call, which ties it to that call even when the id was generated here.
        for (const LLMToolCall& call : outcome.value->toolCalls)
            history.append(toolResult(results.value(i), call.id, call.name));
    }
    // The last entry is the model's reply only because the final round makes no calls; a call
    // there would have added a tool result after it.
    EXPECT_EQ(history.last().content, QStringLiteral("The result is 2."));
    EXPECT_TRUE(history.last().thoughtSignature->startsWith(QLatin1String("CiQBVKhc7mVR")));
}
