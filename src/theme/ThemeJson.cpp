/*
 * Reads JSON members strictly by name and type for the theme records. The typed readers go through
 * typedMember and member, which tell a missing key from a wrong type in the error text. A failed
 * read gives an empty optional, and a successful one leaves `error` untouched.
 */
#include "theme/ThemeJson.h"

#include <cmath>

namespace {
std::optional<QJsonValue> member(const QJsonObject& parent, QStringView key, QString* error)
{
    const auto it = parent.constFind(key);
    if (it == parent.constEnd()) {
        ThemeJson::fail(error, QStringLiteral("missing member \"%1\"").arg(key));
        return std::nullopt;
    }
    return *it;
}

std::optional<QJsonValue> typedMember(const QJsonObject& parent, QStringView key, QJsonValue::Type type,
                                      QStringView typeName, QString* error)
{
    std::optional<QJsonValue> value = member(parent, key, error);
    // An empty value means member has already written its "missing" text, which must not be
    // replaced. A JSON null is present, so it ends here as a wrong type.
    if (value && value->type() != type) {
        ThemeJson::fail(error, QStringLiteral("member \"%1\" is not %2").arg(key, typeName));
        return std::nullopt;
    }
    return value;
}
} // namespace

bool ThemeJson::fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

std::optional<QJsonObject> ThemeJson::object(const QJsonValue& value, QStringView what, QString* error)
{
    if (!value.isObject()) {
        fail(error, QStringLiteral("%1 is not an object").arg(what));
        return std::nullopt;
    }
    return value.toObject();
}

std::optional<QJsonObject> ThemeJson::object(const QJsonObject& parent, QStringView key, QString* error)
{
    const auto value = typedMember(parent, key, QJsonValue::Object, u"an object", error);
    return value ? std::optional(value->toObject()) : std::nullopt;
}

std::optional<double> ThemeJson::number(const QJsonObject& parent, QStringView key, QString* error)
{
    const auto value = typedMember(parent, key, QJsonValue::Double, u"a number", error);
    return value ? std::optional(value->toDouble()) : std::nullopt;
}

std::optional<qint64> ThemeJson::integer(const QJsonObject& parent, QStringView key, QString* error)
{
    const auto value = typedMember(parent, key, QJsonValue::Double, u"a number", error);
    if (!value)
        return std::nullopt;
    // 2^63 is exact as a double; anything at or beyond it (or below -2^63) does not fit.
    constexpr double limit = 9223372036854775808.0;
    // Range and fraction are tested on the double first, because casting a double outside the
    // 64-bit range is undefined. 3.0 passes as 3, while 3.5 truncates to 3 and is refused.
    const double number = value->toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || number >= limit || number < -limit) {
        fail(error, QStringLiteral("member \"%1\" is not an integer").arg(key));
        return std::nullopt;
    }
    // toInteger keeps digits that the double loses: a stored integer 9007199254740993 becomes
    // 9007199254740992 as a double but is returned here unchanged.
    return value->toInteger(static_cast<qint64>(number));
}

std::optional<QString> ThemeJson::text(const QJsonObject& parent, QStringView key, QString* error)
{
    const auto value = typedMember(parent, key, QJsonValue::String, u"a text", error);
    return value ? std::optional(value->toString()) : std::nullopt;
}
