#pragma once

#include <QList>
#include <QStringList>

// Layout of a pipe table that does not depend on fonts.
namespace MarkdownTable {
// One width in points per header column: L is the largest number of user-perceived characters
// among the column's header and its cell in every body row (a missing cell counts as empty;
// texts as written, markup included); the width is L × 6.6 + 8, at least 92 and at most 220.
QList<qreal> columnWidths(const QStringList& headers, const QList<QStringList>& rows);
}
