/*
 * Exercises the background store directly, without a theme manager: pictures are encoded in
 * memory, imported, and then read back from disk to check size, orientation, format, permissions
 * and name. An import yields either a stored file name or an error text, so the tests look at the
 * error before they use the name. Loading and removing work by that same name. TestSupport::run()
 * finishes each store task before the next step, so no flush is needed here.
 */
#include "AppearanceFixture.h"

#include <QFileInfo>
#include <QImageReader>

using BackgroundStoreTest = AppearanceTest;

namespace {
// Reports the size as a viewer would show it, with any orientation tag applied. An unreadable file
// gives a null image of size 0 by 0, which matches no expected size.
QSize storedSize(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read().size();
}
}

TEST_F(BackgroundStoreTest, ImportBoundsTheLongerEdgeAndNeverEnlarges)
{
    struct Case {
        const char* what;
        QSize input;
        const char* format;
        QSize stored;
    };
    // The longer edge is held to 2400 and the other follows in proportion: 10000x500 shrinks by
    // 0.24 to 2400x120, and 500x3000 by 0.8 to 400x2400. Pictures at or below the limit keep their
    // size.
    const Case cases[] = {
        {"panorama", {10000, 500}, "jpeg", {2400, 120}},
        {"portrait", {500, 3000}, "jpeg", {400, 2400}},
        {"small photo", {1200, 800}, "jpeg", {1200, 800}},
        {"exactly at the limit", {2400, 10}, "jpeg", {2400, 10}},
        {"png without scaled decoding", {3000, 200}, "png", {2400, 160}},
    };
    for (const Case& c : cases) {
        const QByteArray input = picture(c.input.width(), c.input.height(), c.format);
        const ThemeBackgroundStore::Imported imported = TestSupport::run(backgrounds.importImageData(input));
        ASSERT_TRUE(imported.error.isEmpty()) << c.what << ": " << imported.error.toStdString();
        const QString path = backgroundPath(imported.fileName);
        EXPECT_EQ(storedSize(path), c.stored) << c.what;
        // Only the owner may read or write a stored photo.
        EXPECT_EQ(TestSupport::modeBits(path), 0600) << c.what;
    }
}

TEST_F(BackgroundStoreTest, ARotatedPhotoIsStoredUpright)
{
    // The pixels are 3000x1000, but the tag turns them to 1000x3000 for display; bounding the
    // longer edge to 2400 scales by 0.8, hence 800x2400 below.
    const QByteArray input = withOrientation(picture(3000, 1000), 6);
    {
        QBuffer buffer;
        buffer.setData(input);
        QImageReader probe(&buffer);
        // Proves that Qt reads the hand-made tag. Without it, a broken fixture would look like a
        // fault in the store.
        ASSERT_EQ(probe.transformation(), QImageIOHandler::TransformationRotate90) << "the fixture carries no turn";
    }
    const ThemeBackgroundStore::Imported imported = TestSupport::run(backgrounds.importImageData(input));
    ASSERT_TRUE(imported.error.isEmpty());
    // Read without applying any tag: the pixels themselves are upright.
    QImageReader reader(backgroundPath(imported.fileName));
    reader.setAutoTransform(false);
    EXPECT_EQ(reader.read().size(), QSize(800, 2400));
}

