// The fast reader of event payloads is an optimisation, never a second meaning: every stream,
// read with it and read with QJsonDocument alone, shows the caller exactly the same callbacks,
// response and failure; and the events real providers send are in fact read by it.
#include "OpenAIStreamRecord.h"
#include "ProviderReplay.h"

#include "chat/providers/AnthropicStreamParser.h"
#include "chat/providers/FastEventKernel.h"
#include "chat/providers/FastEventReader.h"
#include "chat/providers/GeminiStreamParser.h"

#include <QMap>

#include <simdjson.h>

#include <string>

namespace {
using FastRead = FastEventReader::FastRead;

struct Client {
    const char* name;
    StreamRecord (*replay)(const QList<QByteArray>& pieces, bool fastReading);
    // The fast reader alone on one payload, with `readableAfter` bytes past its end readable.
    FastRead (*readFast)(QByteArrayView payload, qsizetype readableAfter);
    QList<QPair<QString, QByteArray>> (*recorded)();
    // Events in the client's own form with `value` where the handler reads a text, where it
    // reads a count, and where nothing is read.
    QByteArray textEvent;
    QByteArray countEvent;
    QByteArray unreadEvent;
    QByteArray finishing; // the client's finishing sign, so a whole stream is a whole reply
};

QList<QPair<QString, QByteArray>> bothSeparators(QList<QPair<QString, QByteArray>> (*streams)(const QByteArray&))
{
    QList<QPair<QString, QByteArray>> all;
    for (const QByteArray& separator : eventSeparators())
        all += streams(separator);
    return all;
}

const QList<Client>& clients()
{
    static const QList<Client> all = {
        {"OpenAI-compatible",
         [](const QList<QByteArray>& pieces, bool fast) { return replayPieces<OpenAIStreamParser>(pieces, fast); },
         [](QByteArrayView payload, qsizetype readableAfter) {
             OpenAIStreamParser::Chunk chunk;
             return FastEventReader::openAI(payload, chunk, readableAfter);
         },
         &openAIRecordedStreams,
         R"({"id":"c1","object":"chat.completion.chunk","choices":[{"index":0,"delta":{"content":VALUE},"finish_reason":null}],"usage":null})",
         R"({"choices":[],"usage":{"prompt_tokens":VALUE,"completion_tokens":3}})",
         R"({"id":VALUE,"choices":[{"index":0,"delta":{"content":"ok"},"logprobs":VALUE}]})",
         "data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"stop\"}]}\n\ndata: [DONE]\n\n"},
        {"Anthropic",
         [](const QList<QByteArray>& pieces, bool fast) { return replayPieces<AnthropicStreamParser>(pieces, fast); },
         [](QByteArrayView payload, qsizetype readableAfter) {
             AnthropicStreamParser::Event event;
             return FastEventReader::anthropic(payload, event, readableAfter);
         },
         [] { return bothSeparators(&anthropicRecordedStreams); },
         R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":VALUE}})",
         R"({"type":"message_delta","delta":{"stop_reason":"end_turn"},"usage":{"output_tokens":VALUE}})",
         R"({"type":"content_block_delta","index":0,"extra":VALUE,"delta":{"text":"ok","more":[VALUE]}})",
         "event: message_stop\ndata: {\"type\":\"message_stop\"}\n\n"},
        {"Gemini",
         [](const QList<QByteArray>& pieces, bool fast) { return replayPieces<GeminiStreamParser>(pieces, fast); },
         [](QByteArrayView payload, qsizetype readableAfter) {
             GeminiStreamParser::Event event;
             return FastEventReader::gemini(payload, event, readableAfter);
         },
         [] { return bothSeparators(&geminiRecordedStreams); },
         R"({"candidates":[{"content":{"parts":[{"text":VALUE}],"role":"model"},"index":0}]})",
         R"({"candidates":[{"content":{"parts":[{"text":"a"}]}}],"usageMetadata":{"promptTokenCount":VALUE,"candidatesTokenCount":2}})",
         R"({"candidates":[{"content":{"parts":[{"text":"ok","extra":VALUE}]},"safetyRatings":[VALUE]}],"modelVersion":VALUE})",
         "data: {\"candidates\":[{\"content\":{\"parts\":[]},\"finishReason\":\"STOP\"}]}\n\n"},
    };
    return all;
}

void expectSameBothWays(const Client& client, const QList<QByteArray>& pieces)
{
    const StreamRecord fast = client.replay(pieces, true);
    const StreamRecord slow = client.replay(pieces, false);
    expectSameReplay(fast, slow);
    EXPECT_EQ(fast.complete, slow.complete);
}

QList<QByteArray> everyByte(const QByteArray& body)
{
    QList<QByteArray> pieces;
    for (const char c : body)
        pieces.append(QByteArray(1, c));
    return pieces;
}

QByteArray withValue(const QByteArray& event, const QByteArray& value)
{
    return QByteArray(event).replace("VALUE", value);
}

// The payload between two text events: the first is read in full, and a payload of the same form
// (the one under test, then the last) may then be read by its likeness to it.
QByteArray streamOf(const Client& client, const QByteArray& payload)
{
    return "data: " + withValue(client.textEvent, "\"before\"") + "\n\n" + "data: " + payload + "\n\n" + "data: "
        + withValue(client.textEvent, "\"after\"") + "\n\n" + client.finishing;
}

// The body read by a fresh `Parser` whose text callback, on the first report that ends in "again",
// makes the parser read `nestedLine` before that event is handled through, as a nested event loop
// delivering the next bytes would.
template <typename Parser>
StreamRecord readWithNestedRead(const QByteArray& body, const QByteArray& nestedLine, bool fastReading)
{
    StreamRecord record;
    Parser* reading = nullptr;
    bool nested = false;
    Parser parser(record.activityHandler(), [&](const QString& text) {
        record.texts.append(text);
        if (!nested && text.endsWith(QLatin1StringView("again"))) {
            nested = true;
            reading->handleLine(nestedLine);
        }
    });
    reading = &parser;
    parser.setFastReading(fastReading);
    SseLineReader reader;
    reader.feed(body);
    reader.finish();
    while (const std::optional<QByteArrayView> line = reader.nextLine()) {
        if (!parser.handleLine(*line, reader.readableAfterLine()))
            break;
    }
    record.response = parser.finish();
    record.complete = parser.isComplete();
    EXPECT_TRUE(nested) << "no report ended in \"again\"";
    return record;
}

// The "data:" payloads of a body, trimmed as the parser trims them.
QList<QByteArray> payloadsOf(const QByteArray& body)
{
    QList<QByteArray> payloads;
    SseLineReader reader;
    reader.feed(body);
    reader.finish();
    while (const std::optional<QByteArray> line = reader.takeLine()) {
        if (line->startsWith("data:"))
            payloads.append(line->mid(5).trimmed());
    }
    return payloads;
}
}

