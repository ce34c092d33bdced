/*
 * Maps each background photo failure to the sentence shown to the user; a value outside the enum
 * gives an empty string.
 */
#include "appearance/ThemeBackgroundError.h"

QString errorText(ThemeBackgroundError error)
{
    switch (error) {
    case ThemeBackgroundError::invalidImage: return QStringLiteral("Could not read that image.");
    case ThemeBackgroundError::missingFile: return QStringLiteral("Background image is missing.");
    case ThemeBackgroundError::writeFailed: return QStringLiteral("Could not save the background image.");
    }
    return {};
}
