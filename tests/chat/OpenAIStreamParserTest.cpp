/*
 * Checks that OpenAI-style event streams become the expected activity reports, growing texts and
 * one final response. Small helpers wrap JSON snippets into wire chunks, a replay runs the body
 * through the parser, and the resulting StreamRecord is compared field by field. Table cases cover
 * fragment merging, usage and line syntax, while separate tests pin the buffer limit and the
 * largest complete call. Recorded streams are then read whole and split at every byte, and checked
 * against known results. An errorType sits inside a response that was still delivered, whereas a
 * buffer overrun leaves no response at all.
 */
#include "OpenAIStreamRecord.h"

#include "chat/providers/WireClient.h"

namespace {
using A = LLMStreamActivity;
using E = LLMResponseErrorType;

// Each payload becomes one event closed by a blank line, so payloads a and b give "data:
// a\n\ndata: b\n\n". No [DONE] line is added: a body built here ends by running out of input
// unless the test appends one.
QByteArray openAIEvents(const QList<QByteArray>& payloads)
{
    QByteArray body;
    for (const QByteArray& payload : payloads)
        body += "data: " + payload + "\n\n";
    return body;
}

// The argument must be a complete JSON value, since it is pasted in unescaped as the delta of
// choice 0. There is no finish_reason in this envelope, so cases that need one write the chunk out
// themselves.
QByteArray delta(const QByteArray& json) { return R"({"choices":[{"index":0,"delta":)" + json + "}]}"; }

// The element is pasted between the array brackets, so two objects joined by a comma put two
// fragments into a single chunk.
QByteArray toolFragment(const QByteArray& element) { return delta(R"({"tool_calls":[)" + element + "]}"); }

struct Call {
    QString id; // "<uuid>": a fresh id made by the client
    QString name;
    // The gathered text as it stands, not reformatted: a call cut mid-object keeps its partial
    // text. Arguments that never arrive are expected as "{}".
    QString arguments;
};

struct Case {
    const char* name;
    QByteArray body;
    // Reports in arrival order. Text does not count as an activity here, so a stream with only
    // text expects an empty list.
    QList<A> activities;
    // One entry per text callback, each holding everything so far: "Hel" then "lo" gives "Hel" and
    // "Hello". Empty and null content add no entry.
    QStringList texts;
    // Absent, rather than an empty string, when the stream carried no text.
    std::optional<QString> content;
    QList<Call> calls;
    // The last usage object with two whole-number counts. In the row with several, 9/8 replaces
    // 1/1 and then survives a null, an object with only a prompt count of 7, and one with a
    // completion count of 1.5.
    std::optional<TokenUsage> usage;
    // An error that comes along with a finished response. A length finish takes precedence over
    // malformed arguments, and a bare 42 counts as malformed although it is valid JSON, while the
    // array [1] is accepted.
    std::optional<E> errorType;
};

// Compares calls position by position, so the order of the calls matters too. The function returns
// void because the ASSERT macro needs that; a size mismatch ends only this helper, and the calling
// test carries on with its next check.
void expectCalls(const QList<LLMToolCall>& actual, const QList<Call>& expected)
{
    // Must come before the loop, which uses the index of the actual list to read the expected one.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        // A generated id differs from run to run, so only its form can be checked, not its value.
        if (expected[i].id == QLatin1String("<uuid>"))
            EXPECT_TRUE(isFreshCallID(actual[i].id)) << actual[i].id.toStdString();
        else
            EXPECT_EQ(actual[i].id, expected[i].id);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].argumentsJSON, expected[i].arguments);
        EXPECT_FALSE(actual[i].thoughtSignature.has_value());
    }
}
}

