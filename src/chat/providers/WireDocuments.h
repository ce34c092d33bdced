#pragma once

#include "chat/providers/WireClient.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// What the Anthropic and Gemini clients share when they read a reply and turn tool-call
// arguments between the history's text form and the object form their documents carry.
namespace WireDocuments {
// A field name as Qt's JSON lookups take it, without a conversion to QString.
inline QLatin1StringView key(const char* name) { return QLatin1StringView(name); }
// A document as it goes on the wire: no spaces, no line breaks.
inline QByteArray compact(const QJsonObject& document) { return QJsonDocument(document).toJson(QJsonDocument::Compact); }

// Words in model ids that name models which do not chat (embeddings, images, speech,
// moderation...): model lists leave such ids out.
const QStringList& nonChatModelWords();
// The body of a successful collected reply. Otherwise fails as every client does: not HTTP ->
// LLMError::http(-1, "no response"); a status outside 200..299 -> LLMError::http with the first
// 400 characters of the body; a body over the buffer limit -> LLMError::decoding.
QByteArray successBody(const WireClient::Reply& reply);

// A whole reply body as a JSON document (an object or an array); JsonReadError otherwise.
QJsonDocument readDocument(const QByteArray& body);

// Text read as a JSON object; none for anything else (unreadable text, an array, a scalar).
std::optional<QJsonObject> readObject(const QString& text);

// An object or array written back as compact JSON text; any other value gives "{}".
QString compactText(const QJsonValue& value);

// The value as an array when it is one whose every element is an object, else none.
std::optional<QJsonArray> objectArray(const QJsonValue& value);

// The member as text when it is one, else none.
std::optional<QString> text(const QJsonObject& object, QLatin1StringView key);
}
