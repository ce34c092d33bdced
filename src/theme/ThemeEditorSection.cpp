/*
 * Gives each editor section two texts: a lower-case identifier and a heading for display. They are
 * kept apart so that a heading can be reworded without changing the identifier.
 */
#include "theme/ThemeEditorSection.h"

QString rawValue(ThemeEditorSection section)
{
    switch (section) {
    case ThemeEditorSection::surfaces: return QStringLiteral("surfaces");
    case ThemeEditorSection::messages: return QStringLiteral("messages");
    case ThemeEditorSection::composer: return QStringLiteral("composer");
    case ThemeEditorSection::code: return QStringLiteral("code");
    case ThemeEditorSection::drawer: return QStringLiteral("drawer");
    case ThemeEditorSection::chrome: return QStringLiteral("chrome");
    }
    return {};
}

// The heading may say more than the identifier: composer reads "Composer & Accent" and drawer
// "History Drawer".
QString title(ThemeEditorSection section)
{
    switch (section) {
    case ThemeEditorSection::surfaces: return QStringLiteral("Surfaces");
    case ThemeEditorSection::messages: return QStringLiteral("Messages");
    case ThemeEditorSection::composer: return QStringLiteral("Composer & Accent");
    case ThemeEditorSection::code: return QStringLiteral("Code");
    case ThemeEditorSection::drawer: return QStringLiteral("History Drawer");
    case ThemeEditorSection::chrome: return QStringLiteral("Chrome");
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return {};
}
