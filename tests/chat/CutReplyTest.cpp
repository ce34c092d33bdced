// A reply is an answer only when the provider said it was finished. Each client, served every
// recorded stream by the local server: whole it reads as before; without its finishing sign, or
// cut inside a tool call's arguments, and then closed cleanly, the call fails as a lost
// connection does, and what was shown on the way stays shown.
#include "OpenAIStreamRecord.h"
#include "ProviderReplay.h"

#include "chat/providers/AnthropicProvider.h"
#include "chat/providers/AnthropicStreamParser.h"
#include "chat/providers/GeminiProvider.h"
#include "chat/providers/GeminiStreamParser.h"

#include <memory>

namespace {
using Reply = FakeProviderServer::Reply;
using A = LLMStreamActivity;

// A line's "data:" payload as a JSON object, or an empty object.
QJsonObject payloadOf(QByteArrayView line)
{
    // Lines such as "event: ..." and blank separators give an empty object, on which later lookups
    // find nothing, so the checks below answer false without a test of their own.
    if (!line.startsWith("data:"))
        return {};
    // Dropping five bytes leaves the space after the colon, which JSON allows. "[DONE]" is not
    // valid JSON, so it too becomes an empty object; that is why the end marker has its own check.
    return QJsonDocument::fromJson(line.sliced(5).toByteArray()).object();
}

bool isDoneMarker(QByteArrayView line)
{
    // Trimming makes "data:[DONE]" and "data: [DONE]" equal.
    return line.startsWith("data:") && line.sliced(5).trimmed() == "[DONE]";
}

// A missing member and a JSON null both fail isString(), so "finish_reason":null on a chunk in
// mid-reply is not taken for a sign.
bool isNonEmptyText(const QJsonValue& value) { return value.isString() && !value.toString().isEmpty(); }

// An empty or missing array gives an empty object here, because Qt returns an undefined value for
// an index out of range. A chunk with "choices":[] is therefore harmless.
QJsonObject firstObject(const QJsonValue& array) { return array.toArray().first().toObject(); }

// Each client's sign that the provider finished its reply, as the providers document it.
bool openAIFinishes(QByteArrayView line)
{
    return isDoneMarker(line) || isNonEmptyText(firstObject(payloadOf(line).value("choices")).value("finish_reason"));
}

bool anthropicFinishes(QByteArrayView line)
{
    const QJsonObject event = payloadOf(line);
    const QString type = event.value("type").toString();
    // A message_delta counts by its stop reason, not by its type: "end_turn" finishes the reply,
    // null does not. Either event is enough, so the earlier of the two is where the tests cut.
    return type == QLatin1String("message_stop")
        || (type == QLatin1String("message_delta") && event.value("delta").toObject().value("stop_reason").isString());
}

bool geminiFinishes(QByteArrayView line)
{
    return isDoneMarker(line) || isNonEmptyText(firstObject(payloadOf(line).value("candidates")).value("finishReason"));
}

// Lines that carry a piece of a tool call's arguments.
bool openAIArguments(QByteArrayView line)
{
    const QJsonObject delta = firstObject(payloadOf(line).value("choices")).value("delta").toObject();
    for (const QJsonValue& call : delta.value("tool_calls").toArray()) {
        // A piece whose arguments are still empty is passed over, so the cut made later falls in a
        // line that holds argument text.
        if (isNonEmptyText(call.toObject().value("function").toObject().value("arguments")))
            return true;
    }
    return false;
}

bool anthropicArguments(QByteArrayView line)
{
    return isNonEmptyText(payloadOf(line).value("delta").toObject().value("partial_json"));
}

bool geminiArguments(QByteArrayView line)
{
    const QJsonObject candidate = firstObject(payloadOf(line).value("candidates"));
    for (const QJsonValue& part : candidate.value("content").toObject().value("parts").toArray()) {
        // The call arrives here as an object within one line, not as text in pieces, so its
        // presence is enough, whatever its arguments are.
        if (part.toObject().value("functionCall").isObject())
            return true;
    }
    return false;
}

// Offsets into the body rather than copies, so a test can cut the original bytes exactly at a
// line's start or inside it.
struct Line {
    qsizetype start;
    qsizetype length; // without its terminator
};

// Splits at '\n' and leaves out a '\r' before it: "a\r\nb" gives {0, 1} and {3, 1}. Blank lines
// stay, with length 0; a body that ends in '\n' adds no empty line after it.
QList<Line> linesOf(const QByteArray& body)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype end = body.indexOf('\n', start);
        // The last line may lack a terminator; it then runs to the end of the body, and the step
        // past `end` stops the loop.
        if (end < 0)
            end = body.size();
        // The test of `end > start` keeps a blank line from looking at the byte before it, which
        // at the start of the body would be index -1.
        const qsizetype length = end - start - (end > start && body[end - 1] == '\r' ? 1 : 0);
        lines.append({start, length});
        start = end + 1;
    }
    return lines;
}

