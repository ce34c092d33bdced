/*
 * Maps each background kind to the text stored for it.
 */
#include "theme/ChatBackgroundKind.h"

QString rawValue(ChatBackgroundKind kind)
{
    switch (kind) {
    case ChatBackgroundKind::none: return QStringLiteral("none");
    case ChatBackgroundKind::solid: return QStringLiteral("solid");
    case ChatBackgroundKind::gradient: return QStringLiteral("gradient");
    case ChatBackgroundKind::image: return QStringLiteral("image");
    }
    // Reached only by a value outside the four cases; gives a null string.
    return {};
}