TEST(FastReading, RecordedStreamsReadTheSameBothWaysWholeAndAtEveryByte)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    for (const Client& client : clients()) {
        SCOPED_TRACE(client.name);
        for (const auto& [name, body] : client.recorded()) {
            SCOPED_TRACE(name.toStdString());
            expectSameBothWays(client, {body});
            expectSameBothWays(client, everyByte(body));
        }
    }
}

TEST(FastReading, RecordedEventsAreReadByTheFastReader)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    for (const Client& client : clients()) {
        SCOPED_TRACE(client.name);
        int read = 0;
        QList<QByteArray> left;
        for (const auto& [name, body] : client.recorded()) {
            for (const QByteArray& payload : payloadsOf(body)) {
                if (payload == "[DONE]")
                    continue;
                if (client.readFast(payload, 0) == FastRead::Read)
                    ++read;
                else
                    left.append(payload);
            }
        }
        // What is left to Qt is what the fast reader does not cover: provider errors and numbers
        // outside the plain form.
        for (const QByteArray& payload : left) {
            const bool covered = payload.contains("\"error\"") || payload.contains("e-") || payload.contains("E-");
            EXPECT_TRUE(covered) << "left to Qt: " << payload.left(300).toStdString();
        }
        EXPECT_GT(read, 20 * int(left.size())) << read << " read, " << left.size() << " left to Qt";
    }
}

