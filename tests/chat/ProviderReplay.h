#pragma once

#include "StreamReplay.h"
#include "WireTestFixture.h"

// Replaying recorded or hand-written streams through the Anthropic and Gemini stream parsers, and
// a local-server fixture for clients whose key travels in a header of their own.

// Two readings of one stream showed the caller the same things.
inline void expectSameReplay(const StreamRecord& actual, const StreamRecord& expected)
{
    EXPECT_EQ(actual.activities, expected.activities);
    EXPECT_EQ(actual.texts, expected.texts);
    EXPECT_EQ(actual.failure(), expected.failure());
    EXPECT_EQ(actual.error ? actual.error->statusCode() : 0, expected.error ? expected.error->statusCode() : 0);
    ASSERT_EQ(actual.response.has_value(), expected.response.has_value());
    if (!actual.response)
        return;
    EXPECT_EQ(actual.response->content, expected.response->content);
    EXPECT_EQ(withFreshIDsMarked(actual.response->toolCalls), withFreshIDsMarked(expected.response->toolCalls));
    EXPECT_EQ(actual.response->usage, expected.response->usage);
    EXPECT_EQ(actual.response->thoughtSignature, expected.response->thoughtSignature);
    EXPECT_EQ(actual.response->errorType, expected.response->errorType);
}

// Each stream read whole and split at every byte shows the caller the same things.
template <typename Parser>
void expectEverySplitReadsLikeTheWhole(const QList<QPair<QString, QByteArray>>& streams)
{
    for (const auto& [name, body] : streams) {
        SCOPED_TRACE(name.toStdString());
        const StreamRecord whole = replayWhole<Parser>(body);
        ASSERT_TRUE(whole.response.has_value());
        expectSameReplay(replayEveryByte<Parser>(body), whole);
    }
}

// The same for the recorded streams as sent with each event separator, `count` of them each time.
template <typename Parser>
void expectEverySplitReadsLikeTheWhole(const QList<QByteArray>& separators,
                                       QList<QPair<QString, QByteArray>> (*streamsWith)(const QByteArray&),
                                       qsizetype count)
{
    for (const QByteArray& separator : separators) {
        SCOPED_TRACE(QByteArray(separator).replace('\r', 'R').replace('\n', 'N').toStdString());
        const auto streams = streamsWith(separator);
        ASSERT_EQ(streams.size(), count);
        expectEverySplitReadsLikeTheWhole<Parser>(streams);
    }
}

// What a hand-written stream read whole shows the caller: no failure, these callbacks and this
// response.
struct ExpectedReplay {
    QList<LLMStreamActivity> activities;
    QStringList texts;
    std::optional<QString> content;
    QList<LLMToolCall> calls; // "<uuid>": an id the client made up
    std::optional<TokenUsage> usage;
    std::optional<QString> signature;
    std::optional<LLMResponseErrorType> errorType;
};

inline void expectReplayed(const StreamRecord& record, const ExpectedReplay& expected)
{
    ASSERT_FALSE(record.error.has_value()) << record.error->payload().toStdString();
    ASSERT_TRUE(record.response.has_value());
    EXPECT_EQ(record.activities, expected.activities);
    EXPECT_EQ(record.texts, expected.texts);
    EXPECT_EQ(record.response->content, expected.content);
    EXPECT_EQ(withFreshIDsMarked(record.response->toolCalls), expected.calls);
    EXPECT_EQ(record.response->usage, expected.usage);
    EXPECT_EQ(record.response->thoughtSignature, expected.signature);
    EXPECT_EQ(record.response->errorType, expected.errorType);
}

// A long reply checked by how it starts and its length; an empty start means no content.
inline void expectContent(const LLMResponse& response, const QString& start, qsizetype length)
{
    if (start.isEmpty()) {
        EXPECT_FALSE(response.content.has_value());
        return;
    }
    ASSERT_TRUE(response.content.has_value());
    EXPECT_TRUE(response.content->startsWith(start)) << response.content->toStdString();
    EXPECT_EQ(response.content->size(), length);
}

