/*
 * Stores a tool call as a JSON object and reads it back; three strings are written in every case,
 * the signature only when present.
 */
#include "chat/LLMToolCall.h"
#include "chat/JsonRecordReader.h"

QJsonObject LLMToolCall::toJson() const
{
    QJsonObject json {{QStringLiteral("id"), id},
                      {QStringLiteral("name"), name},
                      {QStringLiteral("argumentsJSON"), argumentsJSON}};
    if (thoughtSignature)
        json.insert(QStringLiteral("thoughtSignature"), *thoughtSignature);
    return json;
}

std::optional<LLMToolCall> LLMToolCall::fromJson(const QJsonValue& json, QString* error)
{
    JsonRecordReader reader(json, "tool call");
    LLMToolCall call;
    call.id = reader.string("id");
    call.name = reader.string("name");
    // Read as plain text, not as a nested object, so arguments that are not valid JSON survive a
    // round trip.
    call.argumentsJSON = reader.string("argumentsJSON");
    call.thoughtSignature = reader.optionalString("thoughtSignature");
    if (!reader.finish(error))
        return std::nullopt;
    return call;
}
