/*
 * Puts preferences and files in place through the shared fixture, builds a manager with
 * makeManager(), acts on it and then checks four places: the manager, the preference store, the
 * theme file on disk and the colours ThemeRuntime hands out. Anything meant to affect the start
 * has to be stored before makeManager(), because the manager reads it there. Time is simulated, so
 * a delayed write starts only when a test advances the timer. Saving and photo loading finish
 * later than the call that starts them, so tests call flush() or spin until the result shows.
 */
#include "AppearanceFixture.h"

#include "appearance/ThemeMigration.h"
#include "theme/ThemePresets.h"
#include "theme/ThemeRuntime.h"

#include <QSignalSpy>

using ManagerTest = AppearanceTest;

namespace {
// Changes one entry in the light palette's colour map and leaves the dark palette as the default
// theme has it, so a result can be traced to the light accent alone.
AppTheme withLightAccent(const QString& hex)
{
    AppTheme theme = ThemeManager::defaultTheme();
    theme.light.colors.insert(rawValue(ThemeRole::accent), ThemeColor::fromHex(hex, 1));
    return theme;
}
}

TEST_F(ManagerTest, StoredModeTextPicksTheStartingAppearance)
{
    struct Case {
        std::optional<QString> stored;
        ThemeMode mode;
    };
    // The text must match exactly: "Dark" with a capital falls back to system just as a missing or
    // empty value does.
    const Case cases[] = {
        {std::nullopt, ThemeMode::system},  {QStringLiteral(""), ThemeMode::system},
        {QStringLiteral("Dark"), ThemeMode::system}, {QStringLiteral("dark"), ThemeMode::dark},
        {QStringLiteral("light"), ThemeMode::light}, {QStringLiteral("system"), ThemeMode::system},
    };
    for (const Case& c : cases) {
        // The rows share one preference store, so the row without a value has to remove the key
        // rather than leave it alone.
        if (c.stored)
            prefs.setValue(ThemeManager::ThemeModeKey, *c.stored);
        else
            prefs.remove(ThemeManager::ThemeModeKey);
        EXPECT_EQ(makeManager().appearanceMode(), c.mode) << c.stored.value_or("<none>").toStdString();
        EXPECT_FALSE(timer->isPending()); // starting up writes nothing
    }
}

TEST_F(ManagerTest, SettingTheCurrentModeStillStoresAndSchedulesAWrite)
{
    prefs.setValue(ThemeManager::ThemeModeKey, QStringLiteral("dark"));
    makeManager();
    // Attached after makeManager(), so that signals raised while starting up are not counted.
    QSignalSpy stored(&prefs, &PreferenceStore::changed);
    manager->setAppearanceMode(ThemeMode::dark);
    EXPECT_EQ(stored.count(), 2); // the store, then the preference mirror
    EXPECT_EQ(prefs.stringValue(ThemeManager::ThemeModeKey), QStringLiteral("dark"));
    // The mode equals the one loaded at start, yet the setter takes no shortcut: it stores the
    // text again and schedules a write.
    EXPECT_TRUE(timer->isPending());
}

TEST_F(ManagerTest, ChangesCloserThanTheDebounceGiveOneWriteOfTheLastState)
{
    makeManager();
    manager->setColor(ThemeColor::fromHex(u"112233", 1), ThemeRole::chatBackground, false);
    timer->advance(100);
    manager->setColor(ThemeColor::fromHex(u"445566", 1), ThemeRole::chatBackground, false);
    // The second change restarts the delay. At this point 449 ms have passed since the first
    // change but only 349 since the second, so nothing may have fired; one more millisecond
    // completes the 350.
    timer->advance(349);
    // Gives a write started too early the chance to reach the disk, so that the missing file below
    // means something.
    flush();
    EXPECT_EQ(timer->fired(), 0);
    EXPECT_FALSE(QFile::exists(themeFilePath()));

    timer->advance(1);
    EXPECT_EQ(timer->fired(), 1);
    // The timer firing only starts the write, so the test has to wait for the file to appear.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return themeFile().has_value(); }));
    EXPECT_EQ(themeFile()->light[ThemeRole::chatBackground], ThemeColor::fromHex(u"445566", 1));
}

TEST_F(ManagerTest, AnImmediateWriteReplacesAPendingDelayedOne)
{
    makeManager();
    manager->setColor(ThemeColor::fromHex(u"112233", 1), ThemeRole::chatBackground, false);
    ASSERT_TRUE(timer->isPending());
    // With true as second argument the theme is written without the delay, and the pending timer
    // is cancelled because its write would only repeat this one.
    manager->replaceAppliedTheme(ThemePresets::paper(), true);
    EXPECT_FALSE(timer->isPending());
    flush();
    EXPECT_EQ(themeFile(), ThemePresets::paper());
    // Far more than the 350 ms delay, so a timer that was merely hidden from isPending() would
    // fire here.
    timer->advance(1000);
    EXPECT_EQ(timer->fired(), 0);
}

