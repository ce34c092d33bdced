// Each file the application rewrites in place survives its writer being killed at any moment: it
// still decodes, keeps what the interrupted save did not touch, and holds either the version last
// reported saved or the one being written. (Conversation files have such a test beside their store.)
#include "KilledWriter.h"
#include "TestSupport.h"
#include "appearance/ThemeStorageService.h"
#include "engine/ModelMemoryStore.h"
#include "platform/PreferenceStore.h"
#include "theme/ThemePresets.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
constexpr int FileRounds = 15;

// A versioned value that shows whether it was written whole: its version, then a body made from it.
QString versionedText(qint64 version, int length)
{
    const QString head = QStringLiteral("v%1:").arg(version);
    return head + QString(length - head.size(), QChar(u'a' + char16_t(version % 26)));
}

std::optional<qint64> versionOf(const QString& text, int length)
{
    bool ok = false;
    const qint64 version = text.mid(1, text.indexOf(QLatin1Char(':')) - 1).toLongLong(&ok);
    if (!ok || !text.startsWith(QLatin1Char('v')) || text != versionedText(version, length))
        return std::nullopt;
    return version;
}

// ---- Per-model instructions: the table is one file, rewritten on every change.
const QString MemoryProvider = QStringLiteral("crash-provider");
constexpr int MemoryLength = 1900; // near the per-model limit, for a longer write
constexpr int FixedModels = 6;

QString fixedModel(int n) { return QStringLiteral("fixed-%1").arg(n); }

// ---- Settings: one file holding every value.
const QString PreferencesStateKey = QStringLiteral("crash.state");
const QVariantMap fixedPreferences {
    {QStringLiteral("crash.flag"), true},
    {QStringLiteral("crash.count"), qint64(9007199254740993)},
    {QStringLiteral("crash.list"), QVariantList {QStringLiteral("a"), 1.5, QByteArray("\x00\xff", 2)}},
};
constexpr int PreferencesLength = 16 * 1024;

// ---- The applied theme: one file in the themes folder, its version in the theme's name.
constexpr int ThemeNameLength = 64;
}

// The writer halves: started by the tests below as children of this same program.
TEST(KilledWriterChild, ModelInstructions)
{
    const auto job = KilledWriter::assignment();
    if (!job)
        GTEST_SKIP() << "runs only as the child of a crash-safety test";
    ModelMemoryStore store(job->path);
    for (int n = 0; n < FixedModels; ++n) {
        if (!store.hasMemory(MemoryProvider, fixedModel(n))) {
            ASSERT_TRUE(store.setMemory(versionedText(n, MemoryLength), MemoryProvider, fixedModel(n)));
        }
    }
    for (qint64 version = job->firstVersion; KilledWriter::parentAlive(); ++version) {
        ASSERT_TRUE(store.setMemory(versionedText(version, MemoryLength), MemoryProvider, QStringLiteral("changing")));
        KilledWriter::reportSaved(version);
    }
}

TEST(KilledWriterChild, Preferences)
{
    const auto job = KilledWriter::assignment();
    if (!job)
        GTEST_SKIP() << "runs only as the child of a crash-safety test";
    JsonPreferenceStore store(job->path);
    for (auto it = fixedPreferences.cbegin(); it != fixedPreferences.cend(); ++it) {
        if (!store.contains(it.key())) {
            ASSERT_TRUE(store.setValue(it.key(), it.value()));
        }
    }
    for (qint64 version = job->firstVersion; KilledWriter::parentAlive(); ++version) {
        ASSERT_TRUE(store.setValue(PreferencesStateKey, versionedText(version, PreferencesLength)));
        KilledWriter::reportSaved(version);
    }
}

TEST(KilledWriterChild, Theme)
{
    const auto job = KilledWriter::assignment();
    if (!job)
        GTEST_SKIP() << "runs only as the child of a crash-safety test";
    ThemeStorageService storage(job->path);
    AppTheme theme = ThemePresets::ocean();
    for (qint64 version = job->firstVersion; KilledWriter::parentAlive(); ++version) {
        theme.name = versionedText(version, ThemeNameLength);
        ASSERT_EQ(TestSupport::run(storage.saveTheme(theme)), QString());
        KilledWriter::reportSaved(version);
    }
}

