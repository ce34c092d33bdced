/*
 * Replays Gemini event-stream bodies through the parser and checks what comes out: the activities,
 * the running texts and the final response. Small helpers wrap JSON payloads into event lines, so
 * a case states only its payloads and the outcome it expects. One test builds a body whose text
 * and arguments go one byte past the buffer limit. The last two tests need recorded streams and
 * are skipped when those are absent: the first compares split input with whole input, the second
 * pins exact values for chosen streams.
 */
#include "ProviderReplay.h"

#include "chat/providers/GeminiStreamParser.h"

namespace {
using A = LLMStreamActivity;
using E = LLMResponseErrorType;

StreamRecord replayGemini(const QByteArray& body) { return replayWhole<GeminiStreamParser>(body); }

// Each payload becomes one "data: " line followed by a blank line, which ends the event. A payload
// must hold no line break, or its rest would no longer stand on a data line. An empty list gives
// an empty body.
QByteArray geminiEvents(const QList<QByteArray>& payloads)
{
    QByteArray body;
    for (const QByteArray& payload : payloads)
        body += "data: " + payload + "\n\n";
    return body;
}

// One event whose first candidate carries the given parts.
QByteArray parts(const QByteArray& list, const QByteArray& candidateExtra = {})
{
    // The "]}" closes parts and content before candidateExtra is added, so the extra text lands in
    // the candidate itself, beside content. It must begin with a comma, as
    // ,"finishReason":"MAX_TOKENS" does; the empty default leaves valid JSON.
    return R"({"candidates":[{"content":{"role":"model","parts":[)" + list + "]}" + candidateExtra + "}]}";
}

QByteArray usage(int prompt, int candidates)
{
    // The event has no candidates, so it brings counts without any text or call. usage(9, 4) is
    // expected back as TokenUsage{9, 4}, prompt first.
    return R"({"usageMetadata":{"promptTokenCount":)" + QByteArray::number(prompt) + R"(,"candidatesTokenCount":)"
        + QByteArray::number(candidates) + "}}";
}
}

