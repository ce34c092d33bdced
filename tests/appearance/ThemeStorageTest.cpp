/*
 * Exercises ThemeStorageService in two groups. Saving, loading and resetting work on the theme
 * file and the folder of background photos, and finish later, so each of these calls is wrapped in
 * TestSupport::run(). Exporting, encoding and importing are static conversions between a theme and
 * bytes. Failures come back as text in the result, with an empty text meaning success, and a load
 * that finds no file is not a failure.
 */
#include "AppearanceFixture.h"

#include "platform/Clock.h"
#include "theme/ThemeExportDocument.h"
#include "theme/ThemePresets.h"

#include <QFileInfo>
#include <QJsonObject>

using StorageTest = AppearanceTest;

namespace {
// Sets an uneven placement and a solid colour next to the photo, so that a test can tell which
// parts survive when the background is turned solid.
AppTheme photoTheme(const QString& name)
{
    AppTheme theme = ThemePresets::midnight();
    theme.background.kind = ChatBackgroundKind::image;
    theme.background.imageFileName = name;
    theme.background.imageTransform = {2, 0.25, -0.5};
    theme.background.solid = ThemeColor::fromHex(u"336699", 1);
    return theme;
}

// Only the name matters: the tests that use it convert themes to and from bytes and store no such
// photo.
const QString photoName = QStringLiteral("0F8C1D2E-3A4B-4C5D-8E9F-A0B1C2D3E4F5.jpg");
}

TEST_F(StorageTest, SavedFileIsCompactSortedAndAlwaysVersionOne)
{
    // One version below and one above the current format; both must be written as 1.
    for (const qint64 version : {qint64(0), qint64(7)}) {
        AppTheme theme = ThemePresets::paper();
        theme.version = version;
        ASSERT_TRUE(TestSupport::run(storage.saveTheme(theme)).isEmpty());
        const QByteArray bytes = themeFileBytes();
        // Members are sorted by name, so background comes first, and name, presetID and version
        // close the file.
        EXPECT_TRUE(bytes.startsWith("{\"background\":{")) << bytes.left(40).toStdString();
        EXPECT_TRUE(bytes.endsWith("\"name\":\"Paper\",\"presetID\":\"paper\",\"version\":1}"));
        EXPECT_FALSE(bytes.contains('\n'));
        EXPECT_FALSE(bytes.contains(": "));
        // Only the owner may read or write the file.
        EXPECT_EQ(TestSupport::modeBits(themeFilePath()), 0600);
    }
}

TEST_F(StorageTest, LoadOnAFreshInstallCreatesBothFoldersAndFindsNothing)
{
    const ThemeStorageService::Loaded loaded = TestSupport::run(storage.loadTheme());
    EXPECT_FALSE(loaded.theme);
    EXPECT_TRUE(loaded.error.isEmpty());
    // The load itself creates the folders; nothing in this test has done so before.
    EXPECT_TRUE(QFileInfo(storage.themesDirectory()).isDir());
    EXPECT_TRUE(QFileInfo(storage.backgroundsDirectory()).isDir());
    EXPECT_EQ(TestSupport::modeBits(storage.backgroundsDirectory()), 0700);
}

TEST_F(StorageTest, LoadRaisesAnOldVersionToOne)
{
    AppTheme theme = ThemePresets::ocean();
    theme.version = 0;
    writeThemeFile(theme);
    const ThemeStorageService::Loaded loaded = TestSupport::run(storage.loadTheme());
    ASSERT_TRUE(loaded.theme);
    EXPECT_EQ(loaded.theme->version, 1);
    // Apart from the version the theme must come back unchanged, so the expected one is raised by
    // hand before comparing.
    theme.version = 1;
    EXPECT_EQ(*loaded.theme, theme);
}

