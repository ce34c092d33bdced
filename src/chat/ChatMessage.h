#pragma once

#include "chat/Attachment.h"
#include "chat/ChatRole.h"
#include "chat/ResponseFeedback.h"
#include "chat/ToolEvent.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One message of the transcript, as the user sees it.
struct ChatMessage {
    QUuid id = QUuid::createUuid();
    ChatRole role = ChatRole::User;
    QString text; // a reply grows here while it streams
    QList<ToolEvent> toolEvents;
    QList<Attachment> attachments;
    QDateTime date = Clock::shared()->now();
    std::optional<ResponseFeedback> feedback;

    QJsonObject toJson() const;
    // Every key but "feedback" is required (empty arrays are fine).
    static std::optional<ChatMessage> fromJson(const QJsonValue& json, QString* error = nullptr);

    friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};
