/*
 * Exercises the way photos and files become pending attachments, from the single encoder and
 * reader calls up to whole imports through the chat model. Photos are decoded, shrunk and
 * re-encoded, then enter the list together; files are read as they are and enter one at a time.
 * Both paths share a limit of 12 MB for one item, 32 MB in total and eight attachments, and report
 * refusals through the engine's last error. The loader and reader can be replaced on the model,
 * which lets tests dictate sizes, count calls or record threads.
 */
#include "ChatFixture.h"
#include "PhotoFixtures.h"

#include "engine/AttachmentSecurity.h"
#include "ui/chat/ImageEncoder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace PhotoFixtures;

namespace {
// 12 × 1024 × 1024 bytes, the limit for one attachment; an item of exactly this size is still
// accepted.
constexpr qint64 MB12 = 12'582'912;

// A source that reports no size and keeps giving bytes, counting what was taken from it.
class EndlessSource : public QIODevice {
public:
    // Unbuffered matters: with its own buffer QIODevice would read ahead, and given() would count
    // more than the consumer asked for.
    explicit EndlessSource(qint64 total) : m_total(total) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    // The base class adds whatever sits in its own buffer, as Qt asks of an override.
    qint64 bytesAvailable() const override { return m_total - m_given + QIODevice::bytesAvailable(); }
    qint64 given() const { return m_given; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Once the total has been handed out this is 0, so the count stops exactly at m_total.
        const qint64 n = std::min(maxSize, m_total - m_given);
        std::memset(data, 'a', size_t(n));
        m_given += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_total;
    qint64 m_given = 0;
};
}

// Fixture with a temporary folder for the source files and helpers that run an import to its end
// before returning, so a test can check names and errors on the next line.
class AttachmentIntakeTest : public ChatFixture {
protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        // No provider is connected; taking in attachments does not depend on one.
        start({}, false);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // The file need not exist, which the tests for missing files rely on.
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }

    QUrl write(const QString& name, const QByteArray& bytes)
    {
        // The local QFile closes on return, which flushes the bytes before an import opens the
        // file.
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return url(name);
    }
    // A file of `size` bytes that takes no room on disk.
    QUrl sized(const QString& name, qint64 size)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return url(name);
    }
    QUrl photo(const QString& name, int width = 40, int height = 30)
    {
        return write(name, encoded(picture(width, height), "png"));
    }

    void pickPhotos(const QList<QUrl>& urls)
    {
        model->setPhotoItems(urls);
        // The import runs on after setPhotoItems returns and empties the selection when it is
        // finished, so an empty selection is the sign to go on. A failed assertion here leaves
        // this helper, not the calling test.
        ASSERT_TRUE(TestSupport::spinUntil([&] { return model->photoItems().isEmpty(); }, 30000));
    }
    void importFiles(const QList<QUrl>& urls) { TestSupport::run(model->loadFiles(urls)); }

    QStringList pendingNames() const
    {
        QStringList names;
        for (const Attachment& a : model->pendingAttachments()->attachments())
            names << a.filename;
        return names;
    }
    QString lastError() const { return engine->lastErrorText(); }

    static ChatViewModel::PickedPhoto sizedPhoto(int index, qint64 bytes)
    {
        // The bytes are filler, not a JPEG. This stands in for the loader's result, so the limits
        // can be tested at exact sizes without decoding anything.
        return {true, Attachment{QUuid::createUuid(), QStringLiteral("photo-%1.jpg").arg(index), "image/jpeg", QByteArray(bytes, 'p')}};
    }

    QTemporaryDir dir;
};

// ---- Encoder ----

TEST(ImageEncoder, NullImageGivesNothingAndBothFormatsDecodeBackToTheSameSize)
{
    // A null image yields no value, not an empty byte array, so callers can tell failure by
    // testing the optional.
    EXPECT_FALSE(ImageEncoder::encode(QImage(), ImageEncoder::Format::PNG));
    EXPECT_FALSE(ImageEncoder::encode(QImage(), ImageEncoder::Format::JPEG, 90));

    const QImage image = picture(123, 45);
    const std::optional<QByteArray> png = ImageEncoder::encode(image, ImageEncoder::Format::PNG);
    const std::optional<QByteArray> jpeg = ImageEncoder::encode(image, ImageEncoder::Format::JPEG, 90);
    ASSERT_TRUE(png && jpeg);
    // Checks the leading bytes of each format, so a mix-up of the two encoders would show even
    // though both results decode.
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    EXPECT_TRUE(jpeg->startsWith("\xff\xd8"));
    EXPECT_EQ(decodedSize(*png), QSize(123, 45));
    EXPECT_EQ(decodedSize(*jpeg), QSize(123, 45));
}

