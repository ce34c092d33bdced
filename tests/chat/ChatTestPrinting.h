#pragma once

#include <QString>
#include <ostream>

// Shows QString values as text in failure messages instead of raw bytes. Internal linkage, so
// each test file gets its own copy and no other printer can clash with it.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
