/*
 * Converts an image to and from a two-key JSON object; reading fills both fields first and lets
 * the reader's finish() decide whether the result counts.
 */
#include "chat/LLMImage.h"
#include "chat/JsonRecordReader.h"

QJsonObject LLMImage::toJson() const
{
    return QJsonObject {{QStringLiteral("mimeType"), mimeType}, {QStringLiteral("base64"), base64}};
}

std::optional<LLMImage> LLMImage::fromJson(const QJsonValue& json, QString* error)
{
    JsonRecordReader reader(json, "image");
    LLMImage image;
    image.mimeType = reader.string("mimeType");
    image.base64 = reader.string("base64");
    if (!reader.finish(error))
        return std::nullopt;
    return image;
}
