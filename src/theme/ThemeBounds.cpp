#include "theme/ThemeBounds.h"

#include <QTextBoundaryFinder>
#include <algorithm>

QString ThemeBounds::nameProblem(const QString& name)
{
    // Each character is at least one UTF-16 unit, so a short text fits without counting. The
    // boundary finder reads its whole text up front, so it reads no more than one unit past the
    // unit bound: enough to tell which bound a name breaks, at a bounded cost. (A boundary it finds
    // before the cut is one of the whole name too.)
    if (name.size() <= maxNameLength)
        return {};
    const qsizetype counted = std::min<qsizetype>(name.size(), maxNameUnits + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name.constData(), counted);
    int characters = 0;
    while (finder.toNextBoundary() != -1) {
        if (++characters > maxNameLength)
            return QStringLiteral("the theme\u2019s name is longer than %1 characters").arg(maxNameLength);
    }
    if (name.size() > maxNameUnits)
        return QStringLiteral("the theme\u2019s name is longer than %1 UTF-16 code units").arg(maxNameUnits);
    return {};
}
