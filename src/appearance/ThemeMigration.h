#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class PreferenceStore;
class ThemeManager;

// Turns the appearance mode and accent name that versions without a theme engine stored into a
// theme, once per installation. A theme file that already exists wins over the accent name.
class ThemeMigration {
public:
    ThemeMigration() = delete;

    static inline const QString DoneKey = QStringLiteral("themeEngine.migration.v1.done");

    // Main thread. Reads and writes `defaults`, updates `manager`; reports nothing. Returns at
    // once when the done flag is set; the flag is set only after the manager was updated.
    static QCoro::Task<void> migrateIfNeeded(PreferenceStore* defaults, ThemeManager* manager);
};