// A payload read where it lies, with simdjson's padding taken from the bytes after it: those bytes
// (here ones that would close or continue the payload) never change what it reads.
TEST(FastReading, APayloadReadInPlaceIgnoresTheBytesAfterIt)
{
    const QByteArray after = QByteArray("\"}]}\\\"x,1}").repeated(16);
    for (const Client& client : clients()) {
        SCOPED_TRACE(client.name);
        const QByteArray whole = withValue(client.textEvent, "\"in place\"");
        for (const QByteArray& payload : {whole, whole.chopped(1), whole.chopped(8), whole.left(whole.indexOf("in place") + 2)}) {
            SCOPED_TRACE(payload.toStdString());
            const QByteArray lying = payload + after;
            const QByteArrayView inPlace = QByteArrayView(lying).first(payload.size());
            EXPECT_EQ(client.readFast(inPlace, after.size()), client.readFast(payload, 0));
        }
        EXPECT_EQ(client.readFast(whole, 0), FastRead::Read);
    }
}

// The event being handled stays as it was read while a callback makes the parser read another one
// of a different form; "again" has the form of the event before it, so it is read by its likeness.
TEST(FastReading, AReadMadeByACallbackLeavesTheEventBeingHandledAsItWas)
{
    using Read = StreamRecord (*)(const QByteArray& body, const QByteArray& nestedLine, bool fastReading);
    struct NestedRead {
        Read read;
        QByteArray line;
    };
    const QMap<QString, NestedRead> nestedReads = {
        {"OpenAI-compatible",
         {&readWithNestedRead<OpenAIStreamParser>,
          R"(data: {"choices":[{"index":0,"delta":{"tool_calls":[{"index":0,"id":"call_1","type":"function","function":{"name":"f","arguments":"{}"}}]}}]})"}},
        {"Anthropic",
         {&readWithNestedRead<AnthropicStreamParser>,
          R"(data: {"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"nested"},"extra":1})"}},
        {"Gemini",
         {&readWithNestedRead<GeminiStreamParser>, R"(data: {"candidates":[{"content":{"parts":[{"text":"nested"}]}}]})"}},
    };
    for (const Client& client : clients()) {
        SCOPED_TRACE(client.name);
        const NestedRead nested = nestedReads.value(QString::fromLatin1(client.name));
        ASSERT_TRUE(nested.read);
        QByteArray body;
        for (const char* text : {"\"before\"", "\"again\"", "\"after\""})
            body += "data: " + withValue(client.textEvent, text) + "\n\n";
        body += client.finishing;
        const StreamRecord fast = nested.read(body, nested.line, true);
        const StreamRecord slow = nested.read(body, nested.line, false);
        expectSameReplay(fast, slow);
    }
}

// A chunk that reasons and answers at once reports the reasoning first; a callback on that report
// may make the parser read a longer payload, which reuses the reader's buffers. The answer's text
// must already be taken by then.
TEST(FastReading, AReadMadeByAReportBeforeTheAnswerLeavesTheAnswerAsItWas)
{
    const QByteArray both = R"(data: {"choices":[{"index":0,"delta":{"reasoning_content":"thinking","content":"kept answer"}}]})";
    const QByteArray longer = "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"" + QByteArray(4000, 'n') + "\"}}]}";
    QStringList finals;
    for (const bool fastReading : {true, false}) {
        SCOPED_TRACE(fastReading ? "fast" : "plain");
        QString last;
        bool nested = false;
        OpenAIStreamParser* reading = nullptr;
        OpenAIStreamParser parser(
            [&](LLMStreamActivity activity) {
                if (activity == LLMStreamActivity::Reasoning && !nested) {
                    nested = true;
                    reading->handleLine(longer);
                }
            },
            [&](const QString& text) { last = text; });
        reading = &parser;
        parser.setFastReading(fastReading);
        parser.handleLine(both);
        ASSERT_TRUE(nested);
        EXPECT_EQ(last.count(QLatin1StringView("kept answer")), 1) << last.left(40).toStdString();
        EXPECT_EQ(last.size(), 4000 + 11);
        finals.append(last);
    }
    EXPECT_EQ(finals.first(), finals.last());
}

