#pragma once

#include "chat/LLMImage.h"
#include "chat/LLMToolCall.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// One message of the model history, as sent to a provider and stored in the conversation file.
struct LLMMessage {
    QString role;                              // "system", "user", "assistant" or "tool"
    std::optional<QString> content;            // absent on an assistant turn that only calls tools
    std::optional<QList<LLMToolCall>> toolCalls; // assistant: the calls requested in that turn
    std::optional<QString> toolCallID;         // tool: the id of the call this result answers
    std::optional<QString> name;               // tool: the tool that produced the result
    std::optional<QList<LLMImage>> images;     // user: attached images
    std::optional<QString> thoughtSignature;   // opaque, handed back unchanged (Gemini only)

    QJsonObject toJson() const;
    // "role" is required; a missing or null optional key reads as absent. A value of the wrong
    // type anywhere makes the message unreadable: nullopt, with the reason when asked.
    static std::optional<LLMMessage> fromJson(const QJsonValue& json, QString* error = nullptr);

    friend bool operator==(const LLMMessage&, const LLMMessage&) = default;
};
