#pragma once

#include "chat/ChatMessage.h"
#include "chat/LLMMessage.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One conversation as saved: the transcript, the model history and the sidebar state. This is
// also the record of a conversation file, one JSON document per conversation.
struct SavedConversation {
    QUuid id = QUuid::createUuid(); // the store names the file by it
    QString title;
    QDateTime date = Clock::shared()->now(); // when it was last saved
    QList<ChatMessage> transcript;
    QList<LLMMessage> history;
    std::optional<QString> providerID;
    std::optional<QString> modelID;
    bool isPinned = false;
    std::optional<QDateTime> pinnedAt;
    bool isArchived = false;

    // Writes every field; "providerID", "modelID" and "pinnedAt" only when present.
    QJsonObject toJson() const;
    // Tolerant of older files: only "title" is required, and a missing or null key takes its
    // default (a fresh id, the time of reading, empty lists, not pinned, not archived). A key
    // present with the wrong type, or any unreadable message inside, makes the whole record
    // unreadable: nullopt, with the reason when asked.
    static std::optional<SavedConversation> fromJson(const QJsonValue& json, QString* error = nullptr);

    friend bool operator==(const SavedConversation&, const SavedConversation&) = default;
};
