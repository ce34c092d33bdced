/*
 * Replays Anthropic event streams through AnthropicStreamParser and compares the reported
 * activities, the texts and the final response or error with written expectations. Small builders
 * make single JSON payloads, anthropicEvents frames them as server-sent events, and
 * replayAnthropic turns a body into the StreamRecord that the tests inspect. Table-driven tests
 * cover text, thinking, tool calls, usage, malformed input and error events, and another covers
 * the buffer limit. The last two tests work on recorded streams and skip themselves when those are
 * not present.
 */
#include "ProviderReplay.h"

#include "chat/providers/AnthropicStreamParser.h"

namespace {
using A = LLMStreamActivity;
using E = LLMResponseErrorType;

StreamRecord replayAnthropic(const QByteArray& body) { return replayWhole<AnthropicStreamParser>(body); }

// Events as the API sends them: an "event:" line naming the type, then the data line.
QByteArray anthropicEvents(const QList<QByteArray>& payloads)
{
    QByteArray body;
    for (const QByteArray& payload : payloads) {
        // The event name is read back from the payload, so the two lines of one event cannot
        // disagree. A payload must hold no line break, because it goes out as a single data line.
        const QByteArray type = jsonObject(payload).value(QStringLiteral("type")).toString().toUtf8();
        body += "event: " + type + "\ndata: " + payload + "\n\n";
    }
    return body;
}

// The output count is fixed at 1 so that a later messageDelta has something to replace:
// messageStart(10) followed by messageDelta("end_turn", 5) must read as {10, 5}, neither {10, 1}
// nor the sum {10, 6}.
QByteArray messageStart(int inputTokens)
{
    return R"({"type":"message_start","message":{"id":"msg_1","role":"assistant","content":[],"usage":{"input_tokens":)"
        + QByteArray::number(inputTokens) + R"(,"output_tokens":1}}})";
}

// The text is pasted between the quotes as it is, so a caller has to pass something already valid
// inside a JSON string, with quotes and backslashes escaped.
QByteArray textDelta(const QByteArray& text, int index = 0)
{
    return R"({"type":"content_block_delta","index":)" + QByteArray::number(index)
        + R"(,"delta":{"type":"text_delta","text":")" + text + R"("}})";
}

QByteArray thinkingDelta(const QByteArray& text)
{
    return R"({"type":"content_block_delta","index":0,"delta":{"type":"thinking_delta","thinking":")" + text + R"("}})";
}

QByteArray toolStart(int index, const QByteArray& id, const QByteArray& name = "weather")
{
    QByteArray block = R"({"type":"tool_use",)";
    // An empty id leaves the member out altogether instead of sending "", which is how the table
    // builds a tool block without an id.
    if (!id.isEmpty())
        block += R"("id":")" + id + R"(",)";
    block += R"("name":")" + name + R"(","input":{}})";
    return R"({"type":"content_block_start","index":)" + QByteArray::number(index) + R"(,"content_block":)" + block + "}";
}

// Unlike textDelta, this takes the piece as a complete JSON string literal, its quotes included.
// The argument R"("{\"city\":")" therefore reaches the parser as the piece {"city": once the JSON
// is decoded.
QByteArray jsonDelta(int index, const QByteArray& piece)
{
    return R"({"type":"content_block_delta","index":)" + QByteArray::number(index)
        + R"(,"delta":{"type":"input_json_delta","partial_json":)" + piece + "}}";
}

QByteArray messageDelta(const QByteArray& stopReason, int outputTokens)
{
    return R"({"type":"message_delta","delta":{"stop_reason":")" + stopReason + R"(","stop_sequence":null},"usage":{"output_tokens":)"
        + QByteArray::number(outputTokens) + "}}";
}

QByteArray errorEvent(const QByteArray& type, const QByteArray& message)
{
    return R"({"type":"error","error":{"type":")" + type + R"(","message":")" + message + R"("}})";
}

const QByteArray ping = R"({"type": "ping"})";
}