TEST(FastReading, EdgePayloadsReadTheSameBothWays)
{
    const QByteArray deep = QByteArray(40, '[') + QByteArray(40, ']');
    const QByteArray shallow = QByteArray(20, '[') + QByteArray(20, ']');
    const QList<QPair<const char*, QByteArray>> values = {
        {"plain text", "\"hello\""},
        {"empty text", "\"\""},
        {"lone high surrogate", "\"\\ud83d\""},
        {"lone low surrogate inside", "\"a\\ude00b\""},
        {"surrogate pair", "\"\\ud83d\\ude00\""},
        {"unknown escape", "\"\\x\""},
        {"escaped nul", "\"a\\u0000b\""},
        {"an escaped byte-order mark first", "\"\\ufeffa\""},
        {"raw control character", "\"a\x01" "b\""},
        {"raw tab", "\"a\tb\""},
        {"invalid UTF-8", "\"\xff\""},
        {"truncated UTF-8", "\"\xc3\""},
        {"encoded surrogate", "\"\xed\xa0\x80\""},
        {"noncharacter", "\"\xef\xbf\xbf\""},
        {"byte-order mark first", "\"\xef\xbb\xbf" "a\""},
        {"byte-order mark after a letter", "\"a\xef\xbb\xbf\""},
        {"ASCII, then accents and a euro sign", "\"abc\xc3\xa9\xe2\x82\xac\""},
        {"nul", "nul"},
        {"tru", "tru"},
        {"true", "true"},
        {"null", "null"},
        {"1e400", "1e400"},
        {"1E2", "1E2"},
        {"5.0", "5.0"},
        {"5.5", "5.5"},
        {"-0", "-0"},
        {"-3", "-3"},
        {"007", "007"},
        {"1.", "1."},
        {".5", ".5"},
        {"-", "-"},
        {"fifteen digits", "123456789012345"},
        {"sixteen digits", "1234567890123456"},
        {"beyond 2^53", "9007199254740993"},
        {"a number as text", "\"5\""},
        {"object", "{\"a\":1}"},
        {"object with a duplicate key", "{\"a\":1,\"a\":2}"},
        {"array", "[1,\"x\",null]"},
        {"nesting 20 deep", shallow},
        {"nesting 40 deep", deep},
        {"unterminated", "\"open"},
        {"trailing comma", "[1,]"},
    };
    for (const Client& client : clients()) {
        SCOPED_TRACE(client.name);
        for (const QByteArray& event : {client.textEvent, client.countEvent, client.unreadEvent}) {
            for (const auto& [name, value] : values) {
                SCOPED_TRACE(std::string(name) + " in " + event.left(60).toStdString());
                const QByteArray body = streamOf(client, withValue(event, value));
                expectSameBothWays(client, {body});
                expectSameBothWays(client, everyByte(body));
            }
        }
    }
}

// A payload read by its likeness to the one before it (the same bytes but for the reply text, the
// token counts and values nobody reads) means what it would mean read in full, whatever those
// places hold.
TEST(FastReading, PayloadsLikeTheOneBeforeReadTheSameBothWays)
{
    const QList<QPair<const char*, QByteArray>> values = {
        {"another plain text", "\"other\""},
        {"empty text", "\"\""},
        {"a long plain text", "\"" + QByteArray(100, 'a') + "\""},
        {"escaped quote", "\"a\\\"b\""},
        {"escaped nul", "\"a\\u0000b\""},
        {"every short escape", "\"a\\\"b\\\\c\\/d\\be\\ff\\ng\\rh\\ti\""},
        {"escapes at both ends", "\"\\n" + QByteArray(20, 'a') + "\\\"\""},
        {"an escaped byte-order mark first", "\"\\ufeffa\""},
        {"an unknown escape", "\"a\\xb\""},
        {"a backslash before the end", "\"ab\\\""},
        {"escapes and accents", "\"\\n" + QByteArray(16, 'a') + "\xc3\xa9\\t\""},
        {"escapes and invalid UTF-8", "\"\\n" + QByteArray(16, 'a') + "\xc3\\t\""},
        {"raw control character", "\"a\x01" "b\""},
        {"invalid UTF-8", "\"abcdefgh\xff\""},
        {"accents", "\"abcdefgh\xc3\xa9\""},
        {"a number", "5"},
        {"null", "null"},
        {"an object", "{\"a\":\"b\"}"},
        {"text, then more", "\"a\",\"b\""},
        {"another count", "7"},
        {"zero", "0"},
        {"a leading zero", "007"},
        {"a negative count", "-3"},
        {"a fraction", "5.0"},
        {"an exponent", "1E2"},
        {"fifteen digits", "123456789012345"},
        {"sixteen digits", "1234567890123456"},
        {"a count, then more", "7,\"x\":1"},
    };
    for (const Client& client : clients()) {
        SCOPED_TRACE(client.name);
        for (const QByteArray& event : {client.textEvent, client.countEvent, client.unreadEvent}) {
            for (const QByteArray first : {"\"first\"", "5"}) {
                for (const auto& [name, value] : values) {
                    SCOPED_TRACE(std::string(name) + " after " + first.toStdString() + " in " + event.left(60).toStdString());
                    const QByteArray body = "data: " + withValue(event, first) + "\n\ndata: " + withValue(event, value)
                        + "\n\n" + client.finishing;
                    expectSameBothWays(client, {body});
                }
            }
        }
    }
}