// One client under test: how to make it, how its parser replays a body, what it reads.
struct ClientUnderTest {
    const char* name;
    // A std::function because these lambdas capture the fixture; the replay lambdas capture
    // nothing and fit plain function pointers.
    std::function<std::unique_ptr<LLMProvider>()> make;
    StreamRecord (*replay)(const QByteArray&);
    StreamRecord (*replayEveryByte)(const QByteArray&);
    QList<QPair<QString, QByteArray>> streams;
    bool (*finishes)(QByteArrayView line);
    bool (*carriesArguments)(QByteArrayView line);
};

class CutReplyTest : public WireTest {
protected:
    void TearDown() override
    {
        // Two of the clients send the key in a header of their own, which the base check would
        // report; their own tests check where the key goes.
        server.clearRequests();
        WireTest::TearDown();
    }

    // The order is part of the contract: the hand-written cases pick a client by index, 0 for
    // OpenAI-compatible, 1 for Anthropic, 2 for Gemini. The `make` lambdas hold `this`, so the
    // list must not outlive the fixture.
    QList<ClientUnderTest> clients()
    {
        QList<QPair<QString, QByteArray>> anthropic;
        QList<QPair<QString, QByteArray>> gemini;
        for (const QByteArray& separator : eventSeparators()) {
            anthropic += anthropicRecordedStreams(separator);
            gemini += geminiRecordedStreams(separator);
        }
        return {
            {"OpenAI-compatible",
             [this] { return std::make_unique<OpenAICompatibleProvider>(local()); },
             [](const QByteArray& body) { return replayWhole<OpenAIStreamParser>(body); },
             [](const QByteArray& body) { return replayEveryByte<OpenAIStreamParser>(body); }, openAIRecordedStreams(),
             &openAIFinishes, &openAIArguments},
            {"Anthropic",
             [this] {
                 // The key is given when a provider is made, not when the list is built.
                 giveKey(QStringLiteral("anthropic"));
                 return std::make_unique<AnthropicProvider>(serverBase(QStringLiteral("/v1/messages")));
             },
             [](const QByteArray& body) { return replayWhole<AnthropicStreamParser>(body); },
             [](const QByteArray& body) { return replayEveryByte<AnthropicStreamParser>(body); }, anthropic,
             &anthropicFinishes, &anthropicArguments},
            {"Gemini",
             [this] {
                 giveKey(QStringLiteral("gemini"));
                 return std::make_unique<GeminiProvider>(QStringLiteral("gemini"), QStringLiteral("Gemini (Google)"),
                                                         QStringList{QStringLiteral("model-a")},
                                                         QStringLiteral("model-a"), server.baseUrl());
             },
             [](const QByteArray& body) { return replayWhole<GeminiStreamParser>(body); },
             [](const QByteArray& body) { return replayEveryByte<GeminiStreamParser>(body); }, gemini, &geminiFinishes,
             &geminiArguments},
        };
    }

    // `body` served in `chunkSize` pieces, then the connection closed cleanly.
    StreamRecord served(LLMProvider& client, const QByteArray& body, int chunkSize = 0)
    {
        // The reply has to be queued before the call starts, or the server would have nothing to
        // answer with.
        server.enqueue(Reply::sse(body, chunkSize));
        return streamWith(client);
    }

