#pragma once

// Saved conversations written to a folder as the store writes them, for the benchmarks that start
// or open the history over many of them.

#include "chat/ChatMessage.h"
#include "chat/SavedConversation.h"
#include "engine/ConversationStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace SavedChatFiles {

// The n-th of a run of saved conversations: four turns, each `repeats` sentences long.
inline SavedConversation conversation(int n, int repeats = 6)
{
    SavedConversation c;
    c.title = QStringLiteral("Conversation %1").arg(n);
    c.date = QDateTime::fromSecsSinceEpoch(1700000000 + n * 600, Qt::UTC);
    c.modelID = n % 2 ? QStringLiteral("claude-sonnet-4-5") : QStringLiteral("gpt-4o");
    for (int t = 0; t < 4; ++t) {
        ChatMessage message;
        message.role = t % 2 ? ChatRole::Assistant : ChatRole::User;
        message.text = QStringLiteral("A message of a typical length that says something about turn %1. ").arg(t).repeated(repeats);
        c.transcript.append(message);
    }
    return c;
}

// Writes `c` into `folder` under the store's file name; answers the bytes written.
inline qint64 write(const QString& folder, const SavedConversation& c)
{
    QFile file(QDir(folder).filePath(ConversationStore::fileName(c.id)));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    return file.write(QJsonDocument(c.toJson()).toJson(QJsonDocument::Compact));
}

} // namespace SavedChatFiles
