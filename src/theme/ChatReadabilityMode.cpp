/*
 * Maps each readability mode to its stored text, spelled like the case.
 */
#include "theme/ChatReadabilityMode.h"

QString rawValue(ChatReadabilityMode mode)
{
    switch (mode) {
    case ChatReadabilityMode::automatic: return QStringLiteral("automatic");
    case ChatReadabilityMode::lightScrim: return QStringLiteral("lightScrim");
    case ChatReadabilityMode::darkScrim: return QStringLiteral("darkScrim");
    case ChatReadabilityMode::dim: return QStringLiteral("dim");
    case ChatReadabilityMode::off: return QStringLiteral("off");
    }
    // A number cast to the enum that matches no case ends here with a null string.
    return {};
}
