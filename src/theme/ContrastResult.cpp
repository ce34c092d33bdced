/*
 * Maps each contrast grade to its badge text; a value outside the enum gives a null string.
 */
#include "theme/ContrastResult.h"

QString label(ContrastLevel level)
{
    switch (level) {
    case ContrastLevel::aa: return QStringLiteral("AA (4.5:1)");
    case ContrastLevel::aaLarge: return QStringLiteral("AA Large (3:1)");
    case ContrastLevel::belowAA: return QStringLiteral("Below AA");
    }
    return {};
}