    // The call failed as a lost connection does, after showing what the parser shows for `body`.
    void expectLostConnection(const StreamRecord& record, const QByteArray& body, const ClientUnderTest& client)
    {
        // The parser alone sees no network, so its replay has no "connected" report; it is put
        // first before the two are compared.
        StreamRecord shown = client.replay(body);
        shown.activities.prepend(A::Connected);
        EXPECT_FALSE(record.response.has_value());
        EXPECT_FALSE(record.error.has_value());
        // An assertion, because the lines after it dereference the optional. It leaves this
        // helper, not the calling test.
        ASSERT_TRUE(record.transportError.has_value());
        EXPECT_EQ(record.transportError->code(), QNetworkReply::RemoteHostClosedError);
        EXPECT_EQ(record.transportError->userDescription(), QStringLiteral("The network connection was lost."));
        EXPECT_EQ(record.activities, shown.activities);
        EXPECT_EQ(record.texts, shown.texts);
    }
};
}

TEST_F(CutReplyTest, EveryRecordedStreamFailsWithoutItsFinishingSign)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    for (const ClientUnderTest& client : clients()) {
        SCOPED_TRACE(client.name);
        // Without streams the loop below would pass having checked nothing.
        ASSERT_FALSE(client.streams.isEmpty());
        // One provider serves all of this client's streams, so a call that failed must also leave
        // it fit for the next one.
        std::unique_ptr<LLMProvider> provider = client.make();
        int withArguments = 0;
        for (const auto& stream : client.streams) {
            // Plain references, not a structured binding: the lambdas below capture them, which
            // clang 14 refuses for a binding.
            const QString& name = stream.first;
            const QByteArray& body = stream.second;
            SCOPED_TRACE(name.toStdString());
            const QList<Line> lines = linesOf(body);
            const auto signLine = std::find_if(lines.begin(), lines.end(), [&](const Line& line) {
                return client.finishes(QByteArrayView(body).sliced(line.start, line.length));
            });
            // Must stop here when no sign is found: `signLine` is dereferenced below to place the
            // cut.
            ASSERT_NE(signLine, lines.end()) << "a recorded reply without a finishing sign";

            // Whole: the response the parser reads, after "connected".
            StreamRecord whole = client.replay(body);
            ASSERT_TRUE(whole.response.has_value());
            EXPECT_TRUE(whole.complete);
            whole.activities.prepend(A::Connected);
            // Pieces of 7 bytes break lines and JSON tokens apart, so the client has to join them
            // again.
            expectSameReplay(served(*provider, body, 7), whole);

            // Everything before the finishing sign, then a clean close: at every split the parser
            // knows the reply is unfinished, and the call fails.
            const QByteArray beforeSign = body.left(signLine->start);
            // The cut keeps the terminator of the line before the sign, so that line is complete
            // and what is missing is the sign itself.
            EXPECT_FALSE(client.replay(beforeSign).complete);
            const StreamRecord split = client.replayEveryByte(beforeSign);
            EXPECT_FALSE(split.complete);
            EXPECT_EQ(split.texts, client.replay(beforeSign).texts);
            expectLostConnection(served(*provider, beforeSign), beforeSign, client);

            // Cut half-way through the last piece of a tool call's arguments.
            const auto lastArguments = std::find_if(std::make_reverse_iterator(signLine), lines.rend(), [&](const Line& line) {
                // The search runs backwards from the line before the sign, so arguments that share
                // a line with the sign are not considered.
                return client.carriesArguments(QByteArrayView(body).sliced(line.start, line.length));
            });
            if (lastArguments != lines.rend()) {
                ++withArguments;
                // For a line at 100 with length 60 this keeps 130 bytes, ending inside the line.
                // The expected record is parsed from the same cut bytes, so both sides see the
                // same broken line.
                const QByteArray inArguments = body.left(lastArguments->start + lastArguments->length / 2);
                expectLostConnection(served(*provider, inArguments, 7), inArguments, client);
            }
        }
        // Some streams may have no tool call, but if none had one the cut inside arguments would
        // go untested unnoticed.
        EXPECT_GT(withArguments, 0) << "no recorded stream with a tool call";
    }
}

