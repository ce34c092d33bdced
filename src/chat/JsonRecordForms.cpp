#include "chat/JsonRecordForms.h"

#include <cmath>

namespace JsonRecordForms {
namespace {
// 2001-01-01 00:00:00 UTC in milliseconds since the Unix epoch.
constexpr qint64 kReferenceDateMs = 978307200000LL;
// Far beyond any real date, yet small enough that the millisecond count cannot overflow.
constexpr double kLargestSeconds = 1.0e14;
}

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const QString& text)
{
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    // QUuid answers the nil UUID for text it cannot parse, so compare the canonical form back.
    if (id.toString(QUuid::WithoutBraces).compare(text, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return id;
}

QJsonValue dateValue(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch() - kReferenceDateMs) / 1000.0;
}

std::optional<QDateTime> dateFromSeconds(double secondsSinceReference)
{
    if (!std::isfinite(secondsSinceReference) || std::fabs(secondsSinceReference) > kLargestSeconds)
        return std::nullopt;
    const qint64 ms = std::llround(secondsSinceReference * 1000.0) + kReferenceDateMs;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QString bytesText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> bytesFromText(const QString& text)
{
    // Non-Latin-1 text cannot be Base64; toLatin1 would turn it into '?' and hide that.
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}
}
