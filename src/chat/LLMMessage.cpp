/*
 * Writes a history message as a JSON object and reads it back under the same seven key names, so a
 * key renamed on one side must be renamed on the other. Optional fields are written only when
 * present.
 */
#include "chat/LLMMessage.h"
#include "chat/JsonRecordForms.h"
#include "chat/JsonRecordReader.h"

QJsonObject LLMMessage::toJson() const
{
    QJsonObject json {{QStringLiteral("role"), role}};
    // Tests presence, not emptiness: a present but empty string is still written.
    if (content)
        json.insert(QStringLiteral("content"), *content);
    if (toolCalls)
        json.insert(QStringLiteral("toolCalls"), JsonRecordForms::arrayOf(*toolCalls));
    if (toolCallID)
        json.insert(QStringLiteral("toolCallID"), *toolCallID);
    if (name)
        json.insert(QStringLiteral("name"), *name);
    if (images)
        json.insert(QStringLiteral("images"), JsonRecordForms::arrayOf(*images));
    if (thoughtSignature)
        json.insert(QStringLiteral("thoughtSignature"), *thoughtSignature);
    return json;
}

std::optional<LLMMessage> LLMMessage::fromJson(const QJsonValue& json, QString* error)
{
    JsonRecordReader reader(json, "history message");
    LLMMessage message;
    message.role = reader.string("role");
    message.content = reader.optionalString("content");
    message.toolCalls = reader.optionalList<LLMToolCall>("toolCalls");
    message.toolCallID = reader.optionalString("toolCallID");
    message.name = reader.optionalString("name");
    message.images = reader.optionalList<LLMImage>("images");
    message.thoughtSignature = reader.optionalString("thoughtSignature");
    // The fields above are read without checks in between; finish() gives the one verdict, and a
    // partly filled message is dropped.
    if (!reader.finish(error))
        return std::nullopt;
    return message;
}