TEST_F(StorageTest, ADamagedThemeFileIsMovedAsideWithItsContent)
{
    AppTheme theme = ThemePresets::paper();
    QJsonObject json = theme.toJson();
    json.remove(QStringLiteral("background"));
    const QByteArray missingMember = QJsonDocument(json).toJson(QJsonDocument::Compact);
    // Two kinds of damage: text that breaks off and is not JSON, and valid JSON that lacks a
    // required member. Both are treated alike.
    for (const QByteArray& damaged : {QByteArray("{\"version\":1,"), missingMember}) {
        writeThemeFile(damaged);
        const ThemeStorageService::Loaded loaded = TestSupport::run(storage.loadTheme());
        EXPECT_FALSE(loaded.theme);
        EXPECT_FALSE(loaded.error.isEmpty());
        EXPECT_FALSE(QFile::exists(themeFilePath()));
        ASSERT_FALSE(loaded.movedAsidePath.isEmpty());
        QFile kept(loaded.movedAsidePath);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The file is moved, not rewritten, so its bytes must be the same as before.
        EXPECT_EQ(kept.readAll(), damaged);
        // The message names the new file, so that a user can find it.
        EXPECT_TRUE(loaded.error.contains(QFileInfo(loaded.movedAsidePath).fileName()));
    }
}

TEST_F(StorageTest, ExportIsIndentedSortedAndDated)
{
    // Fixes the time, so that exportedAt can be compared as exact text.
    ManualClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    Clock::install(&clock);
    const QByteArray bytes = ThemeStorageService::exportData(photoTheme(photoName), ThemeMode::dark);
    // The clock is a local object, so it must be uninstalled before this test returns; doing it
    // ahead of the checks means that none of them can leave it installed.
    Clock::install(nullptr);

    EXPECT_TRUE(bytes.contains("\n    \""));
    QList<qsizetype> positions;
    // Each name is searched with a line break and exactly four spaces in front, which is the
    // indent of the outermost members. The version inside the theme is indented deeper and cannot
    // match.
    for (const char* key : {"\"appearanceMode\"", "\"exportedAt\"", "\"notes\"", "\"theme\"", "\"version\""})
        positions << bytes.indexOf(QByteArray("\n    ") + key);
    // indexOf() gives -1 for a missing member. Positions that rise from a first one above 0
    // therefore prove both that all five are present and that they are sorted.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()) && positions.first() > 0);

    const QJsonObject document = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(document["exportedAt"].toString(), QStringLiteral("2026-03-04T05:06:07Z"));
    EXPECT_EQ(document["appearanceMode"].toString(), QStringLiteral("dark"));
    EXPECT_EQ(document["notes"].toString(), ThemeStorageService::ExportNote);
    EXPECT_EQ(document["version"].toInt(), 1);
    const QJsonObject background = document["theme"]["background"].toObject();
    // The theme went in with a photo; the export turns the background solid and leaves the file
    // name out.
    EXPECT_EQ(background["kind"].toString(), QStringLiteral("solid"));
    EXPECT_FALSE(background.contains("imageFileName"));
}

TEST_F(StorageTest, ImportReadsDocumentsAndBareThemes)
{
    AppTheme plain = ThemePresets::ocean();
    // The version goes in as 3 and has to come out as 1 for every row below.
    plain.version = 3;
    AppTheme expected = plain;
    expected.version = 1;

    QJsonObject oddMode = QJsonDocument::fromJson(ThemeStorageService::exportData(plain, ThemeMode::light)).object();
    // Mode text is matched by exact case, so "Dark" is unknown. That costs only the mode; the
    // theme is still imported.
    oddMode["appearanceMode"] = QStringLiteral("Dark");

    struct Case {
        const char* what;
        QByteArray data;
        std::optional<ThemeMode> mode;
    };
    const Case cases[] = {
        {"exported document", ThemeStorageService::exportData(plain, ThemeMode::light), ThemeMode::light},
        {"bare theme file", ThemeStorageService::encodeTheme(plain), std::nullopt},
        {"unknown mode text", QJsonDocument(oddMode).toJson(), std::nullopt},
    };
    for (const Case& c : cases) {
        const ThemeStorageService::Imported imported = ThemeStorageService::importData(c.data);
        ASSERT_TRUE(imported.theme) << c.what << ": " << imported.error.toStdString();
        EXPECT_EQ(*imported.theme, expected) << c.what;
        EXPECT_EQ(imported.mode, c.mode) << c.what;
    }
}

