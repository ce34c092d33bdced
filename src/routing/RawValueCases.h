#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <iterator>
#include <optional>

// The routing enumerations carry a text raw value: the form they are stored, keyed and shown
// under. Each one specialises RawValueCases with its cases in declaration order and offers a
// free `QString rawValue(E)`; the two templates below then give every one of them the same
// exact, case-sensitive parse and the same listing of all cases.
template <typename E>
struct RawValueCases; // static const QList<E>& all();

// The cases 0 ..< count of an enumeration whose cases are numbered in declaration order.
template <typename E>
QList<E> numberedCases(int count)
{
    QList<E> cases;
    cases.reserve(count);
    for (int i = 0; i < count; ++i)
        cases.append(E(i));
    return cases;
}

// The texts of a table, made once so that handing out a case's text shares it instead of
// building it again.
template <std::size_t N>
QStringList textColumn(const char* const (&texts)[N])
{
    QStringList column;
    for (const char* text : texts)
        column.append(QString::fromUtf8(text));
    return column;
}

// A case's stored text and the words a person reads for it, one row per case in case order.
struct RawValueRow {
    const char* const raw;
    const char* const label;
};

template <typename Row, std::size_t N>
QStringList textColumn(const Row (&rows)[N], const char* const Row::*field)
{
    QStringList column;
    for (const Row& row : rows)
        column.append(QString::fromUtf8(row.*field));
    return column;
}

template <typename E>
const QList<E>& allCases()
{
    return RawValueCases<E>::all();
}

template <typename E>
std::optional<E> fromRawValue(const QString& raw)
{
    for (E value : RawValueCases<E>::all()) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}