// Every row must end in a response, including the empty body and the rows with an errorType. Rows
// are independent, because each body is replayed on its own.
TEST(OpenAIStreamParser, ChunksBecomeCallbacksAndOneResponse)
{
    // Opens a call with its id, name and empty arguments; later fragments carry just the index and
    // more text. Joining "", {"ci, ty": and "Oslo"} gives {"city":"Oslo"} under the id call_1.
    const QByteArray weatherStart = R"({"index":0,"id":"call_1","type":"function","function":{"name":"weather","arguments":""}})";
    // Fragments with the same index build one call, and calls come out by index, not arrival.
    // Index 1 gathers "[1" and "]", index 0 gathers "{" and "}", so call a with "{}" precedes call
    // b with "[1]" although b came first. In the line rules row only the "padded" event counts:
    // the uppercase and indented field names, the array, the number and the non-JSON data are
    // skipped, and [DONE] without a space stops reading before "after".
    const QList<Case> cases = {
        {"empty body", "", {}, {}, std::nullopt, {}, std::nullopt, std::nullopt},
        {"usage in a final chunk without choices",
         openAIEvents({delta(R"({"content":"Hi"})"), R"({"choices":[],"usage":{"prompt_tokens":5,"completion_tokens":2}})"}),
         {}, {"Hi"}, "Hi", {}, TokenUsage{5, 2}, std::nullopt},
        {"null or incomplete usage keeps the last complete one",
         openAIEvents({R"({"choices":[],"usage":{"prompt_tokens":1,"completion_tokens":1}})",
                 R"({"choices":[],"usage":{"prompt_tokens":9,"completion_tokens":8}})", R"({"choices":[],"usage":null})",
                 R"({"choices":[],"usage":{"prompt_tokens":7}})",
                 R"({"choices":[],"usage":{"prompt_tokens":7,"completion_tokens":1.5}})"}),
         {}, {}, std::nullopt, {}, TokenUsage{9, 8}, std::nullopt},
        {"reasoning and text in one delta",
         openAIEvents({delta(R"({"reasoning_content":"think","content":"Answer"})")}), {A::Reasoning}, {"Answer"}, "Answer",
         {}, std::nullopt, std::nullopt},
        {"reasoning members in their order",
         openAIEvents({delta(R"({"reasoning_content":"","reasoning":"r"})"), delta(R"({"thinking":"t"})"),
                 delta(R"({"reasoning_details":[]})"), delta(R"({"reasoning_details":[{"type":"summary"}]})"),
                 delta(R"({"reasoning_content":null,"reasoning":""})")}),
         {A::Reasoning, A::Reasoning, A::Reasoning}, {}, std::nullopt, {}, std::nullopt, std::nullopt},
        {"text arrives as the whole text so far",
         openAIEvents({delta(R"({"content":"Hel"})"), delta(R"({"content":""})"), delta(R"({"content":null})"),
                 delta(R"({"content":"lo"})")}),
         {}, {"Hel", "Hello"}, "Hello", {}, std::nullopt, std::nullopt},
        {"argument pieces joined in order",
         openAIEvents({toolFragment(weatherStart), toolFragment(R"({"index":0,"function":{"arguments":"{\"ci"}})"),
                 toolFragment(R"({"index":0,"function":{"arguments":"ty\":"}})"),
                 toolFragment(R"({"index":0,"function":{"arguments":"\"Oslo\"}"}})")}),
         {A::ToolCall, A::ToolCall, A::ToolCall, A::ToolCall}, {}, std::nullopt,
         {{"call_1", "weather", R"({"city":"Oslo"})"}}, std::nullopt, std::nullopt},
        {"interleaved indexes stay apart, ordered by index",
         openAIEvents({toolFragment(R"({"index":1,"id":"b","function":{"name":"second","arguments":"[1"}})"),
                 toolFragment(R"({"index":0,"id":"a","function":{"name":"first","arguments":"{"}})"),
                 toolFragment(R"({"index":1,"function":{"arguments":"]"}})"),
                 toolFragment(R"({"index":0,"function":{"arguments":"}"}})")}),
         {A::ToolCall, A::ToolCall, A::ToolCall, A::ToolCall}, {}, std::nullopt,
         {{"a", "first", "{}"}, {"b", "second", "[1]"}}, std::nullopt, std::nullopt},
        {"fragments without an index merge under 0, one report per chunk",
         openAIEvents({toolFragment(R"({"id":"x","function":{"name":"one","arguments":"{\"a\":"}},)"
                              R"({"function":{"name":"","arguments":"1}"}})")}),
         {A::ToolCall}, {}, std::nullopt, {{"x", "one", R"({"a":1})"}}, std::nullopt, std::nullopt},
        {"a later non-empty name replaces the earlier",
         openAIEvents({toolFragment(R"({"index":0,"id":"x","function":{"name":"old"}})"),
                 toolFragment(R"({"index":0,"function":{"name":"new"}})"),
                 toolFragment(R"({"index":0,"id":"","function":{"name":""}})")}),
         {A::ToolCall, A::ToolCall, A::ToolCall}, {}, std::nullopt, {{"x", "new", "{}"}}, std::nullopt, std::nullopt},
        {"missing id and arguments", openAIEvents({toolFragment(R"({"index":3,"function":{"name":"now"}})")}),
         {A::ToolCall}, {}, std::nullopt, {{"<uuid>", "now", "{}"}}, std::nullopt, std::nullopt},
        {"an element with only an index still makes a call", openAIEvents({toolFragment(R"({"index":2})")}),
         {A::ToolCall}, {}, std::nullopt, {{"<uuid>", "", "{}"}}, std::nullopt, std::nullopt},
        {"finish reason length without a delta",
         openAIEvents({delta(R"({"content":"cut"})"), R"({"choices":[{"index":0,"finish_reason":"length"}]})"}), {},
         {"cut"}, "cut", {}, std::nullopt, E::OutputLimitReached},
        {"arguments cut mid-object",
         openAIEvents({toolFragment(R"({"index":0,"id":"x","function":{"name":"f","arguments":"{\"a\":"}})")}),
         {A::ToolCall}, {}, std::nullopt, {{"x", "f", R"({"a":)"}}, std::nullopt, E::MalformedToolArguments},
        {"bare number arguments",
         openAIEvents({toolFragment(R"({"index":0,"id":"x","function":{"name":"f","arguments":"42"}})")}),
         {A::ToolCall}, {}, std::nullopt, {{"x", "f", "42"}}, std::nullopt, E::MalformedToolArguments},
        {"output cut wins over malformed arguments",
         openAIEvents({toolFragment(R"({"index":0,"id":"x","function":{"name":"f","arguments":"{"}})"),
                 R"({"choices":[{"index":0,"delta":{},"finish_reason":"length"}]})"}),
         {A::ToolCall}, {}, std::nullopt, {{"x", "f", "{"}}, std::nullopt, E::OutputLimitReached},
        {"line rules",
         "event: message\n: a comment\n\nDATA: " + delta(R"({"content":"upper"})") + "\n data: "
             + delta(R"({"content":"indented"})") + "\ndata: [1,2]\ndata: 7\ndata: not json\ndata:\t "
             + delta(R"({"content":"padded"})") + " \t\ndata:[DONE]\ndata: " + delta(R"({"content":"after"})") + "\n",
         {}, {"padded"}, "padded", {}, std::nullopt, std::nullopt},
        {"chunks without choices or delta are skipped",
         openAIEvents({R"({"choices":{}})", R"({"choices":["x"]})", R"({"choices":[{"delta":"x"}]})", R"({"id":"c"})",
                 delta(R"({"content":"ok"})")}),
         {}, {"ok"}, "ok", {}, std::nullopt, std::nullopt},
    };

    for (const Case& c : cases) {
        // Adds the row's name to each failure message, since all rows share the same check lines.
        SCOPED_TRACE(c.name);
        const StreamRecord record = parseWhole(c.body);
        // A stream failure is separate from the response's errorType, so this holds for the length
        // and malformed rows too. The ASSERT leaves the whole test, and later rows are then not
        // run.
        ASSERT_FALSE(record.error.has_value());
        ASSERT_TRUE(record.response.has_value());
        EXPECT_EQ(record.activities, c.activities);
        EXPECT_EQ(record.texts, c.texts);
        EXPECT_EQ(record.response->content, c.content);
        expectCalls(record.response->toolCalls, c.calls);
        EXPECT_EQ(record.response->usage, c.usage);
        EXPECT_EQ(record.response->errorType, c.errorType);
    }
}