TEST_F(StorageTest, ImportTurnsAPhotoBackgroundSolidAndKeepsItsPlacement)
{
    const AppTheme theme = photoTheme(photoName);
    // exportData() already turns a photo background solid, which would hide what the import does,
    // so the test feeds it encodeTheme() instead.
    const ThemeStorageService::Imported imported = ThemeStorageService::importData(ThemeStorageService::encodeTheme(theme));
    ASSERT_TRUE(imported.theme);
    EXPECT_EQ(imported.theme->background.kind, ChatBackgroundKind::solid);
    EXPECT_FALSE(imported.theme->background.imageFileName);
    EXPECT_EQ(imported.theme->background.imageTransform, theme.background.imageTransform);
    EXPECT_EQ(imported.theme->background.solid, theme.background.solid);
}

TEST_F(StorageTest, ImportOfNeitherFormFailsWithTheThemeError)
{
    QJsonObject json = ThemePresets::paper().toJson();
    // Without its light palette the object is neither an exported document nor a complete bare
    // theme.
    json.remove(QStringLiteral("light"));
    for (const QByteArray& data : {QByteArray("not json"), QJsonDocument(json).toJson()}) {
        const ThemeStorageService::Imported imported = ThemeStorageService::importData(data);
        EXPECT_FALSE(imported.theme);
        EXPECT_FALSE(imported.error.isEmpty());
    }
    // For readable JSON the message has to name the missing member.
    EXPECT_TRUE(ThemeStorageService::importData(QJsonDocument(json).toJson()).error.contains("light"));
}

TEST_F(StorageTest, ImportRefusesANameOutOfBoundsAndSaysWhy)
{
    AppTheme theme = ThemePresets::ocean();
    theme.name = QString(200'001, u'n');
    // Both accepted forms are tried, because an exported document holds the theme one level deeper
    // than a bare theme file.
    for (const QByteArray& data : {ThemeStorageService::exportData(theme, ThemeMode::dark), ThemeStorageService::encodeTheme(theme)}) {
        const ThemeStorageService::Imported imported = ThemeStorageService::importData(data);
        EXPECT_FALSE(imported.theme);
        EXPECT_EQ(imported.error, QStringLiteral("The theme could not be read: the theme\u2019s name is longer than 200 characters."));
    }
}

TEST_F(StorageTest, ResetKeepsOrEmptiesTheBackgroundsFolder)
{
    // The round that keeps photos runs first, so the deleting round also has to remove what the
    // first one left in the folder.
    for (const bool deleting : {false, true}) {
        const QString photo = storedPhoto();
        ASSERT_TRUE(TestSupport::run(storage.saveTheme(ThemePresets::paper())).isEmpty());
        ASSERT_TRUE(TestSupport::run(storage.resetStorage(deleting)).isEmpty());
        EXPECT_FALSE(QFile::exists(themeFilePath()));
        EXPECT_EQ(QFile::exists(backgroundPath(photo)), !deleting);
        // Even when its contents are deleted, the folder itself must exist afterwards.
        EXPECT_TRUE(QFileInfo(storage.backgroundsDirectory()).isDir());
        if (deleting) {
            EXPECT_TRUE(QDir(storage.backgroundsDirectory()).isEmpty());
        }
    }
}

TEST_F(StorageTest, ResetNeverEmptiesAFolderThatALinkPointsTo)
{
    QTemporaryDir outside;
    QFile keep(outside.filePath(QStringLiteral("keep.jpg")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // QFile::link() does not create missing folders, so the themes folder is made first.
    QDir().mkpath(storage.themesDirectory());
    ASSERT_TRUE(QFile::link(outside.path(), storage.backgroundsDirectory()));

    EXPECT_TRUE(TestSupport::run(storage.resetStorage(true)).isEmpty());
    // The reset has to remove the link itself and not follow it, or the file outside would be
    // lost.
    EXPECT_TRUE(QFile::exists(keep.fileName()));
    const QFileInfo backgroundsFolder(storage.backgroundsDirectory());
    // isDir() follows links and would be true for one as well, so isSymLink() is needed to show
    // that a real folder has taken the link's place.
    EXPECT_TRUE(backgroundsFolder.isDir() && !backgroundsFolder.isSymLink());
}
