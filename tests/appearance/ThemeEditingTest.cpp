/*
 * Follows a theme through editing: beginEditing() copies the applied theme into a draft, changes
 * go to the draft while it is open, and applyEditing() or cancelEditing() ends it. Without a
 * draft, the same setters change the applied theme directly and schedule a delayed save. Presets,
 * import, export, replacement and reset are checked against this split. The tests read the result
 * in the manager, the preferences and the theme file, calling flush() or polling where a write
 * finishes later.
 */
#include "AppearanceFixture.h"

#include "theme/ThemePresets.h"

#include <QJsonObject>

using EditingTest = AppearanceTest;

namespace {
const ThemeColor red = ThemeColor::fromHex(u"CC0000", 1);
}

TEST_F(EditingTest, ApplyWithoutADraftChangesNothing)
{
    makeManager();
    manager->applyEditing();
    EXPECT_FALSE(manager->isEditing());
    EXPECT_FALSE(timer->isPending());
    flush();
    // Not even the default theme is written: without a draft, applying is no reason to save.
    EXPECT_FALSE(QFile::exists(themeFilePath()));
}

TEST_F(EditingTest, BeginningAgainDiscardsTheDraft)
{
    makeManager();
    manager->beginEditing();
    manager->setColor(red, ThemeRole::accent, false);
    manager->beginEditing();
    // The second call starts over from the applied theme instead of keeping the red accent.
    EXPECT_EQ(manager->draftTheme(), manager->appliedTheme());
    EXPECT_TRUE(manager->isEditing());
}

TEST_F(EditingTest, UnsavedDraftFollowsFieldEquality)
{
    makeManager();
    manager->beginEditing();
    EXPECT_FALSE(manager->hasUnsavedDraft());
    const ThemeColor original = manager->appliedTheme().light[ThemeRole::accent];
    manager->setColor(red, ThemeRole::accent, false);
    EXPECT_TRUE(manager->hasUnsavedDraft());
    // The old colour is back, but the first change had already marked the draft as custom, so it
    // still differs from the applied preset.
    manager->setColor(original, ThemeRole::accent, false);
    EXPECT_TRUE(manager->hasUnsavedDraft()); // the draft became "Custom"
    EXPECT_EQ(manager->draftTheme()->presetID, ThemePresetID::custom);

    // The second half starts from an applied theme that is already custom. Changing a colour then
    // leaves the preset ID as it was, and putting the colour back makes draft and applied theme
    // equal again.
    AppTheme custom = ThemeManager::defaultTheme();
    custom.setColor(red, ThemeRole::chipFill, true);
    // The draft is dropped first, so that the next beginEditing() copies the replaced theme.
    manager->cancelEditing();
    manager->replaceAppliedTheme(custom, false);
    manager->beginEditing();
    manager->setColor(red, ThemeRole::accent, false);
    manager->setColor(custom.light[ThemeRole::accent], ThemeRole::accent, false);
    EXPECT_FALSE(manager->hasUnsavedDraft());
}

TEST_F(EditingTest, PresetsKeepOrReplaceTheBackground)
{
    makeManager();
    const QString photo = storedPhoto();
    manager->setBackground(photoBackground(photo));
    // Custom is a mark for edited themes, not a preset that can be chosen, so the call leaves the
    // current one.
    manager->selectPreset(ThemePresetID::custom);
    EXPECT_EQ(manager->appliedTheme().presetID, ThemePresetID::quorspan);

    // Midnight leaves the user's photo background alone, whereas ocean below puts its own gradient
    // in its place.
    manager->selectPreset(ThemePresetID::midnight);
    EXPECT_EQ(manager->appliedTheme().presetID, ThemePresetID::midnight);
    EXPECT_EQ(manager->appliedTheme().background, photoBackground(photo));

    manager->selectPreset(ThemePresetID::ocean);
    EXPECT_EQ(manager->appliedTheme().background.kind, ChatBackgroundKind::gradient);
    flush();
    // Switching presets does not delete the photo, although the applied theme no longer names it.
    EXPECT_TRUE(QFile::exists(backgroundPath(photo)));
}

TEST_F(EditingTest, AColourChangeWritesWhileViewingAndWaitsWhileEditing)
{
    makeManager();
    const ThemeColor teal = ThemeColor::fromHex(u"0E837C", 1);
    manager->beginEditing();
    manager->setColor(teal, ThemeRole::accent, false);
    // While editing, neither the delayed save nor the accent preference is touched.
    EXPECT_FALSE(timer->isPending());
    EXPECT_FALSE(prefs.contains(ThemeManager::AccentKey));

    manager->applyEditing();
    EXPECT_EQ(prefs.stringValue(ThemeManager::AccentKey), QStringLiteral("teal"));
    // The timer has not been advanced, so the file can hold the new accent only because applying
    // writes without the delay.
    flush();
    EXPECT_EQ(themeFile()->light[ThemeRole::accent], teal);

    // While viewing, the accent preference follows at once but the file waits for the timer; until
    // then it still holds teal.
    manager->setColor(ThemeColor::fromHex(u"2F4FC0", 1), ThemeRole::accent, false);
    EXPECT_EQ(prefs.stringValue(ThemeManager::AccentKey), QStringLiteral("cobalt"));
    EXPECT_EQ(themeFile()->light[ThemeRole::accent], teal);
    timer->advance(ThemeManager::persistDelayMs);
    EXPECT_EQ(timer->fired(), 1);
    ASSERT_TRUE(TestSupport::spinUntil([&] { return themeFile()->light[ThemeRole::accent] != teal; }));
}