// The limit is tested when a line arrives, against the text and arguments that earlier lines left
// behind. What follows the big lines therefore decides the result: the same reply passes when
// nothing comes after it and fails when one more line does.
TEST(OpenAIStreamParser, BufferGuardLooksAtWhatEarlierLinesGathered)
{
    // Reply text of 10 MiB + 1 byte, made of a text line and an arguments line.
    const qsizetype textBytes = 6 * 1024 * 1024;
    // With a limit of 10,485,760 bytes this is 10,485,761 - 6,291,456 = 4,194,305. Neither part
    // passes the limit alone, so the test fails if text and arguments are not counted together.
    const qsizetype argumentBytes = WireClient::streamBufferLimit + 1 - textBytes;
    const QByteArray text(textBytes, 'a');
    // The four bytes taken off are the two brackets and two quotes, which keeps the array exactly
    // argumentBytes long.
    const QByteArray arguments = "[\"" + QByteArray(argumentBytes - 4, 'b') + "\"]";
    ASSERT_EQ(text.size() + arguments.size(), WireClient::streamBufferLimit + 1);
    // The arguments travel as a JSON string, so their two quotes need backslashes on the wire.
    // Those extra bytes vanish on decoding, which is why the sizes are checked on the unescaped
    // arguments. The replacement works on a copy, because it changes the array in place.
    const QByteArray crossing =
        openAIEvents({delta(R"({"content":")" + text + R"("})"),
                toolFragment(R"({"index":0,"id":"x","function":{"name":"f","arguments":")"
                             + QByteArray(arguments).replace("\"", "\\\"") + R"("}})")});

    // Crossing on the last line: the stream ends normally (its trailing blank line is no line).
    const StreamRecord ended = parseWhole(crossing);
    ASSERT_TRUE(ended.response.has_value());
    EXPECT_EQ(ended.response->content->size(), textBytes);
    // One argument text above 1 MiB: a whole reply, but the call counts as incomplete.
    EXPECT_EQ(ended.response->errorType, E::ToolCallIncomplete);

    // Any further line, even one that is skipped, fails; what was shown stays shown.
    for (const QByteArray& next : {QByteArray(": keep-alive\n"), QByteArray("data: [DONE]\n")}) {
        const StreamRecord failed = parseWhole(crossing + next);
        EXPECT_EQ(failed.failure(), WireClient::bufferLimitReason());
        EXPECT_FALSE(failed.response.has_value());
        // The text line was reported before the limit was passed, and the arguments line adds no
        // text entry, so exactly one entry remains. The size has to be checked before first() is
        // read.
        ASSERT_EQ(failed.texts.size(), 1);
        EXPECT_EQ(failed.texts.first().size(), textBytes);
    }

    // Exactly at the limit is still within it.
    const QByteArray half(WireClient::streamBufferLimit / 2, 'c');
    // Two halves of 5,242,880 bytes add up to the limit itself. The [DONE] line appended below
    // makes the parser test the total once more, which proves that the comparison lets equality
    // through.
    const QByteArray atLimit = openAIEvents({delta(R"({"content":")" + half + R"("})"), delta(R"({"content":")" + half + R"("})")});
    const StreamRecord within = parseWhole(atLimit + "data: [DONE]\n");
    ASSERT_TRUE(within.response.has_value());
    EXPECT_EQ(within.response->content->size(), WireClient::streamBufferLimit);

    // One line longer than the limit fails the same way instead of growing.
    EXPECT_EQ(parseWhole(openAIEvents({delta(R"({"content":")" + half + half + R"("})")})).failure(),
              WireClient::bufferLimitReason());
}

