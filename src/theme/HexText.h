#pragma once

#include <QChar>
#include <QStringView>

// Shared pieces of the two hex colour readers (each keeps its own rules on top).
namespace HexText {
// 0...15 for an ASCII hex digit of either case, -1 for anything else.
int digitValue(QChar c);
// `text` without the leading and trailing characters found in `characters`.
QStringView trimmed(QStringView text, QStringView characters);
} // namespace HexText
