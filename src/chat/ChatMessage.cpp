/*
 * Converts a transcript message to and from JSON, leaving tool events and attachments to their own
 * types. The reader notes problems as fields are taken, and one check at the end accepts or
 * rejects the whole message.
 */
#include "chat/ChatMessage.h"
#include "chat/JsonRecordForms.h"
#include "chat/JsonRecordReader.h"

QJsonObject ChatMessage::toJson() const
{
    QJsonObject json {{QStringLiteral("id"), JsonRecordForms::uuidText(id)},
                      {QStringLiteral("role"), rawValue(role)},
                      {QStringLiteral("text"), text},
                      {QStringLiteral("toolEvents"), JsonRecordForms::arrayOf(toolEvents)},
                      {QStringLiteral("attachments"), JsonRecordForms::arrayOf(attachments)},
                      {QStringLiteral("date"), JsonRecordForms::dateValue(date)}};
    // Without feedback the key is left out rather than written as null.
    if (feedback)
        json.insert(QStringLiteral("feedback"), rawValue(*feedback));
    return json;
}

std::optional<ChatMessage> ChatMessage::fromJson(const QJsonValue& json, QString* error)
{
    JsonRecordReader reader(json, "chat message");
    ChatMessage message;
    message.id = reader.uuid("id");
    message.role = reader.enumeration<ChatRole>("role", chatRoleFromRawValue);
    message.text = reader.string("text");
    // Each entry is read as a record of its own type, in contrast to the plain fields around it.
    message.toolEvents = reader.list<ToolEvent>("toolEvents");
    message.attachments = reader.list<Attachment>("attachments");
    message.date = reader.date("date");
    message.feedback = reader.optionalEnumeration<ResponseFeedback>("feedback", responseFeedbackFromRawValue);
    if (!reader.finish(error))
        return std::nullopt;
    return message;
}