TEST(AnthropicStreamParser, EventsBecomeCallbacksAndOneResponse)
{
    struct Case {
        const char* name;
        QByteArray body;
        QList<A> activities;
        // One entry for each text report, holding the text gathered up to then and not the piece
        // that caused it.
        QStringList texts;
        // No value when no text came at all, which is different from an empty string.
        std::optional<QString> content;
        QList<LLMToolCall> calls; // "<uuid>": an id the client made up
        // No value when no usable count was seen. If just one of the two counts arrived, the other
        // is 0, as in {0, 3} for a lone output count of 3.
        std::optional<TokenUsage> usage;
        std::optional<E> errorType;
    };
    // Activities are counted by event, not by surviving call: in the restarted block, two starts
    // and two non-empty pieces make four reports though a single call remains. The same cut
    // arguments {"a": give MalformedToolArguments by themselves but OutputLimitReached after
    // max_tokens, and a later end_turn updates the usage to 9 without clearing that error. In the
    // line rules case each data line is a payload of its own even without a blank line between
    // them, and the upper-case DATA line is ignored, so "x" never shows up in the text.
    const QList<Case> cases = {
        {"empty body", "", {}, {}, std::nullopt, {}, std::nullopt, std::nullopt},
        {"text pieces arrive as the whole text so far; an empty piece repeats it",
         anthropicEvents({messageStart(10), ping, textDelta("Hel"), textDelta(""), textDelta("lo"), messageDelta("end_turn", 5)}),
         {}, {"Hel", "Hel", "Hello"}, "Hello", {}, TokenUsage{10, 5}, std::nullopt},
        {"thinking is reported, never kept; an empty piece is not reported",
         anthropicEvents({thinkingDelta("Let me see"), thinkingDelta(""), textDelta("Yes")}), {A::Reasoning}, {"Yes"}, "Yes", {},
         std::nullopt, std::nullopt},
        {"the member present decides, not the delta's type",
         anthropicEvents({R"({"type":"content_block_delta","index":0,"delta":{"type":"thinking_delta","text":"shown"}})"}), {},
         {"shown"}, "shown", {}, std::nullopt, std::nullopt},
        {"arguments in pieces, one report for the start and one per non-empty piece",
         anthropicEvents({toolStart(1, "toolu_1"), jsonDelta(1, R"("")"), jsonDelta(1, R"("{\"city\":")"),
                 jsonDelta(1, R"("\"Oslo\"}")")}),
         {A::ToolCall, A::ToolCall, A::ToolCall}, {}, std::nullopt, {{"toolu_1", "weather", R"({"city":"Oslo"})", std::nullopt}},
         std::nullopt, std::nullopt},
        {"calls come back ordered by block index; one without pieces gets {}",
         anthropicEvents({toolStart(2, "b", "second"), toolStart(1, "a", "first"), jsonDelta(2, R"("[1]")")}),
         {A::ToolCall, A::ToolCall, A::ToolCall}, {}, std::nullopt,
         {{"a", "first", "{}", std::nullopt}, {"b", "second", "[1]", std::nullopt}}, std::nullopt, std::nullopt},
        {"pieces for an index that never started a tool are dropped",
         anthropicEvents({R"({"type":"content_block_start","index":0,"content_block":{"type":"server_tool_use","id":"s","name":"web_search"}})",
                 jsonDelta(0, R"("{\"q\":1}")"), jsonDelta(3, R"("{}")")}),
         {}, {}, std::nullopt, {}, std::nullopt, std::nullopt},
        {"a tool block without an id gets a fresh one", anthropicEvents({toolStart(0, "")}), {A::ToolCall}, {}, std::nullopt,
         {{"<uuid>", "weather", "{}", std::nullopt}}, std::nullopt, std::nullopt},
        {"a block started again at its index replaces the first",
         anthropicEvents({toolStart(0, "first"), jsonDelta(0, R"("{\"a\":")"), toolStart(0, "second"), jsonDelta(0, R"("{}")")}),
         {A::ToolCall, A::ToolCall, A::ToolCall, A::ToolCall}, {}, std::nullopt, {{"second", "weather", "{}", std::nullopt}},
         std::nullopt, std::nullopt},
        {"arguments that are not JSON", anthropicEvents({toolStart(0, "x"), jsonDelta(0, R"("{\"a\":")")}),
         {A::ToolCall, A::ToolCall}, {}, std::nullopt, {{"x", "weather", R"({"a":)", std::nullopt}}, std::nullopt,
         E::MalformedToolArguments},
        {"cut at max_tokens inside a tool's JSON stays cut, also after another stop reason",
         anthropicEvents({toolStart(0, "x"), jsonDelta(0, R"("{\"a\":")"), messageDelta("max_tokens", 7), messageDelta("end_turn", 9)}),
         {A::ToolCall, A::ToolCall}, {}, std::nullopt, {{"x", "weather", R"({"a":)", std::nullopt}}, TokenUsage{0, 9},
         E::OutputLimitReached},
        {"no usage members, no usage", anthropicEvents({textDelta("a")}), {}, {"a"}, "a", {}, std::nullopt, std::nullopt},
        {"output tokens are read even when the rest of the event is unusable",
         anthropicEvents({R"({"type":"message_delta","delta":"x","usage":{"output_tokens":3}})",
                 R"({"type":"message_delta","usage":{"output_tokens":2.5}})"}),
         {}, {}, std::nullopt, {}, TokenUsage{0, 3}, std::nullopt},
        {"line rules: no space after the colon, comments, [DONE] does not end the stream",
         ": comment\nevent: content_block_delta\ndata:" + textDelta("a") + "\n\ndata: [DONE]\nDATA: " + textDelta("x")
             + "\ndata: {}\ndata: {\"type\":7}\ndata: [1]\ndata: " + textDelta("b") + "\n",
         {}, {"a", "ab"}, "ab", {}, std::nullopt, std::nullopt},
        {"anthropicEvents missing what they need change nothing",
         anthropicEvents({R"({"type":"content_block_delta","delta":{"text":"no index"}})",
                 R"({"type":"content_block_delta","index":"0","delta":{"text":"index as text"}})",
                 R"({"type":"content_block_delta","index":0,"delta":"text"})",
                 R"({"type":"content_block_start","index":0})",
                 R"({"type":"message_start","message":{"usage":{"input_tokens":"9"}}})"}),
         {}, {}, std::nullopt, {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fatal assertion inside a helper function returns from that helper alone. The wrapper
        // ends the test here as well, so the first broken case is the last one reported.
        ASSERT_NO_FATAL_FAILURE(expectReplayed(
            replayAnthropic(c.body), {c.activities, c.texts, c.content, c.calls, c.usage, std::nullopt, c.errorType}));
    }
}

TEST(AnthropicStreamParser, AnErrorEventFailsWithTheStatusOfItsType)
{
    struct Case {
        QByteArray event;
        int status;
        QString message;
    };
    // The status is derived from the error type inside the event: overloaded_error gives 529,
    // rate_limit_error gives 429, and the remaining rows, including an event without an error
    // object, give 500. A missing message becomes an empty one, and a message of 450 characters is
    // cut to its first 400.
    const QList<Case> cases = {
        {errorEvent("overloaded_error", "Overloaded"), 529, "Overloaded"},
        {errorEvent("rate_limit_error", "Slow down"), 429, "Slow down"},
        {errorEvent("api_error", "Internal"), 500, "Internal"},
        {errorEvent("invalid_request_error", "Bad"), 500, "Bad"},
        {R"({"type":"error"})", 500, ""},
        {errorEvent("overloaded_error", QByteArray(450, 'x')), 529, QString(400, QLatin1Char('x'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.toStdString());
        // The error sits between two text pieces, so the record shows both sides of it: "Partial"
        // was reported before the failure, and nothing after it may be read.
        const StreamRecord record =
            replayAnthropic(anthropicEvents({messageStart(10), textDelta("Partial"), c.event, textDelta(" never read")}));
        ASSERT_TRUE(record.error.has_value());
        EXPECT_EQ(record.error->kind(), LLMError::Kind::Http);
        EXPECT_EQ(record.error->statusCode(), c.status);
        EXPECT_EQ(record.error->payload(), c.message);
        // An error replaces the response completely. The text and the input count that had already
        // arrived do not come back as a partial answer.
        EXPECT_FALSE(record.response.has_value());
        EXPECT_EQ(record.texts, QStringList{QStringLiteral("Partial")}); // what was shown stays shown
    }
}

TEST(AnthropicStreamParser, BufferGuardCountsTextAndArgumentsTogether)
{
    const QByteArray text(6 * 1024 * 1024, 'a');
    // The size is chosen so that text and arguments together are one byte over the limit while
    // neither exceeds it alone. The 4 stands for the wrapping characters [" and "], so the
    // arguments measure streamBufferLimit + 1 - text.size() bytes, and adding the text gives
    // streamBufferLimit + 1.
    const QByteArray arguments = "[\"" + QByteArray(WireClient::streamBufferLimit + 1 - text.size() - 4, 'b') + "\"]";
    // The arguments are JSON carried inside a JSON string, so their quotes are escaped before the
    // outer pair is added. The replacement works on a copy, because QByteArray::replace changes
    // the array it is called on.
    const QByteArray crossing =
        anthropicEvents({textDelta(text), toolStart(0, "x"), jsonDelta(0, "\"" + QByteArray(arguments).replace("\"", "\\\"") + "\"")});

    // The event that crosses the limit is the last one here, and the stream still ends with a
    // response. The guard does not fail a stream on the crossing event itself.
    const StreamRecord ended = replayAnthropic(crossing);
    ASSERT_TRUE(ended.response.has_value());
    EXPECT_EQ(ended.response->errorType, E::ToolCallIncomplete); // one call over 1 MiB

    // One more event, even a ping that adds no text or arguments, is enough to turn the same
    // stream into a failure. The text reported before that still counts once.
    const StreamRecord failed = replayAnthropic(crossing + anthropicEvents({ping}));
    EXPECT_EQ(failed.failure(), WireClient::bufferLimitReason());
    EXPECT_EQ(failed.texts.size(), 1);
}

// ---- recorded streams

TEST(AnthropicStreamParser, RecordedStreamsReadTheSameWholeAndSplitAtEveryByte)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    // A split can fall inside a line, an escape or a multi-byte character, so the parser has to
    // keep unfinished bytes until the rest arrives and still report the same things.
    expectEverySplitReadsLikeTheWhole<AnthropicStreamParser>(eventSeparators(), anthropicRecordedStreams, 20);
}

TEST(AnthropicStreamParser, RecordedStreamsGiveWhatTheProviderSent)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    struct Expected {
        QString path;
        QString contentStart; // empty: no content
        // Length of the whole content in UTF-16 units, not in bytes: "925 ÷ 5 = 185" counts 13,
        // although its UTF-8 form takes 14 bytes. Together with contentStart it pins long texts
        // without writing them out.
        qsizetype contentLength;
        QList<LLMToolCall> calls;
        TokenUsage usage;
        qsizetype textReports;
        qsizetype reasoning;
        // One for each tool block start plus one for each non-empty piece of arguments. The call
        // without arguments gives 1, and the make_file call gives 4, which is its start and three
        // pieces, as its empty first piece is not reported.
        qsizetype toolReports;
        std::optional<E> errorType;
    };
    const QString sdk = QStringLiteral("anthropic-sdk-recorded/");
    // This prefix is more than shorthand, since the loop below picks the loader by it. A row for a
    // recording of this kind has to begin with it.
    const QString ai = QStringLiteral("ai-sdk-recorded/anthropic/");
    const QList<Expected> table = {
        // Pings between the deltas.
        {sdk + "streaming/basic_response.txt", "Hello there!", 12, {}, {11, 6}, 3, 0, 0, std::nullopt},
        // Padded data lines; an empty first "partial_json"; cut at max_tokens inside the tool's JSON.
        {sdk + "streaming/incomplete_partial_json_response.txt", "I'll create a comprehensive tax guide", 135,
         {{"toolu_01EKqbqmZrGRXy18eN7m9kvY", "make_file",
           "{\"filename\": \"taxes.txt\", \"lines_of_text\": [\n\"# COMPREHENSIVE TAX GUIDE FOR INDIVIDUALS WITH MULTIPLE "
           "W-2s\",\n\"\",\n\"## INTRODUCTION\",\n\"\",\n\"Filing taxes",
           std::nullopt}},
         {450, 124}, 5, 0, 4, E::OutputLimitReached},
        {sdk + "streaming/tool_use_response.txt", "I'll check the current weather in Paris for you.", 48,
         {{"toolu_01NRLabsLyVHZPKxbKvkfSMn", "get_weather", R"({"location": "Paris"})", std::nullopt}}, {377, 65}, 2, 0,
         5, std::nullopt},
        // A block type of its own (compaction, fallback) is not text.
        {sdk + "streaming/compaction_response.txt", "Hello there!", 12, {}, {30, 8}, 1, 0, 0, std::nullopt},
        {sdk + "streaming/fallback_response.txt", "Hello there!", 12, {}, {25, 8}, 1, 0, 0, std::nullopt},
        {sdk + "streaming/refusal_response.txt", "", 0, {}, {20, 0}, 0, 0, 0, std::nullopt},
        {sdk + "fable-fallback-synthetic/stream-a-refusal.sse", "Hi", 2, {}, {28, 106}, 1, 3, 0, std::nullopt},
        // A server tool's input pieces are not a call of ours.
        {sdk + "fable-fallback-synthetic/stream-a-toolrefusal.sse", "Here's a summary", 54, {}, {612, 106}, 1, 0, 0,
         std::nullopt},
        {ai + "anthropic-clear-thinking.1.chunks.txt", QStringLiteral("925 ÷ 5 = 185"), 13, {}, {69, 53}, 3, 9, 0,
         std::nullopt},
        {ai + "anthropic-json-tool.1.chunks.txt", "", 0,
         {{"toolu_01KFbKqPYSuAKujiL6mTfzYA", "json",
           R"({"elements": [{"location": "San Francisco", "temperature": 58, "condition": "sunny"}]})", std::nullopt}},
         {849, 47}, 0, 0, 3, std::nullopt},
        // "message_delta" repeats the input tokens; those of "message_start" are the ones kept.
        {ai + "anthropic-message-delta-input-tokens.chunks.txt", "pong", 4, {}, {43, 2}, 2, 0, 0, std::nullopt},
        {ai + "anthropic-tool-no-args.chunks.txt", "I'll update the issue list for you.", 35,
         {{"toolu_01QE1WLsSVp5hy5Q3GmGTmjP", "updateIssueList", "{}", std::nullopt}}, {565, 48}, 2, 0, 1, std::nullopt},
        {ai + "duplicate-message-start.chunks.txt", "Hello, World!", 13, {}, {17, 227}, 1, 0, 0, std::nullopt},
        // A second message starts mid-stream and restarts the tool block at the same index.
        {ai + "spliced-message-start.chunks.txt", "", 0,
         {{"toolu_second", "test-tool", R"({"value":"Sparkle Day"})", std::nullopt}}, {17, 65}, 0, 2, 4, std::nullopt},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.path.toStdString());
        // Recordings under the ai prefix go through WireFixtures::anthropicSse, and the others are
        // replayed from what WireFixtures::raw gives.
        const QByteArray body = e.path.startsWith(ai) ? WireFixtures::anthropicSse(e.path) : WireFixtures::raw(e.path);
        const StreamRecord record = replayAnthropic(body);
        // The lines below dereference the response, so the test must stop here when there is none.
        // Rows after a failing one are then not run.
        ASSERT_TRUE(record.response.has_value());
        expectContent(*record.response, e.contentStart, e.contentLength);
        EXPECT_EQ(record.response->toolCalls, e.calls);
        EXPECT_EQ(record.response->usage, e.usage);
        // The counts check how the answer was delivered, which the final response cannot show: a
        // parser that reported everything once at the end would pass the checks above and fail
        // here.
        EXPECT_EQ(record.texts.size(), e.textReports);
        EXPECT_EQ(record.count(A::Reasoning), e.reasoning);
        EXPECT_EQ(record.count(A::ToolCall), e.toolReports);
        EXPECT_EQ(record.response->errorType, e.errorType);
    }
}