// ---- One photo ----

struct PhotoCase {
    const char* name;
    // A function instead of ready bytes: the cases are built when the suite is registered, and the
    // large pictures are drawn just when their own case runs.
    std::function<QByteArray()> bytes;
    const char* filename; // nullptr: refused
    const char* mimeType;
    QSize size;
};

class NormalizedPhoto : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(NormalizedPhoto, DecodesUprightWithinTheSideLimitAndPicksTheFormatByAlpha)
{
    const PhotoCase& c = GetParam();
    QBuffer buffer;
    buffer.setData(c.bytes());
    buffer.open(QIODevice::ReadOnly);
    // The index 3 is the photo's place in the selection and reappears in the expected names,
    // photo-3.jpg and photo-3.png.
    const std::optional<Attachment> result = ChatViewModel::normalizedPhotoAttachment(&buffer, 3);
    if (!c.filename) {
        EXPECT_FALSE(result);
        // A refused case has no expected type or size, so the checks below must not run for it.
        return;
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(result->filename, QString::fromLatin1(c.filename));
    EXPECT_EQ(result->mimeType, QString::fromLatin1(c.mimeType));
    EXPECT_FALSE(result->id.isNull());
    // The size is read back from the encoded bytes, so it covers shrinking, rotation and encoding
    // together.
    EXPECT_EQ(decodedSize(result->data), c.size);
    if (result->mimeType == QLatin1String("image/jpeg")) {
        // Quality 90 lands between what 80 and 100 give for the same pixels.
        const QImage decoded = QImage::fromData(result->data);
        EXPECT_GT(result->data.size(), ImageEncoder::encode(decoded, ImageEncoder::Format::JPEG, 80)->size());
        EXPECT_LT(result->data.size(), ImageEncoder::encode(decoded, ImageEncoder::Format::JPEG, 100)->size());
    }
}

// The longest side is brought down to 4096 with the proportions kept: 6000 × 3000 becomes 4096
// wide and 3000 × 4096 / 6000 = 2048 high. EXIF orientation 6 is a quarter turn, so 300 × 200
// comes out as 200 × 300. The format follows the alpha channel, not the pixels: an ARGB picture
// becomes a PNG even when fully opaque. Damaged input and absurd declared sizes give no
// attachment.
INSTANTIATE_TEST_SUITE_P(
    Photos, NormalizedPhoto,
    ::testing::Values(
        PhotoCase{"OpaqueKeepsItsSize", [] { return encoded(picture(1000, 800), "png"); }, "photo-3.jpg", "image/jpeg", {1000, 800}},
        PhotoCase{"AlphaChannelWithOpaquePixels",
                  [] { return encoded(picture(64, 48, QImage::Format_ARGB32), "png"); }, "photo-3.png", "image/png", {64, 48}},
        PhotoCase{"WideShrunkToTheLongestSide", [] { return encoded(picture(6000, 3000), "jpeg"); }, "photo-3.jpg", "image/jpeg", {4096, 2048}},
        PhotoCase{"WideWithAlphaShrunk",
                  [] { return encoded(picture(6000, 3000, QImage::Format_ARGB32), "png"); }, "photo-3.png", "image/png", {4096, 2048}},
        PhotoCase{"OrientationApplied", [] { return jpegWithOrientation(picture(300, 200), 6); }, "photo-3.jpg", "image/jpeg", {200, 300}},
        PhotoCase{"OrientationAppliedAfterShrinking",
                  [] { return jpegWithOrientation(picture(6000, 3000), 6); }, "photo-3.jpg", "image/jpeg", {2048, 4096}},
        PhotoCase{"NotAPicture", [] { return QByteArray("ftypheic but not really a picture"); }, nullptr, nullptr, {}},
        PhotoCase{"TruncatedPicture", [] { return encoded(picture(200, 200), "png").left(60); }, nullptr, nullptr, {}},
        PhotoCase{"DeclaresTenBillionPixels", [] { return rgbPng(100'000, 100'000, 1); }, nullptr, nullptr, {}}),
    [](const ::testing::TestParamInfo<PhotoCase>& info) { return std::string(info.param.name); });

TEST(NormalizedPhotoLarge, AHundredMegapixelPhotoIsAccepted)
{
    QBuffer buffer;
    // 10,000 × 10,000 is a hundred million pixels. A guard against oversized pictures must let
    // this through while still refusing the ten billion declared in the table above.
    buffer.setData(rgbPng(10'000, 10'000, 10'000));
    buffer.open(QIODevice::ReadOnly);
    const std::optional<Attachment> result = ChatViewModel::normalizedPhotoAttachment(&buffer, 1);
    ASSERT_TRUE(result);
    EXPECT_EQ(decodedSize(result->data), QSize(4096, 4096));
}

// ---- Photo imports ----

TEST_F(AttachmentIntakeTest, PhotosStopAtTheCountLimitAndKeepThoseAlreadyTaken)
{
    // Six of the eight places are taken, so of the five photos picked the first two enter and the
    // third meets the limit.
    for (int i = 0; i < 6; ++i)
        model->pendingAttachments()->append(file(QStringLiteral("f%1.txt").arg(i), "text/plain", 10));
    QList<QUrl> picked;
    for (int i = 1; i <= 5; ++i)
        picked << photo(QStringLiteral("p%1.png").arg(i));

    // Records how many rows each signal covers. Two photos landing in rows 6 to 7 give 7 - 6 + 1 =
    // 2 in one signal; adding them singly would give two entries of 1.
    QList<int> insertions;
    QObject::connect(model->pendingAttachments(), &QAbstractItemModel::rowsInserted, model.get(),
                     [&](const QModelIndex&, int first, int last) { insertions << last - first + 1; });
    pickPhotos(picked);

    EXPECT_EQ(pendingNames().mid(6), (QStringList{"photo-1.jpg", "photo-2.jpg"}));
    EXPECT_EQ(insertions, QList<int>{2}); // together, at the end
    EXPECT_EQ(lastError(), "Too many attachments (max 8).");
}

TEST_F(AttachmentIntakeTest, RefusedAndUndeliveredPhotosLeaveGapsInTheNames)
{
    const QUrl first = photo("a.png");
    const QUrl broken = write("b.heic", "not a picture this machine can decode");
    const QUrl missing = url("gone.png");
    // A pipe with no writer: a plain open for reading would block, so the import has to turn it
    // away before that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);
    const QUrl pipe = url("pipe.png");
    // The alpha channel makes this one a PNG, hence the .png name among the expected ones.
    const QUrl last = write("e.png", encoded(picture(30, 30, QImage::Format_ARGB32), "png"));

    pickPhotos({first, missing, pipe, last});
    // The number is the place in the selection, not a running count: the fourth item stays photo-4
    // though two before it were skipped.
    EXPECT_EQ(pendingNames(), (QStringList{"photo-1.jpg", "photo-4.png"}));
    EXPECT_FALSE(engine->lastError()); // what the picker cannot deliver is skipped without a word

    pickPhotos({first, broken, last});
    EXPECT_EQ(pendingNames().mid(2), (QStringList{"photo-1.jpg", "photo-3.png"}));
    // A file that can be read but not decoded does set an error, unlike one that is never
    // delivered, and the photos after it still enter.
    EXPECT_EQ(lastError(), "Could not process photo 2.");
    QSet<QUuid> ids;
    for (const Attachment& a : model->pendingAttachments()->attachments())
        ids.insert(a.id);
    // Two imports with two accepted photos each make four distinct ids.
    EXPECT_EQ(ids.size(), 4); // the same picture picked again is a new attachment
}

TEST_F(AttachmentIntakeTest, ThePickerTakesFiveAndTheSameSelectionAgainIsANewImport)
{
    QList<QUrl> picked;
    for (int i = 1; i <= 7; ++i)
        picked << photo(QStringLiteral("p%1.png").arg(i), 8, 8);
    QList<QList<QUrl>> seen;
    // Records every change of the selection. An import shows up twice: once when the selection is
    // set and once when it is emptied at the end.
    QObject::connect(model.get(), &ChatViewModel::photoItemsChanged, model.get(), [&] { seen << model->photoItems(); });

    pickPhotos(picked);
    EXPECT_EQ(model->pendingAttachments()->count(), 5);
    ASSERT_EQ(seen.size(), 2);
    // The selection is already cut to five when the first signal goes out, so listeners do not see
    // the other two.
    EXPECT_EQ(seen[0], picked.mid(0, 5));
    EXPECT_TRUE(seen[1].isEmpty());

    // This works because the selection was emptied after the first import; the same URL then
    // counts as a change again.
    pickPhotos({picked[0]});
    EXPECT_EQ(model->pendingAttachments()->count(), 6);
    EXPECT_FALSE(engine->lastError());

    model->setPhotoItems({}); // an empty selection does nothing
    // Two signals for each of the two imports; the empty selection added none.
    EXPECT_EQ(seen.size(), 4);
}

TEST_F(AttachmentIntakeTest, PhotoSizeLimitsApplyToTheReEncodedBytes)
{
    model->pendingAttachments()->append(file("big.txt", "text/plain", MB12 * 2));
    // 33,554,432 - 25,165,824 leaves 8,388,608 bytes.
    const qint64 room = 33'554'432 - MB12 * 2; // 8 MB left
    // The first is one byte over the limit for a single photo and is skipped. The second fits and
    // leaves 3,388,608 bytes, and the third is one byte more than that. The fourth would fit but
    // is not taken, because exceeding the total ends the import.
    const QList<qint64> sizes{MB12 + 1, 5'000'000, room - 5'000'000 + 1, 10};
    // The index given to the loader starts at 1, as in the file names.
    model->setPhotoLoader([&](const QUrl&, int index) { return sizedPhoto(index, sizes[index - 1]); });

    engine->setLastError(QStringLiteral("earlier"));
    pickPhotos({url("1"), url("2"), url("3"), url("4")});

    EXPECT_EQ(pendingNames(), (QStringList{"big.txt", "photo-2.jpg"}));
    EXPECT_EQ(lastError(), "Attachments are too large in total (max 32 MB).");

    model->setPhotoLoader([&](const QUrl&, int index) { return sizedPhoto(index, MB12 + 1); });
    pickPhotos({url("1"), url("2")});
    // Both photos are refused, and the later message replaces the earlier.
    EXPECT_EQ(lastError(), "Photo 2 is too large (max 12 MB).");

    model->setPhotoLoader([&](const QUrl&, int index) { return sizedPhoto(index, MB12); });
    // Without this the total limit would interfere: about 30 MB are already pending, and another
    // 12 MB would not fit.
    model->pendingAttachments()->clear();
    pickPhotos({url("1")});
    EXPECT_EQ(pendingNames(), QStringList{"photo-1.jpg"}); // exactly the limit is accepted
    EXPECT_EQ(lastError(), "Photo 2 is too large (max 12 MB)."); // a success clears nothing
}

// ---- One file ----

struct FileCase {
    const char* name;
    // Creates the file just before its case is read. All cases share one folder, and the checks
    // after the loop read limit.txt and a.txt again.
    std::function<QUrl()> make;
    const char* mimeType; // nullptr: refused with `failure`
    const char* failure;
};

TEST_F(AttachmentIntakeTest, FilesAreReadWithinTheLimitAndTypedByTheirNameAlone)
{
    const QByteArray pngBytes = encoded(picture(4, 4), "png");
    // Removing all permissions does not keep the superuser from reading, so the last check is left
    // out when running as root.
    const bool root = ::geteuid() == 0;
    const QList<FileCase> cases{
        {"exactly the limit", [this] { return sized("limit.txt", MB12); }, "text/plain", nullptr},
        {"one byte more, refused unread",
         [this] {
             // With all permissions removed, an ordinary user who tried to open the file would get
             // "Could not read". The size message therefore shows that the size is checked first.
             const QUrl u = sized("over.txt", MB12 + 1);
             ::chmod(QFile::encodeName(u.toLocalFile()).constData(), 0);
             return u;
         },
         nullptr, "over.txt is too large (max 12 MB)."},
        {"unknown extension", [this] { return write("data.unknownext", "x"); }, "application/octet-stream", nullptr},
        {"no extension", [this] { return write("Makefile", "all:\n"); }, "application/octet-stream", nullptr},
        {"content never sniffed", [&] { return write("a.txt", pngBytes); }, "text/plain", nullptr},
        {"a blocked type", [this] { return write("setup.exe", "MZ"); }, nullptr, "File type not allowed: setup.exe"},
        {"blocked by extension though generic", [this] { return write("bundle.zip", "PK"); }, nullptr,
         "File type not allowed: bundle.zip"},
        {"a link to a regular file",
         [this] {
             // The link is not itself a regular file, so the check must follow it to its target.
             // The type comes from the link's own name.
             write("target.md", "# hi");
             QFile::link(path("target.md"), path("link.md"));
             return url("link.md");
         },
         "text/markdown", nullptr},
        {"missing", [this] { return url("gone.txt"); }, nullptr, "Could not read gone.txt."},
        {"a folder",
         [this] {
             // The .txt ending would be allowed, so the refusal can come just from this being a
             // folder.
             QDir(path("")).mkdir("folder.txt");
             return url("folder.txt");
         },
         nullptr, "Could not read folder.txt."},
        {"an endless device", [] { return QUrl::fromLocalFile("/dev/zero"); }, nullptr, "Could not read zero."},
        {"a named pipe, refused without waiting for a writer",
         [this] {
             ::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600);
             return url("pipe.txt");
         },
         nullptr, "Could not read pipe.txt."},
        {"not on this disk", [] { return QUrl("https://127.0.0.1/remote.txt"); }, nullptr, "Could not read remote.txt."},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ChatViewModel::ImportResult result = ChatViewModel::readImportedAttachment(c.make());
        if (c.mimeType) {
            ASSERT_TRUE(std::holds_alternative<Attachment>(result));
            const Attachment& a = std::get<Attachment>(result);
            EXPECT_EQ(a.mimeType, QString::fromLatin1(c.mimeType));
            // Whatever the reader accepts must also pass the security check by type and name, so
            // the two cannot drift apart unnoticed.
            EXPECT_TRUE(AttachmentSecurity::isAllowedMIME(a.mimeType, a.filename));
            EXPECT_FALSE(a.id.isNull());
        } else {
            ASSERT_TRUE(std::holds_alternative<AttachmentImportFailure>(result));
            EXPECT_EQ(std::get<AttachmentImportFailure>(result).message, QString::fromLatin1(c.failure));
        }
    }
    // std::get throws if the result is a failure, so no separate check of the variant is needed.
    const auto limit = std::get<Attachment>(ChatViewModel::readImportedAttachment(url("limit.txt")));
    EXPECT_EQ(limit.data.size(), MB12);
    EXPECT_EQ(limit.filename, "limit.txt");
    EXPECT_EQ(std::get<Attachment>(ChatViewModel::readImportedAttachment(url("a.txt"))).data, pngBytes);

    // A file this user may not read; the superuser reads anything, so the case says nothing there.
    const QUrl locked = write("locked.txt", "secret");
    ::chmod(QFile::encodeName(locked.toLocalFile()).constData(), 0);
    if (!root) {
        const auto refused = ChatViewModel::readImportedAttachment(locked);
        ASSERT_TRUE(std::holds_alternative<AttachmentImportFailure>(refused));
        EXPECT_EQ(std::get<AttachmentImportFailure>(refused).message, "Could not read locked.txt.");
    }
}

TEST(ImportedAttachment, AWrongRecordedSizeStopsTheReadOneBytePastTheLimit)
{
    EndlessSource source(20 * 1024 * 1024);
    // The recorded size says 0 while the source holds 20 MB, so the limit has to be enforced
    // during the read as well.
    const ChatViewModel::ImportResult result = ChatViewModel::importedAttachment("stream.txt", source, qint64(0));
    ASSERT_TRUE(std::holds_alternative<AttachmentImportFailure>(result));
    EXPECT_EQ(std::get<AttachmentImportFailure>(result).message, "stream.txt is too large (max 12 MB).");
    // One byte past the limit is enough to tell "too large" from "exactly full", so the read stops
    // at 12,582,913 bytes.
    EXPECT_EQ(source.given(), MB12 + 1);

    EndlessSource exact(MB12);
    // With no recorded size at all, a source of exactly the limit is still accepted.
    EXPECT_TRUE(std::holds_alternative<Attachment>(ChatViewModel::importedAttachment("exact.txt", exact, std::nullopt)));
}

// ---- File imports ----

TEST_F(AttachmentIntakeTest, FilesEnterOneByOneAndTheLastRefusalStays)
{
    QList<int> counts;
    // Files enter as they are read, giving the counts 1, 2 and 3, whereas photos arrive in a
    // single insertion.
    QObject::connect(model->pendingAttachments(), &PendingAttachmentsModel::countChanged, model.get(),
                     [&] { counts << model->pendingAttachments()->count(); });
    importFiles({write("setup.exe", "MZ"), write("ok.txt", "a"), url("gone.txt"), write("ok2.md", "b"),
                 QUrl::fromLocalFile("/dev/zero"), write("ok3.csv", "c")});
    EXPECT_EQ(pendingNames(), (QStringList{"ok.txt", "ok2.md", "ok3.csv"}));
    EXPECT_EQ(counts, (QList<int>{1, 2, 3}));
    EXPECT_EQ(lastError(), "Could not read zero.");
}

TEST_F(AttachmentIntakeTest, FilesStopAtTheCountAndTotalLimits)
{
    // Seven places are taken, so there is room for exactly one file.
    for (int i = 0; i < 7; ++i)
        model->pendingAttachments()->append(file(QStringLiteral("f%1.txt").arg(i), "text/plain", 1));
    int reads = 0;
    // Wraps the real reader to count its calls without changing the outcome.
    model->setFileReader([&](const QUrl& u) {
        ++reads;
        return ChatViewModel::readImportedAttachment(u);
    });
    importFiles({write("a.txt", "a"), write("b.txt", "b")});
    EXPECT_EQ(pendingNames().mid(7), QStringList{"a.txt"});
    EXPECT_EQ(reads, 1); // the second is not even read
    EXPECT_EQ(lastError(), "Too many attachments (max 8).");

    model->pendingAttachments()->clear();
    model->pendingAttachments()->append(file("one.txt", "text/plain", MB12));
    model->pendingAttachments()->append(file("two.txt", "text/plain", MB12));
    // Clears the count error from the first half, so the message checked below must come from this
    // import.
    engine->setLastError(std::nullopt);
    // 25,165,824 + 5,000,000 fits under 33,554,432, but another 5,000,000 would reach 35,165,824.
    // The one-byte file would still fit, yet it stays out because passing the total ends the
    // import.
    importFiles({sized("c.txt", 5'000'000), sized("d.txt", 5'000'000), sized("e.txt", 1)});
    EXPECT_EQ(pendingNames(), (QStringList{"one.txt", "two.txt", "c.txt"}));
    EXPECT_EQ(lastError(), "Attachments are too large in total (max 32 MB).");
}

TEST_F(AttachmentIntakeTest, AnEmptySelectionDoesNothingAndTheImportersErrorIsShown)
{
    model->handleFileImport({});
    // The condition is never met, so this merely turns the event loop for 20 ms and gives a
    // wrongly started import time to show itself.
    TestSupport::spinUntil([] { return false; }, 20);
    EXPECT_EQ(model->pendingAttachments()->count(), 0);
    EXPECT_FALSE(engine->lastError());

    model->handleFileImportFailure(QStringLiteral("The folder could not be opened."));
    EXPECT_EQ(lastError(), "The folder could not be opened.");

    model->handleFileImport({write("note.txt", "hello")});
    // handleFileImport returns before the file has been read, unlike the importFiles helper, so
    // the test waits for the attachment to appear.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return model->pendingAttachments()->count() == 1; }));
}

// ---- Threads ----

TEST_F(AttachmentIntakeTest, ReadingDecodingAndEncodingRunOffTheMainThreadWhileItKeepsTurning)
{
    // Guards the two lists, which are appended to off the main thread; the tick counter is atomic
    // because the main thread raises it while a worker polls it.
    QMutex mutex;
    QList<QThread*> threads;
    QList<bool> mainTurned;
    std::atomic<int> ticks{0};
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    // Each piece of work waits, after doing its job, for the main loop to turn a few times: on the
    // main thread that would never happen.
    const auto record = [&] {
        const int before = ticks;
        // Keeps the test from hanging if the work did run on the main thread: the ticks would
        // stand still, and after five seconds false is recorded.
        const QDeadlineTimer deadline(5000);
        while (ticks < before + 3 && !deadline.hasExpired())
            QThread::msleep(1);
        QMutexLocker lock(&mutex);
        threads << QThread::currentThread();
        mainTurned << (ticks >= before + 3);
    };
    model->setFileReader([&](const QUrl& u) {
        // The real work comes first and is recorded on the same thread, so the thread noted is the
        // one that did the reading.
        auto result = ChatViewModel::readImportedAttachment(u);
        record();
        return result;
    });
    model->setPhotoLoader([&](const QUrl& u, int index) {
        auto result = ChatViewModel::loadPickedPhoto(u, index);
        record();
        return result;
    });

    importFiles({sized("big.txt", MB12)});
    pickPhotos({write("wide.jpg", encoded(picture(4096, 2048), "jpeg"))});

    EXPECT_EQ(pendingNames(), (QStringList{"big.txt", "photo-1.jpg"}));
    // One entry from the file and one from the photo; the loop below indexes both lists up to this
    // size.
    ASSERT_EQ(threads.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(threads[i], QThread::currentThread());
        EXPECT_TRUE(mainTurned[i]);
    }
}