// The shape remembered from one payload vouches for another only where the two differ by plain
// values in its holes, and then gives that payload's own values, not the remembered ones.
TEST(PayloadShape, MatchesOnlyPayloadsThatDifferInPlainValuesAndGivesTheirValues)
{
    const QByteArray remembered =
        R"({"id":"c1","choices":[{"index":0,"delta":{"content":"first"},"finish_reason":null}],"usage":{"prompt_tokens":12,"completion_tokens":3}})";
    const auto payload = [](const char* id, const char* content, const char* prompt, const char* completion) {
        return QByteArray(R"({"id":)") + id + R"(,"choices":[{"index":0,"delta":{"content":)" + content
            + R"(},"finish_reason":null}],"usage":{"prompt_tokens":)" + prompt + R"(,"completion_tokens":)" + completion
            + "}}";
    };
    struct Case {
        const char* name;
        QByteArray payload;
        bool matches;
        QByteArray replyText; // when it matches
        qint64 promptCount;
        qint64 completionCount;
    };
    const QList<Case> cases = {
        {"the same payload", remembered, true, "first", 12, 3},
        {"another reply text", payload(R"("c1")", R"("second")", "12", "3"), true, "second", 12, 3},
        {"an empty reply text", payload(R"("c1")", R"("")", "12", "3"), true, "", 12, 3},
        {"other texts nobody reads and counts", payload(R"("chatcmpl-9")", R"("first")", "4096", "0"), true, "first", 4096, 0},
        {"a text nobody reads that begins as the remembered one", payload(R"("c12")", R"("first")", "12", "3"), true,
         "first", 12, 3},
        {"a count nobody reads that begins as the remembered one",
         QByteArray(remembered).replace("\"index\":0", "\"index\":0.5"), false, {}, 0, 0},
        {"another count nobody reads", QByteArray(remembered).replace("\"index\":0", "\"index\":7"), true, "first", 12, 3},
        {"fifteen-digit counts", payload(R"("c1")", R"("x")", "123456789012345", "999999999999999"), true, "x",
         123456789012345, 999999999999999},
        {"a line feed escape", payload(R"("c1")", R"("a\nb")", "12", "3"), true, "a\nb", 12, 3},
        {"every short escape", payload(R"("c1")", R"("\"\\\/\b\f\n\r\t")", "12", "3"), true, "\"\\/\b\f\n\r\t", 12, 3},
        {"an escape in a text nobody reads", payload(R"("c\t1")", R"("first")", "12", "3"), true, "first", 12, 3},
        {"accents", payload(R"("c1")", "\"caf\xc3\xa9\"", "12", "3"), true, "caf\xc3\xa9", 12, 3},
        {"another key", QByteArray(remembered).replace("\"content\"", "\"contend\""), false, {}, 0, 0},
        {"an extra member", QByteArray(remembered).replace("\"finish_reason\":null", "\"finish_reason\":null,\"x\":1"),
         false, {}, 0, 0},
        {"a space added", QByteArray(remembered).replace("\"index\":0", "\"index\": 0"), false, {}, 0, 0},
        {"cut short", remembered.chopped(1), false, {}, 0, 0},
        {"a byte more", remembered + " ", false, {}, 0, 0},
        {"a unicode escape", payload(R"("c1")", R"("caf\u00e9")", "12", "3"), false, {}, 0, 0},
        {"an unknown escape", payload(R"("c1")", R"("a\xb")", "12", "3"), false, {}, 0, 0},
        {"a raw control character", payload(R"("c1")", "\"a\x01" "b\"", "12", "3"), false, {}, 0, 0},
        {"invalid UTF-8", payload(R"("c1")", "\"abc\xff\"", "12", "3"), false, {}, 0, 0},
        {"a number for the text", payload(R"("c1")", "5", "12", "3"), false, {}, 0, 0},
        {"a text for a count", payload(R"("c1")", R"("first")", R"("12")", "3"), false, {}, 0, 0},
        {"a leading zero", payload(R"("c1")", R"("first")", "012", "3"), false, {}, 0, 0},
        {"sixteen digits", payload(R"("c1")", R"("first")", "1234567890123456", "3"), false, {}, 0, 0},
        {"a negative count", payload(R"("c1")", R"("first")", "-12", "3"), false, {}, 0, 0},
        {"a fraction", payload(R"("c1")", R"("first")", "12.0", "3"), false, {}, 0, 0},
        {"an exponent", payload(R"("c1")", R"("first")", "1E2", "3"), false, {}, 0, 0},
    };

    OpenAIStreamParser::Chunk chunk;
    FastEventReader::Holes holes;
    ASSERT_EQ(FastEventReader::openAI(remembered, chunk, 0, &holes), FastRead::Read);
    ASSERT_TRUE(holes.usable);
    PayloadShape shape;
    shape.remember(remembered, holes);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.payload.toStdString());
        ShapeValues values;
        ASSERT_EQ(shape.matches(c.payload, values), c.matches);
        if (!c.matches)
            continue;
        EXPECT_EQ(values.replyText.toByteArray(), c.replyText);
        EXPECT_EQ(values.promptCount, std::optional<qint64>(c.promptCount));
        EXPECT_EQ(values.completionCount, std::optional<qint64>(c.completionCount));
    }
}