class FileCrashSafety : public ::testing::Test {
protected:
    // Kills the writer `FileRounds` times; after each kill `versionOnDisk` reads the file as the
    // application does (recording a failure and answering none when it cannot).
    void killRepeatedly(const char* writerTest, const QString& path, const std::function<std::optional<qint64>()>& versionOnDisk)
    {
        const unsigned seed = std::random_device()();
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        for (int round = 0; round < FileRounds; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            const QList<qint64> saved = KilledWriter::killDuringSaves(writerTest, path, round * KilledWriter::RoundStep, random);
            ASSERT_FALSE(saved.isEmpty());
            const std::optional<qint64> onDisk = versionOnDisk();
            ASSERT_TRUE(onDisk.has_value());
            EXPECT_TRUE(*onDisk == saved.last() || *onDisk == saved.last() + 1)
                << "version " << *onDisk << " on disk, " << saved.last() << " reported last";
            QDirIterator movedAside(dir.path(), {QStringLiteral("*.damaged-*")}, QDir::Files, QDirIterator::Subdirectories);
            ASSERT_FALSE(movedAside.hasNext()) << "the file was unreadable: " << movedAside.next().toStdString();
        }
    }

    QTemporaryDir dir {QDir(TestSupport::processRoot()).filePath(QStringLiteral("crash-XXXXXX"))};
    QString file = QDir(dir.path()).filePath(QStringLiteral("written.json"));
    QString folder = QDir(dir.path()).filePath(QStringLiteral("Themes"));
};

TEST_F(FileCrashSafety, ModelInstructionsFile)
{
    killRepeatedly("KilledWriterChild.ModelInstructions", file, [&]() -> std::optional<qint64> {
        const ModelMemoryStore store(file);
        for (int n = 0; n < FixedModels; ++n)
            EXPECT_EQ(store.memory(MemoryProvider, fixedModel(n)), versionedText(n, MemoryLength)) << "lost an entry";
        const std::optional<qint64> version = versionOf(store.memory(MemoryProvider, QStringLiteral("changing")), MemoryLength);
        EXPECT_TRUE(version.has_value()) << "the changing entry is missing or torn";
        return version;
    });
}

TEST_F(FileCrashSafety, PreferencesFile)
{
    killRepeatedly("KilledWriterChild.Preferences", file, [&]() -> std::optional<qint64> {
        const JsonPreferenceStore store(file);
        EXPECT_TRUE(store.movedAsidePath().isEmpty());
        for (auto it = fixedPreferences.cbegin(); it != fixedPreferences.cend(); ++it)
            EXPECT_EQ(store.value(it.key()), it.value()) << "lost " << it.key().toStdString();
        const std::optional<qint64> version =
            versionOf(store.stringValue(PreferencesStateKey).value_or(QString()), PreferencesLength);
        EXPECT_TRUE(version.has_value()) << "the changing value is missing or torn";
        return version;
    });
}

TEST_F(FileCrashSafety, ThemeFile)
{
    killRepeatedly("KilledWriterChild.Theme", folder, [&]() -> std::optional<qint64> {
        ThemeStorageService storage(folder);
        const ThemeStorageService::Loaded loaded = TestSupport::run(storage.loadTheme());
        EXPECT_EQ(loaded.error, QString());
        if (!loaded.theme)
            return std::nullopt;
        AppTheme expected = ThemePresets::ocean();
        expected.name = loaded.theme->name;
        EXPECT_EQ(*loaded.theme, expected) << "the theme came back changed";
        const std::optional<qint64> version = versionOf(loaded.theme->name, ThemeNameLength);
        EXPECT_TRUE(version.has_value()) << "the theme's name is torn";
        return version;
    });
}
