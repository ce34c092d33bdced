/*
 * Carries old settings over in one pass: it skips out on the done flag, awaits the storage
 * service's load, then hands the manager either the stored theme or one built from the legacy
 * accent. Both branches set the mode before the theme and the flag last.
 */
#include "appearance/ThemeMigration.h"

#include "appearance/ThemeManager.h"
#include "appearance/ThemeStorageService.h"
#include "engine/CloudPrefs.h"
#include "platform/PreferenceStore.h"
#include "theme/ThemePresets.h"

#include <QPointer>

QCoro::Task<void> ThemeMigration::migrateIfNeeded(PreferenceStore* defaults, ThemeManager* manager)
{
    if (defaults->boolValue(DoneKey).value_or(false))
        co_return;
    const ThemeMode mode = ThemeManager::modeFromStoredText(defaults->stringValue(ThemeManager::ThemeModeKey));

    // Either object may be destroyed while the load is awaited. The run then ends without the
    // flag, so a later call starts again.
    QPointer<PreferenceStore> defaultsAlive(defaults);
    QPointer<ThemeManager> managerAlive(manager);
    // Missing, unreadable and undecodable files all take the legacy path; a damaged one has
    // been moved aside by the load, so the save below cannot destroy it.
    ThemeStorageService::Loaded stored = co_await manager->storage()->loadTheme();
    if (!defaultsAlive || !managerAlive)
        co_return;

    if (stored.theme) {
        manager->setAppearanceMode(mode);
        manager->replaceAppliedTheme(*stored.theme, false);
        defaults->setValue(DoneKey, true);
        co_return;
    }

    const QString accent = defaults->stringValue(ThemeManager::AccentKey).value_or(QStringLiteral("sky"));
    AppTheme theme = ThemeManager::defaultTheme();
    const ThemePresets::AccentPair colours = ThemePresets::accentColors(accent);
    // With "teal", these two roles change in both palettes and every other colour keeps its
    // default; the theme is then marked custom. With "sky" the default preset and name stay.
    for (ThemeRole role : {ThemeRole::accent, ThemeRole::drawerAccent}) {
        theme.light.colors.insert(rawValue(role), colours.light);
        theme.dark.colors.insert(rawValue(role), colours.dark);
    }
    if (accent != QStringLiteral("sky")) {
        theme.presetID = ThemePresetID::custom;
        theme.name = QStringLiteral("Custom");
    }
    manager->setAppearanceMode(mode);
    manager->replaceAppliedTheme(theme, true);
    defaults->setValue(DoneKey, true);
    CloudPrefs::set(rawValue(mode), ThemeManager::ThemeModeKey);
    CloudPrefs::set(accent, ThemeManager::AccentKey);
}