TEST(FastReading, PayloadsQtReadsDifferentlyReadTheSameBothWays)
{
    const QByteArray big = "\"" + QByteArray(9 * 1024 * 1024, 'a') + "\"";
    struct Case {
        const char* name;
        int client; // index into clients()
        QByteArray payload;
    };
    const QList<Case> cases = {
        {"a member twice: Qt keeps the last", 0, R"({"choices":[{"delta":{"content":"a","content":"b"}}]})"},
        {"choices twice", 0, R"({"choices":[],"choices":[{"delta":{"content":"b"}}]})"},
        {"an escaped member name", 0, R"({"choices":[{"delta":{"con\u0074ent":"b"}}]})"},
        {"garbage after the object", 0, R"({"choices":[{"delta":{"content":"b"}}]} x)"},
        {"a second object after the first", 0, R"({"choices":[]}{"choices":[{"delta":{"content":"b"}}]})"},
        {"a byte-order mark first", 0, "\xEF\xBB\xBF" R"({"choices":[{"delta":{"content":"b"}}]})"},
        {"an array", 0, R"([{"choices":[{"delta":{"content":"b"}}]}])"},
        {"a 9 MiB text", 0, R"({"choices":[{"delta":{"content":)" + big + "}}]}"},
        {"a finish reason that is not a text", 0, R"({"choices":[{"delta":{},"finish_reason":7}]})"},
        {"an empty finish reason", 0, R"({"choices":[{"delta":{},"finish_reason":""}]})"},
        {"tool pieces with odd indexes", 0,
         R"({"choices":[{"delta":{"tool_calls":[{"index":1.0,"id":"a","function":{"name":"f","arguments":"{"}},7,{"index":"2","function":{"arguments":"}"}}]}}]})"},
        {"reasoning details", 0, R"({"choices":[{"delta":{"reasoning_details":[{"type":"x"}],"reasoning":""}}]})"},
        {"type twice", 1, R"({"type":"message_stop","type":"ping"})"},
        {"an error event", 1, R"({"type":"error","error":{"type":"overloaded_error","message":"busy"}})"},
        {"a tool-use block", 1, R"({"type":"content_block_start","index":1,"content_block":{"type":"tool_use","id":"t","name":"calc"}})"},
        {"a tool-use block without an id", 1, R"({"type":"content_block_start","index":2,"content_block":{"type":"tool_use"}})"},
        {"a type that is not a text", 1, R"({"type":7,"delta":{"text":"x"},"index":0})"},
        {"a stop reason of null", 1, R"({"type":"message_delta","delta":{"stop_reason":null},"usage":{"output_tokens":1}})"},
        {"a function call", 2, R"({"candidates":[{"content":{"parts":[{"functionCall":{"name":"f","args":{"b":1,"a":[2]}}}]}}]})"},
        {"a part that is not an object", 2, R"({"candidates":[{"content":{"parts":[{"text":"a"},7]}}]})"},
        {"a candidate that is not an object", 2, R"({"candidates":[{"content":{"parts":[{"text":"a"}]}},7]})"},
        {"a thought given as text", 2, R"({"candidates":[{"content":{"parts":[{"text":"a","thought":"true"}]}}]})"},
        {"both signature spellings", 2, R"({"candidates":[{"content":{"parts":[{"text":"","thought_signature":"s","thoughtSignature":"t"}]}}]})"},
        {"a refused prompt", 2, R"({"promptFeedback":{"blockReason":"SAFETY"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Client& client = clients()[c.client];
        expectSameBothWays(client, {streamOf(client, c.payload)});
    }
}

// A byte-order mark written raw first in a text is dropped by Qt's reader, so a text the handler
// compares with a name ("content_block_delta", "max_tokens", "length") or tests for emptiness
// means the same read either way, alone, cut short or after others, whatever followed it.
TEST(FastReading, AByteOrderMarkFirstInANamedTextReadsTheSameBothWays)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray toolStart = R"({"type":"content_block_start","index":1,"content_block":{"type":"tool_use","id":"t","name":"calc"}})";
    const QByteArray toolPiece = R"({"type":"content_block_delta","index":1,"delta":{"partial_json":"{\"a\":"}})";
    struct Case {
        const char* name;
        int client; // index into clients()
        QList<QByteArray> payloads;
        bool finished = true; // followed by the client's finishing sign
    };
    const QList<Case> cases = {
        {"the event type, the event cut short", 1, {R"({"type":")" + bom + R"(content_block_delta","index":)"}, false},
        {"the event type, the event cut short after a text", 1,
         {R"({"type":"content_block_delta","index":0,"delta":{"text":"a"}})",
          R"({"type":")" + bom + R"(content_block_delta","index":)"}, false},
        {"the event type", 1, {R"({"type":")" + bom + R"(content_block_delta","index":0,"delta":{"text":"x"}})"}},
        {"the event type of a finishing event", 1, {R"({"type":")" + bom + R"(message_stop"})"}, false},
        {"the event type with an escape later", 1,
         {R"({"type":")" + bom + R"(content_block_delta","index":0,"delta":{"text":"a\nb"}})"}},
        {"a stop reason cutting a tool call", 1,
         {toolStart, toolPiece, R"({"type":"message_delta","delta":{"stop_reason":")" + bom + R"(max_tokens"}})"}, false},
        {"a block type", 1, {R"({"type":"content_block_start","index":1,"content_block":{"type":")" + bom + R"(tool_use","id":"t"}})",
                             toolPiece}},
        {"thinking that is a mark alone", 1, {R"({"type":"content_block_delta","index":0,"delta":{"thinking":")" + bom + R"("}})"}},
        {"a reply text that is a mark alone", 1, {R"({"type":"content_block_delta","index":0,"delta":{"text":")" + bom + R"("}})"}},
        {"a finish reason that is a mark alone", 0, {R"({"choices":[{"delta":{},"finish_reason":")" + bom + R"("}]})"}, false},
        {"a finish reason cutting the reply", 0,
         {R"({"choices":[{"delta":{"tool_calls":[{"index":0,"id":"a","function":{"name":"f","arguments":"{"}}]},"finish_reason":")"
          + bom + R"(length"}]})"}},
        {"reasoning that is a mark alone", 0, {R"({"choices":[{"delta":{"reasoning":")" + bom + R"("}}]})"}},
        {"content that is a mark alone", 0, {R"({"choices":[{"delta":{"content":")" + bom + R"("}}]})"}},
        {"a finish reason naming the cut", 2, {R"({"candidates":[{"content":{"parts":[{"text":"a"}]},"finishReason":")" + bom
                                                + R"(MAX_TOKENS"}]})"}},
        {"a part's text that is a mark alone", 2, {R"({"candidates":[{"content":{"parts":[{"text":")" + bom + R"("}]}}]})"}},
        {"a member name", 1, {"{\"" + bom + R"(type":"message_stop"})"}, false},
        {"a member name inside", 0, {R"({"choices":[{")" + bom + R"(finish_reason":"stop","delta":{}}]})"}, false},
        // After a payload of the same form, read by its likeness to it.
        {"content that is a mark alone, like the one before", 0,
         {R"({"choices":[{"delta":{"content":"a"}}]})", R"({"choices":[{"delta":{"content":")" + bom + R"("}}]})"}},
        {"a reply text with a mark and an escape, like the one before", 1,
         {R"({"type":"content_block_delta","index":0,"delta":{"text":"a"}})",
          R"({"type":"content_block_delta","index":0,"delta":{"text":")" + bom + R"(b\nc"}})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Client& client = clients()[c.client];
        QByteArray body;
        for (const QByteArray& payload : c.payloads)
            body += "data:" + payload + "\n\n";
        if (c.finished)
            body += client.finishing;
        else
            body.chop(2); // the last event's line ends the body, as a cut-short stream's does
        expectSameBothWays(client, {body});
        expectSameBothWays(client, everyByte(body));
    }
}

