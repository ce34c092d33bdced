/*
 * Checks what importing or clearing a background photo does to the theme, the photo files, the
 * cached image and the pending save. While viewing, a change reaches the applied theme at once and
 * the previous photo's file is removed; while editing, it stays in the draft and the applied
 * photo's file remains until the draft is applied. Each test builds its manager first, since that
 * also sets the manual timer, then calls flush() to let store work finish before looking at the
 * folder. Saves of the theme file happen when the test advances the timer.
 */
#include "AppearanceFixture.h"

#include "theme/ThemePresets.h"

using BackgroundImportTest = AppearanceTest;

namespace {
QStringList photosIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files);
}
}

TEST_F(BackgroundImportTest, ImportingWhileViewingReplacesAndRemovesThePreviousPhoto)
{
    makeManager();
    const QString previous = storedPhoto();
    ChatBackgroundConfig config = photoBackground(previous);
    // Both values differ from a fresh photo's, so the checks below can tell them apart: the import
    // resets the transform, which belonged to the old picture, but keeps the readability mode.
    config.imageTransform = {1.5, 0.2, 0.3};
    config.readability = ChatReadabilityMode::darkScrim;
    manager->setBackground(config);
    // Gets the first save out of the way, so the count taken below covers it and the theme file
    // exists before it is read.
    timer->advance(ThemeManager::persistDelayMs);
    flush();
    const int writesBefore = timer->fired();

    TestSupport::run(manager->importBackgroundImage(picture(64, 48)));
    flush();
    const ChatBackgroundConfig& now = manager->appliedTheme().background;
    ASSERT_TRUE(now.imageFileName);
    EXPECT_NE(*now.imageFileName, previous);
    EXPECT_EQ(now.kind, ChatBackgroundKind::image);
    EXPECT_EQ(now.imageTransform, ThemeImageTransform::identity());
    EXPECT_EQ(now.readability, ChatReadabilityMode::darkScrim);
    EXPECT_EQ(photosIn(backgrounds.directory()), QStringList{*now.imageFileName});
    // The import only schedules the save; nothing more is written until the delay has passed.
    EXPECT_TRUE(timer->isPending());
    timer->advance(ThemeManager::persistDelayMs);
    EXPECT_EQ(timer->fired(), writesBefore + 1);
    // The timer's action starts a write that finishes later, so the file is polled rather than
    // read once.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return themeFile()->background == now; }));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return manager->cachedImageFileName() == now.imageFileName; }));
}

TEST_F(BackgroundImportTest, ImportingWhileEditingKeepsTheAppliedPhotoUntilApplied)
{
    makeManager();
    const QString applied = storedPhoto();
    manager->setBackground(photoBackground(applied));
    manager->beginEditing();
    TestSupport::run(manager->importBackgroundImage(picture(64, 48)));
    flush();
    const std::optional<QString> drafted = manager->draftTheme()->background.imageFileName;
    ASSERT_TRUE(drafted && *drafted != applied);
    EXPECT_TRUE(QFile::exists(backgroundPath(applied)));

    manager->cancelEditing();
    flush();
    EXPECT_TRUE(QFile::exists(backgroundPath(*drafted))); // a discarded draft's photo stays
    EXPECT_EQ(manager->appliedTheme().background.imageFileName, applied);
    // Cancelling also brings the cached image back from the drafted photo to the applied one.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return manager->cachedImageFileName() == applied; }));
}

TEST_F(BackgroundImportTest, BytesThatAreNoImageSetLastErrorAndChangeNothing)
{
    makeManager();
    const AppTheme before = manager->appliedTheme();
    TestSupport::run(manager->importBackgroundImage("not an image"));
    EXPECT_EQ(manager->lastError(), QStringLiteral("Could not read that image."));
    EXPECT_EQ(manager->appliedTheme(), before);
    EXPECT_FALSE(timer->isPending());
}

TEST_F(BackgroundImportTest, ClearingKeepsTheKindUnlessItWasAPhoto)
{
    struct Case {
        ChatBackgroundKind before;
        ChatBackgroundKind after;
    };
    // A photo background falls back to solid, while a gradient that merely carries a photo name
    // stays a gradient; in both cases the name and the file go.
    for (const Case c : {Case{ChatBackgroundKind::image, ChatBackgroundKind::solid},
                         Case{ChatBackgroundKind::gradient, ChatBackgroundKind::gradient}}) {
        makeManager();
        const QString photo = storedPhoto();
        ChatBackgroundConfig config = photoBackground(photo);
        config.kind = c.before;
        config.solid = ThemeColor::fromHex(u"335577", 1);
        manager->setBackground(config);
        manager->clearBackgroundImage();
        flush();
        const ChatBackgroundConfig& now = manager->appliedTheme().background;
        EXPECT_EQ(now.kind, c.after);
        EXPECT_EQ(now.solid, config.solid);
        EXPECT_FALSE(now.imageFileName);
        EXPECT_FALSE(QFile::exists(backgroundPath(photo)));
    }
}

TEST_F(BackgroundImportTest, ClearingWhileEditingEmptiesTheCacheAndLeavesTheFileToApply)
{
    makeManager();
    const QString photo = storedPhoto();
    manager->setBackground(photoBackground(photo));
    // Waits until the photo is really cached, otherwise the null check after clearing would prove
    // nothing.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !manager->cachedBackgroundImage().isNull(); }));

    manager->beginEditing();
    manager->clearBackgroundImage();
    // Checked before any events run: the cache empties within the call itself.
    EXPECT_TRUE(manager->cachedBackgroundImage().isNull());
    flush();
    EXPECT_TRUE(QFile::exists(backgroundPath(photo)));

    manager->applyEditing();
    flush();
    EXPECT_FALSE(QFile::exists(backgroundPath(photo)));
}
