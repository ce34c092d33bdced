/*
 * Runs ThemeMigration::migrateIfNeeded() directly on the preference store and a fresh manager,
 * without going through bootstrap(). The done flag is decisive: once set, nothing is read into the
 * manager or written. Otherwise a theme file that decodes is applied as it stands, and without one
 * a theme is built from the legacy accent and saved at once. The stored appearance mode is
 * honoured on both of these paths.
 */
#include "AppearanceFixture.h"

#include "appearance/ThemeMigration.h"
#include "theme/ThemePresets.h"

#include <QSignalSpy>

using MigrationTest = AppearanceTest;

namespace {
ThemeColor hex(const char16_t* digits)
{
    return ThemeColor::fromHex(QStringView(digits), 1);
}
}

TEST_F(MigrationTest, ADoneFlagStopsEverything)
{
    prefs.setValue(ThemeMigration::DoneKey, true);
    // A leftover legacy accent, so that a migration which ignored the flag would show up as a
    // changed theme and a written file.
    prefs.setValue(ThemeManager::AccentKey, QStringLiteral("teal"));
    makeManager();
    QSignalSpy stored(&prefs, &PreferenceStore::changed);
    TestSupport::run(ThemeMigration::migrateIfNeeded(&prefs, manager.get()));
    flush();
    EXPECT_EQ(stored.count(), 0);
    EXPECT_EQ(manager->appliedTheme(), ThemeManager::defaultTheme());
    EXPECT_FALSE(QFile::exists(themeFilePath()));
    EXPECT_FALSE(timer->isPending());
}

TEST_F(MigrationTest, LegacyPreferencesBecomeATheme)
{
    struct Case {
        const char* what;
        std::optional<QString> accent;
        std::optional<QString> mode;
        ThemeColor light;
        ThemeColor dark;
        ThemePresetID preset;
        ThemeMode appearance;
    };
    // Accent names are matched by exact case. "Teal" therefore gets the same colours as a first
    // start, but the theme still counts as custom, because some accent was stored; only a missing
    // accent gives the quorspan preset. The mode "Light" is not recognised either and becomes
    // system.
    const Case cases[] = {
        {"first start", std::nullopt, std::nullopt, hex(u"1F6FA8"), hex(u"4AA3DE"), ThemePresetID::quorspan,
         ThemeMode::system},
        {"teal, dark", QStringLiteral("teal"), QStringLiteral("dark"), hex(u"0E837C"), hex(u"1AA39A"),
         ThemePresetID::custom, ThemeMode::dark},
        {"Teal, Light", QStringLiteral("Teal"), QStringLiteral("Light"), hex(u"1F6FA8"), hex(u"4AA3DE"),
         ThemePresetID::custom, ThemeMode::system},
    };
    for (const Case& c : cases) {
        // This also clears the done flag set by the previous row, without which the next migration
        // would stop at once.
        for (const QString& key : prefs.keys())
            prefs.remove(key);
        QFile::remove(themeFilePath());
        if (c.accent)
            prefs.setValue(ThemeManager::AccentKey, *c.accent);
        if (c.mode)
            prefs.setValue(ThemeManager::ThemeModeKey, *c.mode);

        makeManager();
        TestSupport::run(ThemeMigration::migrateIfNeeded(&prefs, manager.get()));
        flush();

        const AppTheme& theme = manager->appliedTheme();
        EXPECT_EQ(theme.presetID, c.preset) << c.what;
        EXPECT_EQ(theme.name, c.preset == ThemePresetID::custom ? QStringLiteral("Custom") : QStringLiteral("Quorspan"))
            << c.what;
        // The one legacy accent has to colour both roles, in the light and the dark palette.
        for (ThemeRole role : {ThemeRole::accent, ThemeRole::drawerAccent}) {
            EXPECT_EQ(theme.light[role], c.light) << c.what;
            EXPECT_EQ(theme.dark[role], c.dark) << c.what;
        }
        EXPECT_EQ(theme.background, ChatBackgroundConfig::none()) << c.what;
        EXPECT_EQ(manager->appearanceMode(), c.appearance) << c.what;
        EXPECT_EQ(themeFile(), theme) << c.what; // written at once
        EXPECT_EQ(prefs.boolValue(ThemeMigration::DoneKey), true) << c.what;
        // The mode text is normalised in the store, so "Light" is replaced by "system".
        EXPECT_EQ(prefs.stringValue(ThemeManager::ThemeModeKey), rawValue(c.appearance)) << c.what;
        // The accent text, by contrast, survives as it was: the last row keeps "Teal" although the
        // default colours were applied. Only a missing accent is filled in, with sky.
        EXPECT_EQ(prefs.stringValue(ThemeManager::AccentKey), c.accent.value_or(QStringLiteral("sky"))) << c.what;
    }
}

TEST_F(MigrationTest, AStoredThemeWinsAndIsNotOverwritten)
{
    AppTheme stored = ThemePresets::paper();
    // Makes the stored theme differ from the plain preset, so that applying paper itself would not
    // pass.
    stored.setColor(hex(u"123456"), ThemeRole::chatBackground, false);
    // Saving writes version 1, so a file that still holds version 0 afterwards proves that the
    // migration did not rewrite it.
    const QByteArray file = ThemeStorageService::encodeTheme(stored).replace("\"version\":1", "\"version\":0");
    writeThemeFile(file);
    prefs.setValue(ThemeManager::ThemeModeKey, QStringLiteral("light"));
    // The stored mode is taken over below, but this accent must be ignored, because the theme file
    // has its own.
    prefs.setValue(ThemeManager::AccentKey, QStringLiteral("teal"));

    makeManager();
    TestSupport::run(ThemeMigration::migrateIfNeeded(&prefs, manager.get()));
    flush();
    EXPECT_EQ(manager->appliedTheme(), stored);
    EXPECT_EQ(manager->appearanceMode(), ThemeMode::light);
    EXPECT_EQ(prefs.boolValue(ThemeMigration::DoneKey), true);
    EXPECT_EQ(themeFileBytes(), file); // no write of its own

    // The write the mode change scheduled stores the theme now applied, not the one before it.
    timer->advance(ThemeManager::persistDelayMs);
    flush();
    EXPECT_EQ(themeFile(), stored);
}

TEST_F(MigrationTest, AThemeFileThatDoesNotDecodeTakesTheLegacyPath)
{
    QJsonObject json = ThemePresets::paper().toJson();
    // What remains is valid JSON but no theme, as the background member is required.
    json.remove(QStringLiteral("background"));
    writeThemeFile(QJsonDocument(json).toJson());
    prefs.setValue(ThemeManager::AccentKey, QStringLiteral("slate"));

    makeManager();
    TestSupport::run(ThemeMigration::migrateIfNeeded(&prefs, manager.get()));
    flush();
    EXPECT_EQ(manager->appliedTheme().light[ThemeRole::accent], hex(u"47586A"));
    // The new theme is written to the same path, in place of the one that could not be decoded.
    EXPECT_EQ(themeFile(), manager->appliedTheme());
}
