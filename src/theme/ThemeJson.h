#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The case whose raw value is exactly `raw` (case-sensitive); `rawValue(E)` is found next to
// each enumeration.
template <typename E, std::size_t N>
std::optional<E> fromRawValue(const std::array<E, N>& cases, QStringView raw)
{
    for (E candidate : cases) {
        if (rawValue(candidate) == raw)
            return candidate;
    }
    return std::nullopt;
}

// Strict readers behind every theme record's JSON: no member has a default, a member of the
// wrong type fails, and an enumeration text must be one of the raw values exactly (case
// included). The first failure is described in `error` when one is asked for.
class ThemeJson {
public:
    static std::optional<QJsonObject> object(const QJsonValue& value, QStringView what, QString* error);
    static std::optional<QJsonObject> object(const QJsonObject& parent, QStringView key, QString* error);
    static std::optional<double> number(const QJsonObject& parent, QStringView key, QString* error);
    // A number with no fractional part that fits 64 bits.
    static std::optional<qint64> integer(const QJsonObject& parent, QStringView key, QString* error);
    static std::optional<QString> text(const QJsonObject& parent, QStringView key, QString* error);

    template <typename E, std::size_t N>
    static std::optional<E> enumeration(const QJsonObject& parent, QStringView key,
                                        const std::array<E, N>& cases, QString* error)
    {
        const std::optional<QString> raw = text(parent, key, error);
        if (!raw)
            return std::nullopt;
        if (const std::optional<E> found = fromRawValue(cases, *raw))
            return found;
        fail(error, QStringLiteral("member \"%1\" names no known case: \"%2\"").arg(key, *raw));
        return std::nullopt;
    }

    // A nested record, read by `T::fromJson(QJsonValue, QString*)`.
    template <typename T>
    static std::optional<T> record(const QJsonObject& parent, QStringView key, QString* error)
    {
        const auto it = parent.constFind(key);
        if (it == parent.constEnd()) {
            fail(error, QStringLiteral("missing member \"%1\"").arg(key));
            return std::nullopt;
        }
        return T::fromJson(*it, error);
    }

    // Stores the text in `error` when there is one; always false, for `return fail(...)`.
    static bool fail(QString* error, const QString& text);
};