TEST_F(BackgroundStoreTest, WritesHeicWhenAWriterExistsElseJpeg)
{
    const QString name = storedPhoto();
    // The expected extension depends on the image plugins present at run time, so it is asked for
    // rather than fixed.
    const bool heic = QImageWriter::supportedImageFormats().contains("heic");
    EXPECT_TRUE(name.endsWith(heic ? QStringLiteral(".heic") : QStringLiteral(".jpg"))) << name.toStdString();
    EXPECT_TRUE(ThemeBackgroundStore::isStoredFileName(name));
    if (!heic) {
        QFile file(backgroundPath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Looks at the content as well, since a file name alone does not show which format was
        // written.
        EXPECT_TRUE(file.read(3).startsWith("\xFF\xD8\xFF"));
    }
}

TEST_F(BackgroundStoreTest, NamesAreNewUuidsUnlessAUuidIsPreferred)
{
    const QByteArray input = picture(30, 20);
    const auto first = TestSupport::run(backgrounds.importImageData(input));
    // A preferred name of nothing but blanks counts as no preference, so this import gets a new
    // name too.
    const auto second = TestSupport::run(backgrounds.importImageData(input, QStringLiteral("   ")));
    EXPECT_NE(first.fileName, second.fileName);
    // Generated stems are in upper case: turning one to upper case changes nothing.
    EXPECT_EQ(first.fileName.section('.', 0, 0), first.fileName.section('.', 0, 0).toUpper());

    const QString stem = QStringLiteral("0F8C1D2E-3A4B-4C5D-8E9F-A0B1C2D3E4F5");
    // Surrounding blanks and the line break are trimmed before the name is judged, so the stem is
    // accepted as it stands.
    const auto named = TestSupport::run(backgrounds.importImageData(input, QStringLiteral("  %1\n").arg(stem)));
    ASSERT_TRUE(named.error.isEmpty());
    EXPECT_EQ(named.fileName.section('.', 0, 0), stem);
    // Importing under a name already in use replaces the file. The width changes from 30 to 60, so
    // the size check shows that the new picture took its place.
    const auto replaced = TestSupport::run(backgrounds.importImageData(picture(60, 20), stem));
    EXPECT_EQ(replaced.fileName, named.fileName);
    EXPECT_EQ(storedSize(backgroundPath(named.fileName)), QSize(60, 20));
}

TEST_F(BackgroundStoreTest, APreferredNameThatIsNotAUuidIsRefused)
{
    // These would lead out of the folder or are simply no UUID. They are refused with an error
    // instead of being swapped for a generated name.
    for (const QString& name : {QStringLiteral("../escape"), QStringLiteral("/tmp/x"), QStringLiteral("holiday")}) {
        const auto imported = TestSupport::run(backgrounds.importImageData(picture(30, 20), name));
        EXPECT_EQ(imported.error, QStringLiteral("Could not save the background image."));
        EXPECT_TRUE(imported.fileName.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.jpg"))));
    // A refused name leaves no file behind in the folder either.
    EXPECT_TRUE(QDir(backgrounds.directory()).entryList(QDir::Files).isEmpty());
}

TEST_F(BackgroundStoreTest, BytesThatAreNoImageWriteNothing)
{
    const auto imported = TestSupport::run(backgrounds.importImageData(QByteArray("definitely not a picture")));
    EXPECT_EQ(imported.error, QStringLiteral("Could not read that image."));
    EXPECT_TRUE(QDir(backgrounds.directory()).entryList(QDir::Files).isEmpty());
}

TEST_F(BackgroundStoreTest, LoadAndRemove)
{
    const QString name = storedPhoto(40, 30);
    const ThemeBackgroundStore::Loaded loaded = TestSupport::run(backgrounds.loadImage(name));
    EXPECT_EQ(loaded.image.size(), QSize(40, 30));
    EXPECT_FALSE(loaded.error);

    // No name and an empty name both mean there is nothing to remove: no error is returned and the
    // stored photo stays.
    for (const std::optional<QString>& nothing : {std::optional<QString>(), std::optional<QString>(QString())})
        EXPECT_TRUE(TestSupport::run(backgrounds.remove(nothing)).isEmpty());
    EXPECT_TRUE(QFile::exists(backgroundPath(name)));

    EXPECT_TRUE(TestSupport::run(backgrounds.remove(name)).isEmpty());
    EXPECT_FALSE(QFile::exists(backgroundPath(name)));
    EXPECT_TRUE(TestSupport::run(backgrounds.remove(name)).isEmpty()); // already gone: no error
    const ThemeBackgroundStore::Loaded gone = TestSupport::run(backgrounds.loadImage(name));
    EXPECT_TRUE(gone.image.isNull());
    // A missing file gives both a null image and an error, so the caller can say why there is no
    // picture.
    ASSERT_TRUE(gone.error);
    EXPECT_EQ(errorText(*gone.error), QStringLiteral("Background image is missing."));
}

TEST_F(BackgroundStoreTest, AStoredNameThatHoldsNoImageIsInvalid)
{
    // The name is well formed and the file exists, so only decoding can fail; that is reported as
    // an invalid image, not as a missing file.
    const QString name = QStringLiteral("0F8C1D2E-3A4B-4C5D-8E9F-A0B1C2D3E4F5.jpg");
    QDir().mkpath(backgrounds.directory());
    QFile file(backgroundPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text, not pixels");
    file.close();
    const ThemeBackgroundStore::Loaded loaded = TestSupport::run(backgrounds.loadImage(name));
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(*loaded.error, ThemeBackgroundError::invalidImage);
}
