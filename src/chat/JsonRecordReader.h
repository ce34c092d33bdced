#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// Reads the fields of one JSON record. The first problem (a missing required key, a value of
// the wrong type or form) is remembered and every later read answers a default, so a record
// type reads all its fields straight through and then asks `ok()` once: a bad record is never
// handed out half filled.
//
// The plain readers require their key; the `optional...` readers answer nullopt for a missing
// key or a null value and still fail on a value of the wrong type.
class JsonRecordReader {
public:
    // `record` names the record in error texts, e.g. "chat message".
    JsonRecordReader(const QJsonValue& json, const char* record);

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    // Hands the outcome to a caller's optional error out-parameter; answers ok().
    bool finish(QString* error) const;
    void fail(const QString& message);

    QString string(const char* key);
    std::optional<QString> optionalString(const char* key);
    std::optional<bool> optionalBool(const char* key);
    QUuid uuid(const char* key);
    std::optional<QUuid> optionalUuid(const char* key);
    QDateTime date(const char* key);
    std::optional<QDateTime> optionalDate(const char* key);
    QByteArray bytes(const char* key);

    // A raw value held as a string; `parse` answers nullopt for an unknown value.
    template <typename Enum, typename Parse>
    std::optional<Enum> optionalEnumeration(const char* key, Parse parse)
    {
        const std::optional<QString> raw = optionalString(key);
        if (!raw)
            return std::nullopt;
        std::optional<Enum> value = parse(*raw);
        if (!value)
            fail(QStringLiteral("\"%1\" has an unknown value").arg(QLatin1String(key)));
        return value;
    }
    template <typename Enum, typename Parse>
    Enum enumeration(const char* key, Parse parse)
    {
        require(key);
        return optionalEnumeration<Enum>(key, parse).value_or(Enum {});
    }

    // An array of records, each read by `Element::fromJson`; one bad element fails the lot.
    template <typename Element>
    std::optional<QList<Element>> optionalList(const char* key)
    {
        const std::optional<QJsonArray> array = optionalArray(key);
        if (!array)
            return std::nullopt;
        QList<Element> elements;
        elements.reserve(array->size());
        for (qsizetype i = 0; i < array->size() && ok(); ++i) {
            QString elementError;
            std::optional<Element> element = Element::fromJson(array->at(i), &elementError);
            if (!element)
                fail(QStringLiteral("\"%1\"[%2]: %3").arg(QLatin1String(key)).arg(i).arg(elementError));
            else
                elements.append(std::move(*element));
        }
        if (!ok())
            return std::nullopt;
        return elements;
    }
    template <typename Element>
    QList<Element> list(const char* key)
    {
        require(key);
        return optionalList<Element>(key).value_or(QList<Element> {});
    }

private:
    bool present(const char* key) const; // there and not null
    void require(const char* key); // fails when the key is missing or null
    void wrongType(const char* key, const char* expected);
    std::optional<QJsonValue> optionalOfType(const char* key, QJsonValue::Type type, const char* expected);
    std::optional<QJsonArray> optionalArray(const char* key);

    QJsonObject m_object;
    QString m_error;
};
