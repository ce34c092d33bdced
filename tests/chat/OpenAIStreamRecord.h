#pragma once

#include "chat/LLMError.h"
#include "chat/LLMProvider.h"
#include "chat/LLMResponse.h"
#include "chat/LLMStreamActivity.h"
#include "chat/providers/OpenAIStreamParser.h"
#include "chat/providers/SseLineReader.h"
#include "chat/providers/TransportError.h"
#include "chat/providers/WireClient.h"

#include "WireFixtures.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

// What one streamed reply showed its caller: every callback, in order, and the response or the
// failure it ended with.
struct StreamRecord {
    QList<LLMStreamActivity> activities;
    QStringList texts;
    std::optional<LLMResponse> response;
    std::optional<LLMError> error;
    std::optional<TransportError> transportError;

    // The LLMError's payload (body excerpt or reason), when the call failed with one.
    std::optional<QString> failure() const { return error ? std::optional<QString>(error->payload()) : std::nullopt; }

    LLMProvider::ActivityHandler activityHandler()
    {
        return [this](LLMStreamActivity activity) { activities.append(activity); };
    }
    LLMProvider::TextHandler textHandler()
    {
        return [this](const QString& text) { texts.append(text); };
    }
    qsizetype count(LLMStreamActivity activity) const { return activities.count(activity); }
};

// The body fed to a fresh stream parser in the given pieces, line by line as the streamed call
// reads it, without a network in between. Any client's parser taking the two callbacks fits.
template <typename Parser = OpenAIStreamParser>
StreamRecord parsePieces(const QList<QByteArray>& pieces)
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

template <typename Parser = OpenAIStreamParser>
StreamRecord parseWhole(const QByteArray& body)
{
    return parsePieces<Parser>({body});
}

template <typename Parser = OpenAIStreamParser>
StreamRecord parseEveryByte(const QByteArray& body)
{
    QList<QByteArray> pieces;
    pieces.reserve(body.size());
    for (char c : body)
        pieces.append(QByteArray(1, c));
    return parsePieces<Parser>(pieces);
}

// The OpenAI-compatible recorded streams as the bytes a server sends, by fixture path.
inline QList<QPair<QString, QByteArray>> openAIRecordedStreams()
{
    QList<QPair<QString, QByteArray>> streams;
    for (const QString& path : WireFixtures::files(QStringLiteral("openai-python-recorded"), {QStringLiteral("*.bin")}))
        streams.append({path, WireFixtures::raw(path)});
    const QString chat = QStringLiteral("ai-sdk-recorded/openai-chat");
    for (const QString& path : WireFixtures::files(chat, {QStringLiteral("*.chunks.txt")}))
        streams.append({path, WireFixtures::openAISse(path)});
    for (const QString& path : WireFixtures::files(chat, {QStringLiteral("*.sse")}))
        streams.append({path, WireFixtures::raw(path)});
    return streams;
}

inline void expectSameStream(const StreamRecord& actual, const StreamRecord& expected)
{
    EXPECT_EQ(actual.activities, expected.activities);
    EXPECT_EQ(actual.texts, expected.texts);
    EXPECT_EQ(actual.failure(), expected.failure());
    ASSERT_EQ(actual.response.has_value(), expected.response.has_value());
    if (!actual.response)
        return;
    EXPECT_EQ(actual.response->content, expected.response->content);
    EXPECT_EQ(actual.response->toolCalls, expected.response->toolCalls);
    EXPECT_EQ(actual.response->usage, expected.response->usage);
    EXPECT_EQ(actual.response->errorType, expected.response->errorType);
}
