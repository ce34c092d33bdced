/*
 * Turns character counts into clamped widths; cells beyond the last header column are ignored.
 */
#include "markdown/MarkdownTable.h"

#include "markdown/GraphemeWalker.h"

#include <algorithm>

namespace MarkdownTable {
QList<qreal> columnWidths(const QStringList& headers, const QList<QStringList>& rows)
{
    QList<qreal> widths;
    widths.reserve(headers.size());
    for (qsizetype column = 0; column < headers.size(); ++column) {
        qsizetype longest = GraphemeWalker(headers.at(column)).count();
        for (const QStringList& row : rows) {
            if (column < row.size())
                longest = std::max(longest, GraphemeWalker(row.at(column)).count());
        }
        // 20 characters give 140; 12 give 87.2, raised to 92; 33 give 225.8, cut to 220.
        widths.append(std::clamp(qreal(longest) * 6.6 + 8, 92.0, 220.0));
    }
    return widths;
}
}
