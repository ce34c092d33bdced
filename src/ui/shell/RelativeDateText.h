#pragma once

#include <QDateTime>
#include <QString>

// A date relative to another in ICU's abbreviated relative style ("2 hr. ago", "in 3 days"),
// counted in the largest whole calendar unit that fits (years down to seconds), in the current
// locale (en_US for the C locale).
namespace RelativeDateText {
QString format(const QDateTime& date, const QDateTime& now);
}
