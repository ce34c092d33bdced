/*
 * Reads single JSON members into typed variables. The output is written only after the last check,
 * so a caller's value survives a failure.
 */
#include "routing/JsonFields.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace JsonFields {
bool readText(const QJsonObject& object, const char* key, QString& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

bool readInteger(const QJsonObject& object, const char* key, int& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. 3.0 passes; 3.5 and 3e9 fail.
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return false;
    out = int(number);
    return true;
}

bool readDateTime(const QJsonObject& object, const char* key, QDateTime& out)
{
    // Pattern and parser are both needed: Qt::ISODate also accepts a bare date, while the pattern
    // alone would let month 13 through.
    static const QRegularExpression shape(QStringLiteral(
        R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:?\d{2})$)"));
    QString text;
    if (!readText(object, key, text) || !shape.match(text).hasMatch())
        return false;
    const QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
        return false;
    out = when;
    return true;
}
}