// Measures the limit on a single call's arguments at its edge: 1,048,576 bytes is complete and one
// byte more is not.
TEST(OpenAIStreamParser, OneMebibyteOfArgumentsIsTheLargestCompleteCall)
{
    // The six bytes taken off are two brackets, two quotes and the two-byte character. That
    // character makes bytes and characters differ: 1,048,577 bytes are only 1,048,576 characters,
    // so a count in characters would wrongly accept the larger case.
    const auto argumentsOf = [](qsizetype bytes) {
        // A valid JSON array of the given UTF-8 size, with multi-byte characters in it.
        QByteArray json = "[\"" + QByteArray("\xC3\xA9") + QByteArray(bytes - 6, 'x') + "\"]";
        return json;
    };
    for (const auto& [bytes, expected] : {std::pair<qsizetype, std::optional<E>>{1048576, std::nullopt},
                                          std::pair<qsizetype, std::optional<E>>{1048577, E::ToolCallIncomplete}}) {
        const QByteArray arguments = argumentsOf(bytes);
        // Guards the builder above, since a size that is off by one would move both cases away
        // from the edge.
        ASSERT_EQ(arguments.size(), bytes);
        const StreamRecord record = parseWhole(openAIEvents({toolFragment(
            R"({"index":0,"id":"x","function":{"name":"f","arguments":")" + QByteArray(arguments).replace("\"", "\\\"")
            + R"("}})")}));
        ASSERT_TRUE(record.response.has_value());
        EXPECT_EQ(record.response->errorType, expected) << bytes;
    }
}

// The whole-body result serves as the reference, so this test shows that splitting and line ends
// change nothing. Whether the values themselves are right is the subject of the next test.
TEST(OpenAIStreamParser, RecordedStreamsReadTheSameWholeAndSplitAtEveryByte)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    const auto streams = openAIRecordedStreams();
    // A lower bound, so that a partly filled fixture folder fails here instead of letting the loop
    // pass over few or no streams.
    ASSERT_GE(streams.size(), 18);
    for (const auto& [path, body] : streams) {
        SCOPED_TRACE(path.toStdString());
        const StreamRecord whole = parseWhole(body);
        // Needed because expectSameStream also accepts two records that both lack a response.
        ASSERT_TRUE(whole.response.has_value());
        expectSameStream(parseEveryByte(body), whole);
        // Carriage-return line ends, as some servers send them, read the same too.
        expectSameStream(parseEveryByte(QByteArray(body).replace("\n", "\r\n")), whole);
    }
}

