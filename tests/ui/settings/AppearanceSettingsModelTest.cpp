/*
 * Checks the appearance settings page model against a real ThemeManager, with the manager and the
 * preferences supplied by the fixture. Each test creates the manager first, because the page takes
 * a pointer to it, then changes one side and reads the other. The page shows the applied theme, so
 * a draft stays out of sight until it is applied.
 */
#include "AppearanceFixture.h"
#include "theme/ThemePresets.h"
#include "ui/settings/AppearanceSettingsModel.h"

#include <QSignalSpy>

namespace {

const QString kThemeMode = ThemeManager::ThemeModeKey;

class AppearanceSettingsTest : public AppearanceTest {};

} // namespace

TEST_F(AppearanceSettingsTest, ChoosingAModeAppliesAndStoresItAtOnce)
{
    makeManager();
    AppearanceSettingsModel page(manager.get());
    EXPECT_EQ(page.modeLabels(), (QStringList{"System", "Light", "Dark"}));
    EXPECT_EQ(page.modeIndex(), 0);

    QSignalSpy changed(&page, &AppearanceSettingsModel::modeChanged);
    // Index 2 is the third label, Dark. No event loop runs before the checks, so the manager and
    // the stored value must both change inside the setter.
    page.setModeIndex(2);
    EXPECT_EQ(manager->appearanceMode(), ThemeMode::dark);
    EXPECT_EQ(prefs.stringValue(kThemeMode), QStringLiteral("dark"));
    EXPECT_GE(changed.count(), 1);

    AppearanceSettingsModel reopened(manager.get());
    EXPECT_EQ(reopened.modeIndex(), 2);

    page.setModeIndex(7); // not a mode: nothing changes
    EXPECT_EQ(manager->appearanceMode(), ThemeMode::dark);
}

TEST_F(AppearanceSettingsTest, BackgroundKindsHaveTheirLabels)
{
    const std::pair<ChatBackgroundKind, const char*> cases[] = {
        {ChatBackgroundKind::none, "None"},
        {ChatBackgroundKind::solid, "Solid"},
        {ChatBackgroundKind::gradient, "Gradient"},
        {ChatBackgroundKind::image, "Image"},
    };
    makeManager();
    AppearanceSettingsModel page(manager.get());
    for (const auto& [kind, label] : cases) {
        // Starting from the default theme in each round leaves the background kind as the only
        // difference, and the same page object has to follow it.
        AppTheme theme = ThemeManager::defaultTheme();
        theme.background.kind = kind;
        manager->replaceAppliedTheme(theme, false);
        EXPECT_EQ(page.backgroundLabel(), QString::fromLatin1(label));
    }
}

TEST_F(AppearanceSettingsTest, AnUnappliedDraftIsNotShown)
{
    makeManager();
    AppearanceSettingsModel page(manager.get());
    manager->beginEditing();
    manager->selectPreset(ThemePresetID::midnight);
    ChatBackgroundConfig solid = ChatBackgroundConfig::none();
    solid.kind = ChatBackgroundKind::solid;
    manager->setBackground(solid);
    // Without a pending draft the two checks below would pass for no reason, so the test stops
    // here if there is none.
    ASSERT_TRUE(manager->hasUnsavedDraft());
    EXPECT_EQ(page.themeName(), QStringLiteral("Quorspan"));
    EXPECT_EQ(page.backgroundLabel(), QStringLiteral("None"));

    QSignalSpy applied(&page, &AppearanceSettingsModel::appliedThemeChanged);
    manager->applyEditing();
    EXPECT_GE(applied.count(), 1);
    EXPECT_EQ(page.themeName(), QStringLiteral("Midnight"));
    EXPECT_EQ(page.backgroundLabel(), QStringLiteral("Solid"));
}

TEST_F(AppearanceSettingsTest, ResetWaitsForTheConfirmation)
{
    makeManager();
    const QString photo = storedPhoto();
    manager->setAppearanceMode(ThemeMode::dark);
    AppTheme theme = ThemePresets::midnight();
    theme.background = photoBackground(photo);
    manager->replaceAppliedTheme(theme, true);
    AppearanceSettingsModel page(manager.get());
    EXPECT_EQ(page.backgroundLabel(), QStringLiteral("Image"));

    // Asking only raises the question. Cancelling must leave the mode, the theme, the background
    // and the photo's file as they were; confirming takes the three shown values back to their
    // defaults.
    page.requestReset();
    EXPECT_TRUE(page.showResetConfirm());
    page.cancelReset();
    EXPECT_FALSE(page.showResetConfirm());
    EXPECT_EQ(page.modeIndex(), 2);
    EXPECT_EQ(page.themeName(), QStringLiteral("Midnight"));
    EXPECT_EQ(page.backgroundLabel(), QStringLiteral("Image"));
    EXPECT_TRUE(QFile::exists(backgroundPath(photo)));

    page.requestReset();
    page.confirmReset();
    EXPECT_FALSE(page.showResetConfirm());
    EXPECT_EQ(page.modeIndex(), 0);
    EXPECT_EQ(prefs.stringValue(kThemeMode), QStringLiteral("system"));
    EXPECT_EQ(page.themeName(), QStringLiteral("Quorspan"));
    EXPECT_EQ(page.backgroundLabel(), QStringLiteral("None"));
    flush();
}

TEST_F(AppearanceSettingsTest, TheStudioOpensOnArrivalOnlyWhenAsked)
{
    makeManager();
    AppearanceSettingsModel page(manager.get());
    QSignalSpy push(&page, &AppearanceSettingsModel::pushThemeStudio);
    page.appeared();
    page.appeared();
    EXPECT_EQ(push.count(), 0);
    // The two arrivals before this pushed nothing. The spy has been counting since before them, so
    // a total of 1 means that only the arrival after the flag was set opened the studio.
    page.setScrollToAccent(true);
    page.appeared();
    EXPECT_EQ(push.count(), 1);
}
