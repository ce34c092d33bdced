#pragma once

#include "WireTestFixture.h"

#include "chat/providers/SseLineReader.h"

#include <QJsonDocument>
#include <QRegularExpression>

// Replaying recorded or hand-written streams through the Anthropic and Gemini stream parsers, and
// a local-server fixture for clients whose key travels in a header of their own.

// The body fed to a fresh `Parser` in the given pieces, line by line as the streamed call reads
// it, without a network in between.
template <typename Parser>
StreamRecord replayPieces(const QList<QByteArray>& pieces)
{
    StreamRecord record;
    Parser parser(record.activityHandler(), record.textHandler());
    SseLineReader reader;
    bool open = true;
    try {
        for (qsizetype i = 0; open && i <= pieces.size(); ++i) {
            if (i < pieces.size())
                reader.feed(pieces[i]);
            else
                reader.finish();
            while (open) {
                const std::optional<QByteArray> line = reader.takeLine();
                if (!line)
                    break;
                open = parser.handleLine(*line);
            }
            if (reader.overflowed())
                throw LLMError::decoding(WireClient::bufferLimitReason());
        }
        record.response = parser.finish();
    } catch (const LLMError& error) {
        record.error = error;
    }
    return record;
}

template <typename Parser>
StreamRecord replayWhole(const QByteArray& body)
{
    return replayPieces<Parser>({body});
}

template <typename Parser>
StreamRecord replayEveryByte(const QByteArray& body)
{
    QList<QByteArray> pieces;
    pieces.reserve(body.size());
    for (char c : body)
        pieces.append(QByteArray(1, c));
    return replayPieces<Parser>(pieces);
}

// A call id the client made up because the provider sent none.
inline bool isFreshCallID(const QString& id)
{
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return uuid.match(id).hasMatch();
}

// The calls with every made-up id written as "<uuid>", so two readings of one stream compare.
inline QList<LLMToolCall> withFreshIDsMarked(QList<LLMToolCall> calls)
{
    for (LLMToolCall& call : calls) {
        if (isFreshCallID(call.id))
            call.id = QStringLiteral("<uuid>");
    }
    return calls;
}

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

inline QJsonObject jsonObject(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return document.object();
}

inline LLMMessage historyMessage(const QString& role, std::optional<QString> content)
{
    LLMMessage message;
    message.role = role;
    message.content = std::move(content);
    return message;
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