TEST_F(ManagerTest, AFailedWriteSetsLastErrorAndKeepsTheTheme)
{
    // Opening a QFile for writing creates the file but no missing parent folders, so the fixture's
    // folder has to exist first.
    QDir().mkpath(dir.path());
    QFile blocker(storage.themesDirectory()); // a file where the folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    makeManager();
    manager->replaceAppliedTheme(ThemePresets::paper(), true);
    // The error arrives after the call has returned. The new theme stays applied in memory
    // although it could not be stored.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !manager->lastError().isEmpty(); }));
    EXPECT_EQ(manager->appliedTheme(), ThemePresets::paper());
}

TEST_F(ManagerTest, BootstrapRunsOncePerProcessEvenAfterAFailure)
{
    // The file sits where the themes folder belongs, so the first bootstrap has to fail.
    QFile blocker(storage.themesDirectory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    makeManager();
    TestSupport::run(manager->bootstrap());
    EXPECT_FALSE(manager->lastError().isEmpty());
    EXPECT_EQ(prefs.boolValue(ThemeMigration::DoneKey), true); // the migration ran all the same

    // From here a second bootstrap would have work to do: the obstacle is gone, a good theme file
    // exists and the done flag is cleared. If it ran, paper would be applied or the flag would
    // return. The same manager is asked twice on purpose, as one fresh from makeManager() does
    // bootstrap, which the rows of BootstrapLoadsTheThemeFile rely on.
    QFile::remove(storage.themesDirectory());
    writeThemeFile(ThemePresets::paper());
    prefs.remove(ThemeMigration::DoneKey);
    TestSupport::run(manager->bootstrap());
    flush();
    EXPECT_NE(manager->appliedTheme(), ThemePresets::paper());
    EXPECT_FALSE(prefs.contains(ThemeMigration::DoneKey));
}

TEST_F(ManagerTest, BootstrapLoadsTheThemeFile)
{
    // Keeps the legacy migration out of the way, so that the applied theme depends on the file
    // alone.
    prefs.setValue(ThemeMigration::DoneKey, true);
    struct Case {
        const char* what;
        std::optional<QByteArray> file;
        AppTheme applied;
        bool error;
    };
    // encodeTheme() writes version 1 whatever the theme holds, so the first row puts the 0 back by
    // replacing text in the encoded bytes. Loading raises it to 1 again, which is why that row
    // expects ocean unchanged.
    AppTheme old = ThemePresets::ocean();
    old.version = 0;
    // Stored by a build that took any name: every start would hang on showing it.
    AppTheme longName = ThemePresets::ocean();
    longName.name = QString(200'000, u'n');
    // A missing file and an unusable one both end in the default theme, but only the unusable one
    // sets an error.
    const Case cases[] = {
        {"version 0", ThemeStorageService::encodeTheme(old).replace("\"version\":1", "\"version\":0"),
         ThemePresets::ocean(), false},
        {"no file", std::nullopt, ThemeManager::defaultTheme(), false},
        {"corrupt file", QByteArray("{]"), ThemeManager::defaultTheme(), true},
        {"name out of bounds", ThemeStorageService::encodeTheme(longName), ThemeManager::defaultTheme(), true},
    };
    for (const Case& c : cases) {
        QFile::remove(themeFilePath());
        if (c.file)
            writeThemeFile(*c.file);
        makeManager();
        TestSupport::run(manager->bootstrap());
        EXPECT_EQ(manager->appliedTheme(), c.applied) << c.what;
        EXPECT_EQ(!manager->lastError().isEmpty(), c.error) << c.what;
        // Bootstrap must also push the theme into ThemeRuntime; checking the manager alone would
        // miss a stale palette there.
        EXPECT_EQ(ThemeRuntime::color(ThemeRole::accent).light(), c.applied.light[ThemeRole::accent]) << c.what;
    }
}

TEST_F(ManagerTest, TheLegacyAccentFollowsTheAppliedLightAccent)
{
    struct Case {
        const char* what;
        AppTheme theme;
        const char* name;
    };
    // Teal goes into the dark palette only, while the light accent stays the default one, so the
    // legacy name has to remain sky.
    AppTheme darkOnly = ThemeManager::defaultTheme();
    darkOnly.dark.colors.insert(rawValue(ThemeRole::accent), ThemeColor::fromHex(u"0E837C", 1));
    // The name is chosen by colour value, not by text: "#0E837C" and "0e837c" parse to the same
    // colour and both give teal. A light accent that matches none of the four listed colours gives
    // sky.
    const Case cases[] = {
        {"teal", withLightAccent("#0E837C"), "teal"},
        {"teal, lower case", withLightAccent("0e837c"), "teal"},
        {"cobalt", withLightAccent("2F4FC0"), "cobalt"},
        {"emerald", withLightAccent("16A06A"), "emerald"},
        {"slate", withLightAccent("47586A"), "slate"},
        {"teal only in the dark palette", darkOnly, "sky"},
        {"anything else", withLightAccent("123456"), "sky"},
    };
    makeManager();
    for (const Case& c : cases) {
        // Two rows in succession expect teal, so without this the second could pass on the value
        // the first one left behind.
        prefs.remove(ThemeManager::AccentKey);
        manager->replaceAppliedTheme(c.theme, false);
        EXPECT_EQ(prefs.stringValue(ThemeManager::AccentKey), QString::fromLatin1(c.name)) << c.what;
    }
}

TEST_F(ManagerTest, AnUnchangedLegacyAccentIsNotMirroredAgain)
{
    makeManager();
    QSignalSpy stored(&prefs, &PreferenceStore::changed);
    prefs.setValue(ThemeManager::AccentKey, QStringLiteral("sky"));
    // Drops the signal raised by the setup line above, so that the count starts with the theme
    // change.
    stored.clear();
    manager->replaceAppliedTheme(ThemeManager::defaultTheme(), false);
    // The default theme maps to sky, which is already stored, so the two mirroring steps are
    // skipped. Teal further down differs from sky and brings all three signals.
    EXPECT_EQ(stored.count(), 1); // only the accent setter's own write

    stored.clear();
    manager->replaceAppliedTheme(withLightAccent("0E837C"), false);
    EXPECT_EQ(stored.count(), 3); // the store, the preference mirror, the accent setter
}

TEST_F(ManagerTest, ThePhotoCacheLoadsOncePerFileAndClearsForOtherBackgrounds)
{
    makeManager();
    const QString photo = storedPhoto(40, 30);
    manager->setBackground(photoBackground(photo));
    // setBackground() returns before the photo is decoded, so the cache has to be awaited before
    // its file name is checked.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !manager->cachedBackgroundImage().isNull(); }));
    EXPECT_EQ(manager->cachedImageFileName(), photo);

    // With the file gone, a second load would empty the cache: none is started.
    QFile::remove(backgroundPath(photo));
    manager->setBackground(photoBackground(photo));
    flush();
    EXPECT_FALSE(manager->cachedBackgroundImage().isNull());

    // A photo background that names no file clears the cache within the call, so no flush() is
    // needed before the checks.
    manager->setBackground(photoBackground(QString()));
    EXPECT_TRUE(manager->cachedBackgroundImage().isNull());
    EXPECT_FALSE(manager->cachedImageFileName());
}

TEST_F(ManagerTest, AFailedPhotoLoadLeavesTheCacheEmptyAndNoError)
{
    makeManager();
    // No file of this name has been stored, so the load fails. A missing photo is not reported
    // through lastError().
    manager->setBackground(photoBackground(QStringLiteral("0F8C1D2E-3A4B-4C5D-8E9F-A0B1C2D3E4F5.jpg")));
    flush();
    EXPECT_TRUE(manager->cachedBackgroundImage().isNull());
    EXPECT_FALSE(manager->cachedImageFileName());
    EXPECT_TRUE(manager->lastError().isEmpty());
}

TEST_F(ManagerTest, ALoadStillRunningCannotBringAClearedPhotoBack)
{
    makeManager();
    const QString photo = storedPhoto();
    manager->setBackground(photoBackground(photo));
    manager->setBackground(ChatBackgroundConfig::none()); // before the load has answered
    // Lets the first load finish. Its answer must then be thrown away, because the current
    // background no longer asks for that photo.
    flush();
    EXPECT_TRUE(manager->cachedBackgroundImage().isNull());
}

TEST_F(ManagerTest, ResolveShowsTheDraftAndMirrorsIt)
{
    makeManager();
    manager->beginEditing();
    const ThemeColor draftAccent = ThemeColor::fromHex(u"AA2200", 1);
    // After beginEditing() a colour change goes to the draft, and the applied theme keeps its old
    // accent, as the last check confirms.
    manager->setColor(draftAccent, ThemeRole::accent, false);
    // Puts the default colours back into ThemeRuntime, so that the draft accent can be found there
    // only if resolve() itself mirrors it.
    ThemeRuntime::update(ThemeManager::defaultTheme());

    const ResolvedTheme resolved = manager->resolve(false, false, false);
    EXPECT_EQ(resolved.accent, draftAccent);
    EXPECT_EQ(ThemeRuntime::color(ThemeRole::accent).light(), draftAccent);
    EXPECT_EQ(manager->appliedTheme(), ThemeManager::defaultTheme());
}

TEST_F(ManagerTest, ResolveHandsOverTheDecodedPhoto)
{
    makeManager();
    const QString photo = storedPhoto(40, 30);
    manager->setBackground(photoBackground(photo));
    // resolve() takes the image from the cache, so it would have nothing to hand over before the
    // load has finished.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !manager->cachedBackgroundImage().isNull(); }));
    const ResolvedTheme resolved = manager->resolve(true, false, false);
    EXPECT_EQ(resolved.backgroundImage.value<QImage>().size(), QSize(40, 30));
}