TEST(GeminiStreamParser, EventsBecomeCallbacksAndOneResponse)
{
    struct Case {
        const char* name;
        QByteArray body;
        QList<A> activities;
        // The whole text so far at each report, not the piece just added: "Hel" and then "lo" give
        // "Hel", "Hello".
        QStringList texts;
        // Has no value when no text came, as in the rows that hold only calls.
        std::optional<QString> content;
        QList<LLMToolCall> calls; // "<uuid>": an id the client made up
        std::optional<TokenUsage> usage;
        std::optional<QString> signature;
        // The default lets rows that expect no error leave it out.
        std::optional<E> errorType = std::nullopt;
    };
    // Several rows turn on small differences. In the usage row the counts go 3/1, then 9/4; the
    // next event lacks one count and the last has 1.5, so 9/4 stays. A signature part with an
    // empty text reports "Hi" a second time, while one with no text key reports nothing, so "a"
    // appears once. There "snake" holds until the next part, whose "camel" beats its own
    // "snake-2". A list with one item of the wrong type gives nothing, not even its good item, and
    // arguments that are a list become "{}".
    const QList<Case> cases = {
        {"empty body", "", {}, {}, std::nullopt, {}, std::nullopt, std::nullopt},
        {"two text parts in one event report twice",
         geminiEvents({parts(R"({"text":"Hel"},{"text":"lo"})")}), {}, {"Hel", "Hello"}, "Hello", {}, std::nullopt,
         std::nullopt},
        {"thoughts are reported when they have text, never kept",
         geminiEvents({parts(R"({"text":"","thought":true},{"text":"pondering","thought":true,"thoughtSignature":"dropped"})"),
                 parts(R"({"text":"Answer"})")}),
         {A::Reasoning}, {"Answer"}, "Answer", {}, std::nullopt, std::nullopt},
        {"a final part with only a signature reports the text again and signs the reply",
         geminiEvents({parts(R"({"text":"Hi"})"), parts(R"({"text":"","thoughtSignature":"sig-1"})")}), {}, {"Hi", "Hi"}, "Hi",
         {}, std::nullopt, "sig-1"},
        {"the camel-case signature wins; a later one replaces an earlier",
         geminiEvents({parts(R"({"text":"a","thought_signature":"snake"})"),
                 parts(R"({"thoughtSignature":"camel","thought_signature":"snake-2"})")}),
         {}, {"a"}, "a", {}, std::nullopt, "camel"},
        {"whole calls in arrival order, each with its part's signature",
         geminiEvents({parts(R"({"functionCall":{"name":"weather","args":{"city":"Oslo"},"id":"c1"},"thoughtSignature":"s1"})"),
                 parts(R"({"functionCall":{"name":"now"}},{"functionCall":{"name":"list","args":[1]}})")}),
         {A::ToolCall, A::ToolCall, A::ToolCall}, {}, std::nullopt,
         {{"c1", "weather", R"({"city":"Oslo"})", QStringLiteral("s1")}, {"<uuid>", "now", "{}", std::nullopt},
          {"<uuid>", "list", "{}", std::nullopt}},
         std::nullopt, std::nullopt},
        {"a call part's signature is not the reply's",
         geminiEvents({parts(R"({"functionCall":{"name":"f"},"thoughtSignature":"on-call"})")}), {A::ToolCall}, {},
         std::nullopt, {{"<uuid>", "f", "{}", QStringLiteral("on-call")}}, std::nullopt, std::nullopt},
        {"calls without a text name are not calls",
         geminiEvents({parts(R"({"functionCall":{}},{"functionCall":{"name":7}},{"functionCall":"f"})")}), {}, {}, std::nullopt,
         {}, std::nullopt, std::nullopt},
        {"usage from the last event with both counts",
         geminiEvents({usage(3, 1), parts(R"({"text":"x"})"), usage(9, 4), R"({"usageMetadata":{"promptTokenCount":12}})",
                 R"({"usageMetadata":{"promptTokenCount":12,"candidatesTokenCount":1.5}})"}),
         {}, {"x"}, "x", {}, TokenUsage{9, 4}, std::nullopt},
        {"MAX_TOKENS marks the reply as cut; the word in lower case does not",
         geminiEvents({parts(R"({"text":"cut"})", R"(,"finishReason":"max_tokens")"),
                 parts(R"({"text":" off"})", R"(,"finishReason":"MAX_TOKENS")")}),
         {}, {"cut", "cut off"}, "cut off", {}, std::nullopt, std::nullopt, E::OutputLimitReached},
        {"only the first candidate is read; candidates or parts of another shape give nothing",
         geminiEvents({R"({"candidates":[{"content":{"parts":[{"text":"first"}]}},{"content":{"parts":[{"text":"second"}]}}]})",
                 R"({"candidates":[{"content":{"parts":[{"text":"mixed"},"x"]}}]})",
                 R"({"candidates":[{"content":{"parts":[{"text":"mixed"}]}},"x"]})",
                 R"({"candidates":{"content":{"parts":[{"text":"object"}]}}})", R"({"candidates":[]})"}),
         {}, {"first"}, "first", {}, std::nullopt, std::nullopt},
        {"[DONE] ends the stream; other lines are skipped",
         "event: x\n: comment\ndata: not json\ndata: [1]\ndata:" + parts(R"({"text":"a"})") + "\ndata: [DONE]\ndata: "
             + parts(R"({"text":"b"})") + "\n",
         {}, {"a"}, "a", {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fatal failure inside the helper only returns from the helper, so the macro is needed
        // to end the test at the first bad row, which the trace above names.
        ASSERT_NO_FATAL_FAILURE(expectReplayed(
            replayGemini(c.body), {c.activities, c.texts, c.content, c.calls, c.usage, c.signature, c.errorType}));
    }
}

TEST(GeminiStreamParser, BufferGuardCountsTextAndArgumentsTogether)
{
    // Text and written-back arguments must add up to the limit plus one, while each alone stays
    // below it; only a shared count can then fail. The run of b takes what the text leaves over,
    // so the limit has to stay well above 6 MiB for this sum to hold.
    const QByteArray text(6 * 1024 * 1024, 'a');
    // Written back compactly as {"v":"bbb..."}: eight bytes around the run of b.
    const QByteArray argumentRun(WireClient::streamBufferLimit + 1 - text.size() - 8, 'b');
    const QByteArray crossing = geminiEvents({parts(R"({"text":")" + text + R"("})"),
                                        parts(R"({"functionCall":{"name":"f","args":{"v":")" + argumentRun + R"("}}})")});
    // The body stops right after the call's event, so a response arrives although the total is
    // already over the limit.
    const StreamRecord ended = replayGemini(crossing);
    ASSERT_TRUE(ended.response.has_value());
    EXPECT_FALSE(ended.response->errorType.has_value()); // whole calls need no size check

    // One more line after the call is enough to fail the stream. The single ToolCall shows that
    // the call was reported before the failure.
    const StreamRecord failed = replayGemini(crossing + "data: [DONE]\n");
    EXPECT_EQ(failed.failure(), WireClient::bufferLimitReason());
    EXPECT_EQ(failed.count(A::ToolCall), 1);
}

// ---- recorded streams

TEST(GeminiStreamParser, RecordedStreamsReadTheSameWholeAndSplitAtEveryByte)
{
    // GTEST_SKIP returns from the function it stands in, so this check belongs in the test body,
    // ahead of any use of the recordings.
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    // The SDK also splits geminiEvents on "\r\r"; a lone carriage return ends a line here too.
    const QList<QByteArray> separators = eventSeparators() + QList<QByteArray>{"\r\r"};
    // The stream function is passed uncalled because it takes the separator as its argument, as
    // the call with "\n\n" in the next test shows.
    expectEverySplitReadsLikeTheWhole<GeminiStreamParser>(separators, geminiRecordedStreams, 21);
}

TEST(GeminiStreamParser, RecordedStreamsGiveWhatTheProviderSent)
{
    if (!WireFixtures::available())
        GTEST_SKIP() << "recorded streams not present";
    struct Expected {
        // Has to equal the stream's full name. Names under sdk also carry a suffix: two rows use
        // the same recording, with " #0" and " #2".
        QString stream;
        QString contentStart; // empty: no content
        // Makes up for comparing only the start: "The result is 2." is complete at 16, while
        // "There are **3**" opens a content of 55 in one row and 79 in another.
        qsizetype contentLength;
        QList<LLMToolCall> calls; // signatures by their first characters
        TokenUsage usage;
        QString signatureStart;   // empty: no reply signature
        // Counts repeated reports too. A stream without content can still have one, as the weather
        // row does.
        qsizetype textReports;
        qsizetype reasoning;
    };
    const QString ai = QStringLiteral("ai-sdk-recorded/google/");
    const QString sdk = QStringLiteral("gemini-sdk-recorded/");
    const QString afc = sdk + "AFC_Streaming_Tests_chat_stream_AFC_enabled_AFC_max_calls_exceeded_Google_AI_can_continue_after_max_calls_exceeded.json";
    const QList<Expected> table = {
        // The last event's only part is an empty text carrying the turn's signature.
        {ai + "google-text.chunks.txt", "There are **3**", 55, {}, {9, 23}, "EqsFCqgFAb4+", 3, 0},
        {ai + "google-reasoning.chunks.txt", "There are **3**", 79, {}, {9, 29}, "Eo0HCooHAb4+", 3, 0},
        {ai + "google-tool-call.chunks.txt", "", 0,
         {{"<uuid>", "weather", R"({"location":"San Francisco"})", QStringLiteral("EqUCCqICAb4+")}}, {29, 15}, "", 1, 0},
        // A thought, then calls whose arguments the API streams in further parts: each named
        // part is one call; the nameless argument parts are not calls.
        {ai + "google-stream-no-args-tool-call.chunks.txt", "", 0,
         {{"<uuid>", "read_theme", "{}", QStringLiteral("AY89a18a8/Lo")}, {"<uuid>", "read_screen", "{}", std::nullopt},
          {"<uuid>", "read_screen", "{}", std::nullopt}, {"<uuid>", "read_screen", "{}", std::nullopt}},
         {249, 58}, "", 1, 1},
        {afc + " #0", "", 0, {{"<uuid>", "customDivide", R"({"denominator":2,"numerator":10})", QStringLiteral("CiQBVKhc7gVN")}},
         {81, 20}, "", 0, 0},
        // A signature on a text part signs the reply.
        {afc + " #2", "The result is 2.", 16, {}, {435, 6}, "CiQBVKhc7mVR", 1, 0},
        {sdk + "Chats_Tests_sendMessage_Google_AI_with_text_stream.json #0", "The sky is blue due to", 1879, {}, {6, 377},
         "", 11, 0},
    };
    const auto streams = geminiRecordedStreams("\n\n");
    for (const Expected& e : table) {
        SCOPED_TRACE(e.stream.toStdString());
        const auto found = std::find_if(streams.begin(), streams.end(), [&](const auto& s) { return s.first == e.stream; });
        // Must be fatal, since found is dereferenced next. A renamed recording therefore fails
        // here instead of being passed over.
        ASSERT_NE(found, streams.end());
        const StreamRecord record = replayGemini(found->second);
        ASSERT_TRUE(record.response.has_value());
        expectContent(*record.response, e.contentStart, e.contentLength);
        // Ids made up by the client differ from run to run, so they have to be replaced by
        // "<uuid>" before the lists can be compared.
        QList<LLMToolCall> calls = withFreshIDsMarked(record.response->toolCalls);
        for (LLMToolCall& call : calls) {
            // A missing signature stays missing and so still differs from an empty one. A present
            // one is cut to 12 characters, so the table has to give exactly its first 12.
            if (call.thoughtSignature)
                call.thoughtSignature = call.thoughtSignature->left(12);
        }
        EXPECT_EQ(calls, e.calls);
        EXPECT_EQ(record.response->usage, e.usage);
        EXPECT_EQ(record.response->thoughtSignature.value_or(QString()).left(12), e.signatureStart);
        // The comparison above turns an absent signature into an empty string, so a present but
        // empty one would pass it; this check tells them apart.
        EXPECT_EQ(record.response->thoughtSignature.has_value(), !e.signatureStart.isEmpty());
        EXPECT_EQ(record.texts.size(), e.textReports);
        EXPECT_EQ(record.count(A::Reasoning), e.reasoning);
        EXPECT_EQ(record.count(A::ToolCall), e.calls.size());
        EXPECT_FALSE(record.response->errorType.has_value());
    }
}
