#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>

// Enumerations whose raw value is the case name. Each one specialises EnumRawNames with the
// names of its cases in declaration order (cases numbered from 0); the templates below then
// give it a raw value, the list of all cases and an exact, case-sensitive parse.
template <typename E>
struct EnumRawNames; // static constexpr std::array<const char*, N> names;

template <typename E>
concept RawNamedEnum = requires { EnumRawNames<E>::names; };

template <RawNamedEnum E>
QString rawValue(E value)
{
    return QString::fromLatin1(EnumRawNames<E>::names[static_cast<std::size_t>(value)]);
}

template <RawNamedEnum E>
constexpr auto allEnumCases()
{
    std::array<E, EnumRawNames<E>::names.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}

template <RawNamedEnum E>
std::optional<E> enumFromRawValue(QStringView raw)
{
    for (E value : allEnumCases<E>()) {
        if (raw == QLatin1String(EnumRawNames<E>::names[static_cast<std::size_t>(value)]))
            return value;
    }
    return std::nullopt;
}