TEST_F(CutReplyTest, FinishReasonWithoutTheEndMarkerIsAWholeReply)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    OpenAICompatibleProvider provider = local();
    for (const auto& [name, body] : openAIRecordedStreams()) {
        SCOPED_TRACE(name.toStdString());
        QByteArray withoutMarker;
        for (const Line& line : linesOf(body)) {
            const QByteArray text = body.mid(line.start, line.length);
            // Lines are rebuilt with a bare '\n', blank ones included, so the events stay
            // separated.
            if (!isDoneMarker(text))
                withoutMarker += text + '\n';
        }
        // In a body that uses '\n' throughout, equal sizes would mean that no marker was dropped
        // and the test proved nothing.
        ASSERT_NE(withoutMarker.size(), body.size());
        // Parsed from the full body, marker included: leaving the marker out must change nothing
        // the caller sees.
        StreamRecord expected = parseWhole(body);
        expected.activities.prepend(A::Connected);
        expectSameReplay(served(provider, withoutMarker, 61), expected);
    }
}

TEST_F(CutReplyTest, HandWrittenFinishingSignsOfEachClient)
{
    struct Case {
        const char* name;
        int client; // index into clients()
        QByteArray body;
        // True when the call must give a response, false when it must end as a lost connection.
        bool whole;
    };
    const QByteArray openAIText = "data: {\"choices\":[{\"delta\":{\"content\":\"Hi\"},\"finish_reason\":null}]}\n\n";
    const QByteArray anthropicText =
        "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"text\":\"Hi\"}}\n\n";
    const QByteArray geminiText = "data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"Hi\"}]}}]}\n\n";
    // Expectations come from each client's parser, not from the line checks above. The refused
    // prompt shows the difference: geminiFinishes() finds no sign in it, yet the reply counts as
    // whole.
    const QList<Case> cases = {
        {"openai: a null or empty reason is no reason", 0,
         openAIText + "data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"\"}]}\n\n", false},
        {"openai: a reason after the text", 0, openAIText + "data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"stop\"}]}\n\n",
         true},
        {"openai: the end marker alone", 0, openAIText + "data: [DONE]\n\n", true},
        {"anthropic: a stop reason", 1,
         anthropicText + "data: {\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"end_turn\"},\"usage\":{\"output_tokens\":1}}\n\n",
         true},
        {"anthropic: a stop reason of null", 1,
         anthropicText + "data: {\"type\":\"message_delta\",\"delta\":{\"stop_reason\":null},\"usage\":{\"output_tokens\":1}}\n\n",
         false},
        {"anthropic: the stop event", 1, anthropicText + "data: {\"type\":\"message_stop\"}\n\n", true},
        {"anthropic: the end marker means nothing here", 1, anthropicText + "data: [DONE]\n\n", false},
        {"gemini: a finish reason", 2,
         "data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"Hi\"}]},\"finishReason\":\"STOP\"}]}\n\n", true},
        {"gemini: the end marker", 2, geminiText + "data: [DONE]\n\n", true},
        {"gemini: a refused prompt has no candidate", 2, "data: {\"promptFeedback\":{\"blockReason\":\"SAFETY\"}}\n\n", true},
        {"gemini: text only", 2, geminiText, false},
    };
    // Held in a variable because `client` below refers into it.
    const QList<ClientUnderTest> all = clients();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClientUnderTest& client = all[c.client];
        std::unique_ptr<LLMProvider> provider = client.make();
        const StreamRecord record = served(*provider, c.body);
        if (c.whole) {
            StreamRecord expected = client.replay(c.body);
            expected.activities.prepend(A::Connected);
            expectSameReplay(record, expected);
            // Needed beside the comparison, which two records both lacking a response could
            // otherwise satisfy.
            EXPECT_TRUE(record.response.has_value());
        } else {
            expectLostConnection(record, c.body, client);
        }
    }
}
