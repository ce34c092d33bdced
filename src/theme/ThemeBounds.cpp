#include "theme/ThemeBounds.h"

#include <QTextBoundaryFinder>

bool ThemeBounds::nameFits(const QString& name)
{
    // Each character is at least one UTF-16 unit, so a short text fits without counting. The
    // boundary finder reads its whole text up front, so a long one is refused before it: no name a
    // person types averages 16 units a character (a family emoji takes 8).
    if (name.size() <= maxNameLength)
        return true;
    if (name.size() > maxNameLength * 16)
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    int characters = 0;
    while (finder.toNextBoundary() != -1) {
        if (++characters > maxNameLength)
            return false;
    }
    return true;
}

QString ThemeBounds::nameTooLongText()
{
    return QStringLiteral("the theme\u2019s name is longer than %1 characters").arg(maxNameLength);
}
