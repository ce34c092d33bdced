/*
 * Checks that names and contents coming from a theme file cannot harm the user's other files. A
 * photo name must be a UUID with one of the store's extensions; foreign names are dropped on
 * import, export and load, and the store itself turns them away as well. One test crosses crafted
 * names with the operations that may delete a photo and then compares an outside file byte for
 * byte. The last one covers an unreadable theme file, which must be kept when the first-run
 * migration writes a new one.
 */
#include "AppearanceFixture.h"

#include "appearance/ThemeMigration.h"
#include "theme/ThemePresets.h"

#include <QFileInfo>
#include <functional>

using FileSafetyTest = AppearanceTest;

namespace {
const QString uuid = QStringLiteral("0F8C1D2E-3A4B-4C5D-8E9F-A0B1C2D3E4F5");
}

TEST(StoredFileNameTest, OnlyAUuidWithTheStoresExtensionIsAccepted)
{
    struct Case {
        QString name;
        bool accepted;
    };
    // The UUID may be in either case, but the extension must match exactly. Folders, braces, a
    // trailing line break or anything else around the name make it unacceptable.
    const Case cases[] = {
        {uuid + ".jpg", true},
        {uuid + ".heic", true},
        {uuid.toLower() + ".jpg", true},
        {QString(), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../../") + uuid + ".jpg", false},
        {QStringLiteral("/home/user/") + uuid + ".jpg", false},
        {QStringLiteral("sub/") + uuid + ".jpg", false},
        {uuid + ".png", false},
        {uuid + ".JPG", false},
        {uuid + ".jpg\n", false},
        {uuid + ".jpg/..", false},
        {uuid, false},
        {"{" + uuid + "}.jpg", false},
        {QStringLiteral("holiday.jpg"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThemeBackgroundStore::isStoredFileName(c.name), c.accepted) << c.name.toStdString();
}

TEST_F(FileSafetyTest, ForeignPhotoNamesAreDroppedOnImportAndExport)
{
    for (const QString& name : {QStringLiteral("../../x.jpg"), QStringLiteral("/etc/passwd")}) {
        AppTheme theme = ThemePresets::paper();
        // The kind is a gradient, so the name is a mere leftover; this shows that dropping it
        // leaves the kind alone.
        theme.background.kind = ChatBackgroundKind::gradient;
        theme.background.imageFileName = name;

        const ThemeStorageService::Imported imported =
            ThemeStorageService::importData(ThemeStorageService::encodeTheme(theme));
        ASSERT_TRUE(imported.theme);
        EXPECT_FALSE(imported.theme->background.imageFileName) << name.toStdString();
        EXPECT_EQ(imported.theme->background.kind, ChatBackgroundKind::gradient);

        const QByteArray exported = ThemeStorageService::exportData(theme, ThemeMode::system);
        // The key itself is absent from the exported text, not just emptied.
        EXPECT_FALSE(exported.contains("imageFileName")) << name.toStdString();
    }
    // The counterpart: a well-formed name survives the round trip, even though the kind is not a
    // photo.
    AppTheme kept = ThemePresets::paper();
    kept.background.kind = ChatBackgroundKind::gradient;
    kept.background.imageFileName = uuid + ".jpg";
    EXPECT_EQ(ThemeStorageService::importData(ThemeStorageService::encodeTheme(kept)).theme->background.imageFileName,
              kept.background.imageFileName);
}

// Whatever a hand-made theme file names as its photo, and whatever the user does next, no file
// outside the backgrounds folder is removed.
TEST_F(FileSafetyTest, ACraftedThemeFileNeverLeadsToADeletionOutsideTheBackgroundsFolder)
{
    // Marks the migration as done, so that bootstrap() takes the crafted file as it is.
    prefs.setValue(ThemeMigration::DoneKey, true);
    // Lies two levels above Themes/Backgrounds, exactly where "../../victim.jpg" leads from there.
    const QString victim = dir.filePath(QStringLiteral("victim.jpg"));
    // Passes the name check, so this case depends on the store noticing that the file is a link.
    const QString linkName = uuid + ".jpg";

    struct Crafted {
        const char* what;
        QString name;
    };
    const Crafted crafted[] = {
        {"absolute path", victim},
        {"parent folders", QStringLiteral("../../victim.jpg")},
        {"link to the outside", linkName},
    };
    struct Operation {
        const char* what;
        std::function<void(ThemeManager&)> run;
    };
    const Operation operations[] = {
        {"clear", [](ThemeManager& m) { m.clearBackgroundImage(); }},
        {"reset", [](ThemeManager& m) { TestSupport::run(m.resetAppearance()); }},
        {"apply an edit",
         [](ThemeManager& m) {
             m.beginEditing();
             m.setBackground(ChatBackgroundConfig::none());
             m.applyEditing();
         }},
        {"import a photo", [](ThemeManager& m) { TestSupport::run(m.importBackgroundImage(picture(20, 10))); }},
    };

    for (const Crafted& c : crafted) {
        // Each pair starts from a new victim, link, theme file and manager, so one operation's
        // effects cannot hide another's.
        for (const Operation& op : operations) {
            QFile::remove(victim);
            QFile file(victim);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(picture(20, 10));
            file.close();
            QDir().mkpath(backgrounds.directory());
            // An earlier round may have left the link or a file here, and QFile::link() does not
            // replace an existing one. Removing a link leaves its target alone.
            QFile::remove(backgroundPath(linkName));
            ASSERT_TRUE(QFile::link(victim, backgroundPath(linkName)));

            AppTheme theme = ThemePresets::paper();
            theme.background.kind = ChatBackgroundKind::image;
            theme.background.imageFileName = c.name;
            writeThemeFile(theme);

            makeManager();
            TestSupport::run(manager->bootstrap());
            // Lets a photo load that bootstrap() may have started finish, otherwise the empty
            // cache below would prove little.
            flush();
            // A name that is no stored photo's is gone as the file loads; a link is never shown.
            if (c.name != linkName) {
                EXPECT_FALSE(manager->appliedTheme().background.imageFileName) << c.what;
            }
            EXPECT_TRUE(manager->cachedBackgroundImage().isNull()) << c.what;
            op.run(*manager);
            flush();
            // The first flush ends by delivering results on the main thread, which may hand the
            // stores more work; the second waits for that too.
            flush();
            EXPECT_TRUE(QFile::exists(victim)) << c.what << ", " << op.what;
            QFile survivor(victim);
            ASSERT_TRUE(survivor.open(QIODevice::ReadOnly));
            // Existence is not enough: writing through the link would leave the file there with
            // other contents. The same arguments encode to the same bytes, so the comparison is
            // exact.
            EXPECT_EQ(survivor.readAll(), picture(20, 10)) << c.what << ", " << op.what;
        }
    }
}

TEST_F(FileSafetyTest, TheStoreItselfNeitherOpensNorRemovesAForeignName)
{
    const QString victim = dir.filePath(QStringLiteral("victim.jpg"));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(picture(20, 10));
    file.close();
    // The folder has to exist, or "../../victim.jpg" could not be resolved and the test would pass
    // for the wrong reason.
    TestSupport::run(backgrounds.prepareDirectory());
    for (const QString& name : {victim, QStringLiteral("../../victim.jpg")}) {
        // Removing a foreign name reports no error yet deletes nothing, while loading one is
        // answered as a missing file even though the victim exists.
        EXPECT_TRUE(TestSupport::run(backgrounds.remove(name)).isEmpty());
        EXPECT_TRUE(QFile::exists(victim)) << name.toStdString();
        EXPECT_EQ(TestSupport::run(backgrounds.loadImage(name)).error, ThemeBackgroundError::missingFile);
    }
}

TEST_F(FileSafetyTest, ADamagedThemeFileSurvivesTheFirstRunMigration)
{
    // Cut off after a comma, so it cannot be parsed as JSON.
    const QByteArray damaged("{\"version\":1,\"presetID\":\"paper\",");
    writeThemeFile(damaged);
    // An accent preference for the migration to carry over, which is why the theme it writes is
    // marked custom.
    prefs.setValue(QStringLiteral("accentColor"), QStringLiteral("cobalt"));

    makeManager();
    TestSupport::run(manager->bootstrap());
    flush();

    // The damage is reported to the user, yet the migration still completes and is marked as done.
    EXPECT_FALSE(manager->lastError().isEmpty());
    EXPECT_EQ(prefs.boolValue(ThemeMigration::DoneKey), true);
    // The migration wrote its theme to the theme file...
    const std::optional<AppTheme> written = themeFile();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->presetID, ThemePresetID::custom);
    // ...and what the damaged file held is still there beside it.
    const QStringList kept = QDir(storage.themesDirectory()).entryList({QStringLiteral("current-theme.json.damaged-*")});
    // Exactly one copy is kept; the pattern leaves open what follows the "damaged-" part of its
    // name.
    ASSERT_EQ(kept.size(), 1);
    QFile keptFile(QDir(storage.themesDirectory()).filePath(kept.first()));
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    // The copy holds the original bytes unchanged, so the user can still recover them by hand.
    EXPECT_EQ(keptFile.readAll(), damaged);
}
