/*
 * Pulls typed fields out of one JSON object and keeps the first error text, which doubles as the
 * failed state. Typed reads go through optionalOfType, which checks for an earlier error, then
 * presence, then JSON type; UUIDs, dates and Base64 are then converted by JsonRecordForms. A
 * required reader calls require before the optional read, because the optional path alone would
 * accept a missing key silently.
 */
#include "chat/JsonRecordReader.h"
#include "chat/JsonRecordForms.h"

JsonRecordReader::JsonRecordReader(const QJsonValue& json, const char* record)
{
    // A value that is no object leaves m_object empty and the error set, so every later read
    // answers its default and this first message stays.
    if (json.isObject())
        m_object = json.toObject();
    else
        m_error = QStringLiteral("%1 is not a JSON object").arg(QLatin1String(record));
}

bool JsonRecordReader::finish(QString* error) const
{
    // On success this writes an empty string, replacing whatever text the caller had there.
    if (error)
        *error = m_error;
    return ok();
}

void JsonRecordReader::fail(const QString& message)
{
    // The message must not be empty: ok() tests only for empty text, so an empty one would still
    // count as success.
    if (m_error.isEmpty())
        m_error = message;
}

bool JsonRecordReader::present(const char* key) const
{
    // value() gives Undefined for an absent key, which is distinct from an explicit null; both
    // count as not present.
    const QJsonValue value = m_object.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
}

void JsonRecordReader::require(const char* key)
{
    if (ok() && !present(key))
        fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
}

void JsonRecordReader::wrongType(const char* key, const char* expected)
{
    fail(QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected)));
}

std::optional<QJsonValue> JsonRecordReader::optionalOfType(const char* key, QJsonValue::Type type,
                                                          const char* expected)
{
    if (!ok() || !present(key))
        return std::nullopt;
    const QJsonValue value = m_object.value(QLatin1String(key));
    if (value.type() != type) {
        wrongType(key, expected);
        return std::nullopt;
    }
    return value;
}

std::optional<QJsonArray> JsonRecordReader::optionalArray(const char* key)
{
    const auto value = optionalOfType(key, QJsonValue::Array, "an array");
    if (!value)
        return std::nullopt;
    return value->toArray();
}

std::optional<QString> JsonRecordReader::optionalString(const char* key)
{
    const auto value = optionalOfType(key, QJsonValue::String, "a string");
    if (!value)
        return std::nullopt;
    return value->toString();
}

QString JsonRecordReader::string(const char* key)
{
    require(key);
    return optionalString(key).value_or(QString());
}

std::optional<bool> JsonRecordReader::optionalBool(const char* key)
{
    const auto value = optionalOfType(key, QJsonValue::Bool, "true or false");
    if (!value)
        return std::nullopt;
    return value->toBool();
}

std::optional<QUuid> JsonRecordReader::optionalUuid(const char* key)
{
    const std::optional<QString> text = optionalString(key);
    if (!text)
        return std::nullopt;
    // The nil UUID written out in full is accepted, so only ok() tells it from the default that
    // uuid() answers after a failure.
    std::optional<QUuid> id = JsonRecordForms::uuidFromText(*text);
    if (!id)
        fail(QStringLiteral("\"%1\" is not a UUID").arg(QLatin1String(key)));
    return id;
}

QUuid JsonRecordReader::uuid(const char* key)
{
    require(key);
    return optionalUuid(key).value_or(QUuid());
}

std::optional<QDateTime> JsonRecordReader::optionalDate(const char* key)
{
    // QJsonValue reports whole numbers as Double too, so 0 passes and becomes 2001-01-01 00:00:00
    // UTC.
    const auto value = optionalOfType(key, QJsonValue::Double, "a number");
    if (!value)
        return std::nullopt;
    std::optional<QDateTime> date = JsonRecordForms::dateFromSeconds(value->toDouble());
    if (!date)
        fail(QStringLiteral("\"%1\" is out of the range of dates").arg(QLatin1String(key)));
    return date;
}

QDateTime JsonRecordReader::date(const char* key)
{
    require(key);
    return optionalDate(key).value_or(QDateTime());
}

QByteArray JsonRecordReader::bytes(const char* key)
{
    require(key);
    const std::optional<QString> text = optionalString(key);
    // An error is already held here, from require, a wrong type or an earlier read, so none is
    // added.
    if (!text)
        return {};
    std::optional<QByteArray> bytes = JsonRecordForms::bytesFromText(*text);
    if (!bytes)
        fail(QStringLiteral("\"%1\" is not Base64").arg(QLatin1String(key)));
    return bytes.value_or(QByteArray());
}
