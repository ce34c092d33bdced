/*
 * Turns provider replies into JSON and back. A collected reply passes through successBody, which
 * yields its bytes or throws an LLMError, and those bytes go to readDocument, which throws
 * JsonReadError when they do not parse. The smaller readers answer with an empty optional instead
 * of throwing, so a caller can treat an odd field as absent.
 */
#include "chat/providers/WireDocuments.h"

#include "chat/LLMError.h"
#include "chat/providers/JsonReadError.h"

#include <QJsonParseError>
#include <algorithm>

namespace WireDocuments {
const QStringList& nonChatModelWords()
{
    static const QStringList words{
        QStringLiteral("embedding"),  QStringLiteral("embed"),   QStringLiteral("imagen"),
        QStringLiteral("image"),      QStringLiteral("tts"),     QStringLiteral("audio"),
        QStringLiteral("veo"),        QStringLiteral("aqa"),     QStringLiteral("rerank"),
        QStringLiteral("moderation"), QStringLiteral("whisper"), QStringLiteral("dall-e"),
        QStringLiteral("transcribe"), QStringLiteral("speech"),
    };
    return words;
}

QByteArray successBody(const WireClient::Reply& reply)
{
    if (!reply.isHttp())
        throw LLMError::http(-1, WireClient::noResponseText());
    if (!reply.isSuccess())
        throw LLMError::http(reply.status, WireClient::errorText(reply.body));
    // Checked after the status, so a 500 whose body was also cut off is reported as 500 with its
    // text.
    if (reply.bodyOverLimit)
        throw LLMError::decoding(WireClient::bufferLimitReason());
    return reply.body;
}

QJsonDocument readDocument(const QByteArray& body)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonReadError(error.errorString());
    return document;
}

std::optional<QJsonObject> readObject(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString compactText(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return QStringLiteral("{}");
}

std::optional<QJsonArray> objectArray(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QJsonArray array = value.toArray();
    // all_of holds for an empty array, so [] is returned as an empty array, while [{}, 1] gives
    // none.
    if (!std::all_of(array.begin(), array.end(), [](const QJsonValue& element) { return element.isObject(); }))
        return std::nullopt;
    return array;
}

std::optional<QString> text(const QJsonObject& object, QLatin1StringView key)
{
    // A missing key reads as an undefined value, so absent, null and numeric members all give
    // none; "" is still returned as a text.
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}
}
