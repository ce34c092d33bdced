/*
 * Converts an attachment to and from one JSON object. Both directions spell the keys separately,
 * so renaming one means changing both.
 */
#include "chat/Attachment.h"
#include "chat/JsonRecordForms.h"
#include "chat/JsonRecordReader.h"

QJsonObject Attachment::toJson() const
{
    return QJsonObject {{QStringLiteral("id"), JsonRecordForms::uuidText(id)},
                        {QStringLiteral("filename"), filename},
                        {QStringLiteral("mimeType"), mimeType},
                        {QStringLiteral("data"), JsonRecordForms::bytesText(data)}};
}

std::optional<Attachment> Attachment::fromJson(const QJsonValue& json, QString* error)
{
    JsonRecordReader reader(json, "attachment");
    Attachment attachment;
    attachment.id = reader.uuid("id");
    attachment.filename = reader.string("filename");
    attachment.mimeType = reader.string("mimeType");
    attachment.data = reader.bytes("data");
    // The getters hand back a value even for a bad field; finish decides whether the record
    // counts, and a half-filled attachment is dropped.
    if (!reader.finish(error))
        return std::nullopt;
    return attachment;
}