// Expected values are written out by hand for chosen recordings, so a change in how the parser
// reads real traffic shows up even when whole and split reads still agree.
TEST(OpenAIStreamParser, RecordedStreamsGiveWhatTheProvidersSent)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    struct Expected {
        QString path;
        // Absent means that no content is expected, except for the openai-text row, whose long
        // reply is checked by its opening words only.
        std::optional<QString> content;
        QList<Call> calls;
        std::optional<TokenUsage> usage;
        // The number of reasoning reports, not of characters or tokens. A chunk that carries
        // reasoning adds one, so the value depends on how the server cut its stream.
        qsizetype reasoning;
        std::optional<E> errorType;
    };
    const QString chat = QStringLiteral("ai-sdk-recorded/openai-chat/");
    const QString python = QStringLiteral("openai-python-recorded/");
    const QList<Expected> table = {
        // Usage arrives in a last chunk whose "choices" is empty, after "usage": null chunks.
        {chat + "openai-text.chunks.txt", std::nullopt, {}, TokenUsage{16, 300}, 0, std::nullopt},
        {chat + "deepseek-reasoning.chunks.txt", QStringLiteral("The word \"strawberry\" contains three \"r\"s."), {},
         TokenUsage{18, 219}, 205, std::nullopt},
        {chat + "deepseek-tool-call.chunks.txt", std::nullopt,
         {{"call_00_ioIn7yN9p1ZOMNpDLwd4MgAF", "weather", R"({"location": "San Francisco"})"}}, TokenUsage{339, 83}, 39,
         std::nullopt},
        // Groq repeats its usage under "x_groq"; the top-level "usage" is the one read.
        {chat + "groq-tool-call.chunks.txt", std::nullopt, {{"tk85n1k4m", "weather", "{}"}}, TokenUsage{210, 15}, 0,
         std::nullopt},
        {chat + "xai-tool-call.chunks.txt", std::nullopt, {{"call_79382389", "weather", R"({"location":"San Francisco"})"}},
         TokenUsage{307, 26}, 227, std::nullopt},
        // Tool-call indexes that start at 1.
        {chat + "anthropic-fallback-tool-call.sse", QStringLiteral("Reading it."),
         {{"toolu_sanitized", "read_file", R"({"path": "a.txt"})"}}, std::nullopt, 0, std::nullopt},
        {python + "4cc50a6135d254573a502310e6af1246f55edb6ad95fa24059f160996b68866d.bin", QStringLiteral("{\""), {},
         TokenUsage{79, 1}, 0, E::OutputLimitReached},
        {python + "f82268f2fefd5cfbc7eeb59c297688be2f6ca0849a6e4f17851b517310841d9b.bin", std::nullopt,
         {{"call_JMW1whyEaYG438VE1OIflxA2", "GetWeatherArgs", R"({"city": "Edinburgh", "country": "GB", "units": "c"})"},
          {"call_DNYTawLBoN8fj3KN6qU9N1Ou", "get_stock_price", R"({"ticker": "AAPL", "exchange": "NASDAQ"})"}},
         TokenUsage{149, 60}, 0, std::nullopt},
        // A refusal is not reply text.
        {python + "173417d553406f034f643e5db3f8d591fb691ebac56f5ae39a22cc7d455c5353.bin", std::nullopt, {},
         TokenUsage{79, 11}, 0, std::nullopt},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.path.toStdString());
        // Files ending in .chunks.txt have to be turned into event-stream bytes first; the others
        // already hold what the server sent and are read as they are.
        const QByteArray body = e.path.endsWith(QLatin1String(".chunks.txt")) ? WireFixtures::openAISse(e.path)
                                                                               : WireFixtures::raw(e.path);
        const StreamRecord record = parseWhole(body);
        ASSERT_TRUE(record.response.has_value());
        // Branches on the expected value, with the path test second, so the openai-text row never
        // reaches the check for missing content.
        if (e.content)
            EXPECT_EQ(record.response->content, e.content);
        else if (e.path.contains(QLatin1String("openai-text")))
            EXPECT_TRUE(record.response->content->startsWith(QLatin1String("**Holiday Name:** Harmony Day")));
        else
            EXPECT_FALSE(record.response->content.has_value());
        expectCalls(record.response->toolCalls, e.calls);
        EXPECT_EQ(record.response->usage, e.usage);
        EXPECT_EQ(record.count(A::Reasoning), e.reasoning);
        EXPECT_EQ(record.response->errorType, e.errorType);
    }
}
