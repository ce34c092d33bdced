/*
 * Ties the generic stream replay to OpenAIStreamParser and supplies recorded bodies to feed it. A
 * test parses a body whole or split at every byte and can hand both records to the comparison,
 * which looks at callbacks first and the response after.
 */
#pragma once

#include "StreamReplay.h"

#include "chat/providers/OpenAIStreamParser.h"

#include "WireFixtures.h"

#include <QPair>
#include <gtest/gtest.h>

// The OpenAI-compatible parser, the one most wire tests read with.
inline StreamRecord parseWhole(const QByteArray& body) { return replayWhole<OpenAIStreamParser>(body); }
inline StreamRecord parseEveryByte(const QByteArray& body) { return replayEveryByte<OpenAIStreamParser>(body); }

// The OpenAI-compatible recorded streams as the bytes a server sends, by fixture path.
inline QList<QPair<QString, QByteArray>> openAIRecordedStreams()
{
    QList<QPair<QString, QByteArray>> streams;
    // These files and the .sse ones are already wire bytes; only the .chunks.txt recordings need
    // converting.
    for (const QString& path : WireFixtures::files(QStringLiteral("openai-python-recorded"), {QStringLiteral("*.bin")}))
        streams.append({path, WireFixtures::raw(path)});
    const QString chat = QStringLiteral("ai-sdk-recorded/openai-chat");
    for (const QString& path : WireFixtures::files(chat, {QStringLiteral("*.chunks.txt")}))
        streams.append({path, WireFixtures::openAISse(path)});
    for (const QString& path : WireFixtures::files(chat, {QStringLiteral("*.sse")}))
        streams.append({path, WireFixtures::raw(path)});
    return streams;
}

// Returns void so that ASSERT can be used.
inline void expectSameStream(const StreamRecord& actual, const StreamRecord& expected)
{
    EXPECT_EQ(actual.activities, expected.activities);
    EXPECT_EQ(actual.texts, expected.texts);
    EXPECT_EQ(actual.failure(), expected.failure());
    // Both sides must agree before either response is read. If neither has one, equal callbacks
    // and failure reasons are enough to count as the same.
    ASSERT_EQ(actual.response.has_value(), expected.response.has_value());
    if (!actual.response)
        return;
    EXPECT_EQ(actual.response->content, expected.response->content);
    EXPECT_EQ(actual.response->toolCalls, expected.response->toolCalls);
    EXPECT_EQ(actual.response->usage, expected.response->usage);
    EXPECT_EQ(actual.response->errorType, expected.response->errorType);
}
