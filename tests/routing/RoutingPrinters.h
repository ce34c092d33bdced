/*
 * PrintTo overloads that GoogleTest finds through argument-dependent lookup, so a failed
 * comparison shows strings in quotes, lists in brackets and timeline steps as title and detail.
 */
#pragma once

#include "routing/RouteTimelineStep.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable failure messages for the values routing tests compare.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

inline void PrintTo(const RouteTimelineStep& step, std::ostream* os)
{
    *os << '{' << step.title.toStdString() << ": " << step.detail.toStdString() << '}';
}