// Recorded events damaged one byte at a time, every way the JSON grammar cares about. One case
// per client: the three take minutes under the sanitizers, and apart they run side by side.
struct ClientIndex {
    int index;
};
std::ostream& operator<<(std::ostream& out, ClientIndex c) { return out << clients().at(c.index).name; }

class DamagedRecordedEvents : public testing::TestWithParam<ClientIndex> {};

TEST_P(DamagedRecordedEvents, ReadTheSameBothWays)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    const QByteArray replacements = QByteArray("\"\\{}[],:0-eu \x01\x80\xff", 16);
    const Client& client = clients().at(GetParam().index);
    // A few different events from each recorded stream.
    QList<QByteArray> events;
    for (const auto& [name, body] : client.recorded()) {
        const QList<QByteArray> payloads = payloadsOf(body);
        for (qsizetype i = 0; i < payloads.size(); i += qMax<qsizetype>(1, payloads.size() / 3)) {
            if (payloads[i] != "[DONE]" && payloads[i].size() < 600 && !events.contains(payloads[i]))
                events.append(payloads[i]);
        }
    }
    ASSERT_FALSE(events.isEmpty());
    for (const QByteArray& event : events) {
        for (qsizetype at = 0; at < event.size(); ++at) {
            QList<QByteArray> damaged = {QByteArray(event).remove(at, 1)};
            for (const char replacement : replacements)
                damaged.append(QByteArray(event).replace(at, 1, &replacement, 1));
            for (const QByteArray& payload : damaged) {
                SCOPED_TRACE(payload.toStdString());
                expectSameBothWays(client, {streamOf(client, payload)});
            }
        }
    }
}

// Named "FastReading/..." so the runs in the other kernels pick it up with the rest.
INSTANTIATE_TEST_SUITE_P(FastReading, DamagedRecordedEvents,
                         testing::Values(ClientIndex{0}, ClientIndex{1}, ClientIndex{2}));

// The reader's on-demand front end runs in the kernel simdjson chose for this CPU (whose stage one
// already runs there), not in the portable one the build's baseline target would give (optimised
// x86-64 builds; others have only that one). ctest runs the tests above once more in the portable
// and Westmere kernels (SIMDJSON_FORCE_IMPLEMENTATION).
TEST(FastReading, RunsInTheKernelSimdjsonChoseForThisCpu)
{
#ifdef QUORSPAN_FAST_EVENT_X86_KERNELS
    EXPECT_EQ(FastEventReader::kernelName(), simdjson::get_active_implementation()->name());
#else
    EXPECT_STREQ(FastEventReader::kernelName(), simdjson::builtin_implementation()->name().c_str());
#endif
}
