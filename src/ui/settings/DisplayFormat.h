#pragma once

#include <QString>

// Numbers as the user's locale writes them on the settings pages (the C locale reads as en_US).
namespace DisplayFormat {
// A fraction as a whole percentage: 0.8 -> "80%". Halfway values follow the formatter's own
// rounding.
QString percent(double fraction);
// A count with the locale's grouping: 1234 -> "1,234".
QString integer(qint64 value);
// US dollars with the given range of fraction digits.
QString usd(double amount, int minimumFractionDigits, int maximumFractionDigits);
}