TEST_F(EditingTest, ApplyingRemovesTheFormerPhotoOnlyWhenNothingNamesIt)
{
    makeManager();
    const QString first = storedPhoto();
    manager->replaceAppliedTheme([&] {
        AppTheme theme = ThemeManager::defaultTheme();
        theme.background = photoBackground(first);
        return theme;
    }(), true);

    // Only the colour changes, so the new theme still names the same photo and its file must stay.
    manager->beginEditing();
    manager->setColor(red, ThemeRole::accent, false);
    manager->applyEditing();
    flush();
    EXPECT_TRUE(QFile::exists(backgroundPath(first)));

    // Now the draft names another photo, so after applying nothing refers to the first one and its
    // file goes.
    const QString second = storedPhoto();
    manager->beginEditing();
    manager->setBackground(photoBackground(second));
    manager->applyEditing();
    flush();
    EXPECT_FALSE(QFile::exists(backgroundPath(first)));
    EXPECT_TRUE(QFile::exists(backgroundPath(second)));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return manager->cachedImageFileName() == second; }));
}

TEST_F(EditingTest, AReplacementWhileEditingStaysBehindTheDraft)
{
    makeManager();
    manager->beginEditing();
    manager->setColor(red, ThemeRole::accent, false);
    const AppTheme draft = *manager->draftTheme();
    // The applied theme changes beneath the open draft, which stays the active one. Applying the
    // draft afterwards overwrites the replacement.
    manager->replaceAppliedTheme(ThemePresets::paper(), false);
    EXPECT_EQ(manager->appliedTheme(), ThemePresets::paper());
    EXPECT_EQ(manager->activeTheme(), draft);
    manager->applyEditing();
    EXPECT_EQ(manager->appliedTheme(), draft);
}

TEST_F(EditingTest, ImportAppliesTheModeOnlyWhenTheDocumentHasOne)
{
    makeManager();
    // A bare theme carries no mode, so the import leaves the mode as it was and writes no
    // preference. An exported document, as used below, holds both.
    EXPECT_TRUE(manager->importJSON(ThemeStorageService::encodeTheme(ThemePresets::paper())).isEmpty());
    EXPECT_EQ(manager->appearanceMode(), ThemeMode::system);
    EXPECT_FALSE(prefs.contains(ThemeManager::ThemeModeKey));
    EXPECT_EQ(manager->appliedTheme(), ThemePresets::paper());

    EXPECT_TRUE(manager->importJSON(ThemeStorageService::exportData(ThemePresets::midnight(), ThemeMode::dark)).isEmpty());
    EXPECT_EQ(manager->appearanceMode(), ThemeMode::dark);
    EXPECT_EQ(prefs.stringValue(ThemeManager::ThemeModeKey), QStringLiteral("dark"));
    flush();
    EXPECT_EQ(themeFile(), ThemePresets::midnight());

    const AppTheme before = manager->appliedTheme();
    // A failed import returns an error text and leaves the applied theme untouched.
    EXPECT_FALSE(manager->importJSON("nonsense").isEmpty());
    EXPECT_EQ(manager->appliedTheme(), before);
}

TEST_F(EditingTest, ExportTakesTheAppliedThemeNotTheDraft)
{
    makeManager();
    manager->beginEditing();
    manager->selectPreset(ThemePresetID::paper);
    const QJsonObject document = QJsonDocument::fromJson(manager->exportJSON()).object();
    EXPECT_EQ(AppTheme::fromJson(document["theme"]), ThemeManager::defaultTheme());
}

TEST_F(EditingTest, ResetRestoresEveryDefault)
{
    makeManager();
    const QString photo = storedPhoto();
    // The mode, the theme, the photo and an open draft are all moved away from their defaults, so
    // that each check below has something to restore.
    manager->setAppearanceMode(ThemeMode::dark);
    AppTheme theme = ThemePresets::midnight();
    theme.background = photoBackground(photo);
    manager->replaceAppliedTheme(theme, true);
    manager->beginEditing();
    manager->setColor(red, ThemeRole::accent, false);

    // The reset runs in two stages. The checks before run() cover what has happened by the time
    // the call returns: the save is cancelled, the draft dropped, and preferences and theme
    // restored.
    QCoro::Task<void> finishing = manager->resetAppearance();
    EXPECT_FALSE(timer->isPending());
    EXPECT_FALSE(manager->draftTheme());
    EXPECT_FALSE(manager->isEditing());
    EXPECT_EQ(prefs.stringValue(ThemeManager::ThemeModeKey), QStringLiteral("system"));
    EXPECT_EQ(prefs.stringValue(ThemeManager::AccentKey), QStringLiteral("sky"));
    EXPECT_EQ(manager->appliedTheme(), ThemeManager::defaultTheme());
    // Finishing the task covers the slower part, writing the default theme and deleting the photo,
    // so no flush() is needed before the checks.
    TestSupport::run(std::move(finishing));
    EXPECT_EQ(themeFile(), ThemeManager::defaultTheme());
    EXPECT_FALSE(QFile::exists(backgroundPath(photo)));
}
