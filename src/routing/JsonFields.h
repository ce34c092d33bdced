#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// Strict readers for required JSON members: each answers false, leaving `out` alone, when the
// member is missing or of another type. JSON numbers are doubles, so an integer must be whole
// and in range.
namespace JsonFields {
bool readText(const QJsonObject& object, const char* key, QString& out);
bool readInteger(const QJsonObject& object, const char* key, int& out);
// An ISO-8601 internet date-time: date, time to the second and a zone ("Z" or an offset).
// A date alone, a missing zone or fractional seconds are refused.
bool readDateTime(const QJsonObject& object, const char* key, QDateTime& out);
}
