#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// The JSON forms of the values inside saved records, shared by every record type and by the
// conversation store (which names files by the UUID text).
namespace JsonRecordForms {
// 36 characters, upper-case hexadecimal in the 8-4-4-4-12 groups.
QString uuidText(const QUuid& id);
// Reads the 36-character form in either case; anything else (braces, other lengths) is nullopt.
std::optional<QUuid> uuidFromText(const QString& text);

// Seconds since 2001-01-01 00:00:00 UTC, with the milliseconds as a fraction.
QJsonValue dateValue(const QDateTime& date);
// Rounds to the millisecond; nullopt for a value no date can hold.
std::optional<QDateTime> dateFromSeconds(double secondsSinceReference);

QString bytesText(const QByteArray& bytes); // standard Base64 with padding
std::optional<QByteArray> bytesFromText(const QString& text);

// An array of records, each in its own JSON form.
template <typename Record>
QJsonArray arrayOf(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    return array;
}
}