// The event separators servers use: the body's line ends follow the separator.
inline QList<QByteArray> eventSeparators() { return {"\n\n", "\r\n\r\n"}; }

// Every recorded Messages stream, as the bytes a server sends with the given event separator.
inline QList<QPair<QString, QByteArray>> anthropicRecordedStreams(const QByteArray& separator)
{
    QList<QPair<QString, QByteArray>> streams;
    const QStringList raw = WireFixtures::files(QStringLiteral("anthropic-sdk-recorded/streaming"), {"*.txt"})
        + WireFixtures::files(QStringLiteral("anthropic-sdk-recorded/fable-fallback-synthetic"), {"*.sse"});
    for (const QString& path : raw) {
        QByteArray body = WireFixtures::raw(path);
        if (separator == "\r\n\r\n")
            body.replace("\n", "\r\n");
        streams.append({path, body});
    }
    for (const QString& path : WireFixtures::files(QStringLiteral("ai-sdk-recorded/anthropic"), {"*.chunks.txt"}))
        streams.append({path, WireFixtures::anthropicSse(path, separator)});
    return streams;
}

// Every recorded Gemini stream of a successful reply, as the bytes a server sends with the given
// event separator. The SDK recordings name one stream per interaction ("<file> #<n>").
inline QList<QPair<QString, QByteArray>> geminiRecordedStreams(const QByteArray& separator)
{
    QList<QPair<QString, QByteArray>> streams;
    for (const QString& path : WireFixtures::files(QStringLiteral("ai-sdk-recorded/google"), {"*.chunks.txt"}))
        streams.append({path, WireFixtures::geminiSse(path, separator)});
    for (const QString& path : WireFixtures::files(QStringLiteral("gemini-sdk-recorded"), {"*.json"})) {
        const QList<WireFixtures::GeminiInteraction> interactions = WireFixtures::geminiReplay(path);
        for (qsizetype i = 0; i < interactions.size(); ++i) {
            if (interactions[i].status == 200)
                streams.append({path + " #" + QString::number(i), WireFixtures::geminiReplaySse(interactions[i], separator)});
        }
    }
    return streams;
}

// The local server and keyring of WireTest, for a client that sends its key in `keyHeader`: the
// key must appear there, exactly, and nowhere else in any request.
class KeyHeaderWireTest : public WireTest {
protected:
    explicit KeyHeaderWireTest(QByteArray keyHeader) : m_keyHeader(std::move(keyHeader)) {}

    void TearDown() override
    {
        for (const FakeProviderServer::Request& request : server.requests()) {
            EXPECT_EQ(request.header(m_keyHeader), QByteArray(key)) << request.path.toStdString();
            EXPECT_TRUE(request.header("Authorization").isEmpty());
            for (const auto& [name, value] : request.headers) {
                if (name.compare(m_keyHeader, Qt::CaseInsensitive) != 0) {
                    EXPECT_FALSE(value.contains(key)) << name.toStdString();
                }
            }
            EXPECT_FALSE(request.body.contains(key));
            EXPECT_FALSE(request.path.contains(key));
        }
        // The base checks would take the key header for a leak; they have been made above.
        server.clearRequests();
        WireTest::TearDown();
    }

    // Each stream sent by the local server in a handful of chunkings shows the caller what the
    // parser shows when fed the body whole, after the one "connected".
    template <typename Parser>
    void expectSameOverHttp(LLMProvider& client, const QList<QPair<QString, QByteArray>>& streams)
    {
        for (const auto& [name, body] : streams) {
            StreamRecord expected = replayWhole<Parser>(body);
            expected.activities.prepend(LLMStreamActivity::Connected);
            for (int chunkSize : {0, 1, 7, 4096}) {
                // Byte-sized chunks cost a write each; the smaller streams show the same for less.
                if (chunkSize == 1 && body.size() > 3000)
                    continue;
                SCOPED_TRACE(name.toStdString() + " chunk " + std::to_string(chunkSize));
                server.enqueue(FakeProviderServer::Reply::sse(body, chunkSize));
                expectSameReplay(streamWith(client), expected);
            }
        }
    }

private:
    QByteArray m_keyHeader;
};
