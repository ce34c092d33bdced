#pragma once

#include "ManualDebounceTimer.h"
#include "TestSupport.h"
#include "appearance/ThemeBackgroundStore.h"
#include "appearance/ThemeManager.h"
#include "appearance/ThemeStorageService.h"
#include "platform/PreferenceStore.h"
#include "theme/AppTheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Replaces a file's bytes, as a user's editor or another copy of the app would.
inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A private themes folder, an in-memory preference store, the two stores over that folder, and a
// theme manager on a manual debounce timer.
class AppearanceTest : public ::testing::Test {
protected:
    void SetUp() override { PreferenceStore::install(&prefs); }
    void TearDown() override
    {
        manager.reset();
        PreferenceStore::install(nullptr);
    }

    ThemeManager& makeManager()
    {
        auto owned = std::make_unique<ManualDebounceTimer>();
        timer = owned.get();
        manager = std::make_unique<ThemeManager>(&storage, &backgrounds, std::move(owned));
        return *manager;
    }

    // Every call handed to either store before this one has finished, and its result has
    // reached the main thread.
    void flush()
    {
        TestSupport::run(storage.prepare());
        TestSupport::run(backgrounds.prepareDirectory());
        QCoreApplication::processEvents();
    }

    QString themeFilePath() const { return storage.themeFilePath(); }
    QString backgroundPath(const QString& name) const { return QDir(backgrounds.directory()).filePath(name); }

    QByteArray themeFileBytes() const
    {
        QFile file(themeFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::optional<AppTheme> themeFile() const
    {
        const QByteArray bytes = themeFileBytes();
        if (bytes.isEmpty())
            return std::nullopt;
        return AppTheme::fromJson(QJsonDocument::fromJson(bytes).object());
    }
    void writeThemeFile(const QByteArray& bytes) const
    {
        QDir().mkpath(storage.themesDirectory());
        QFile file(themeFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void writeThemeFile(const AppTheme& theme) const
    {
        writeThemeFile(QJsonDocument(theme.toJson()).toJson(QJsonDocument::Compact));
    }

    // An encoded picture of the given stored size.
    static QByteArray picture(int width, int height, const char* format = "jpeg")
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.write(image);
        return bytes;
    }

    // A JPEG with an EXIF orientation tag (6: turn 90 degrees clockwise to show), as cameras
    // write it.
    static QByteArray withOrientation(const QByteArray& jpeg, char orientation)
    {
        QByteArray exif("\xFF\xE1\x00\x22"
                        "Exif\x00\x00"
                        "MM\x00\x2A\x00\x00\x00\x08" // big-endian TIFF header, first IFD at 8
                        "\x00\x01"                       // one entry
                        "\x01\x12\x00\x03\x00\x00\x00\x01", // Orientation, SHORT, count 1
                        4 + 6 + 8 + 2 + 8);
        exif.append('\0').append(orientation).append(QByteArray(2, '\0')); // the value
        exif.append(QByteArray(4, '\0'));                                 // no next IFD
        return jpeg.left(2) + exif + jpeg.mid(2); // right after the start-of-image marker
    }

    // A photo stored through the background store, by its file name.
    QString storedPhoto(int width = 40, int height = 30)
    {
        const ThemeBackgroundStore::Imported imported = TestSupport::run(backgrounds.importImageData(picture(width, height)));
        EXPECT_TRUE(imported.error.isEmpty()) << imported.error.toStdString();
        return imported.fileName;
    }

    static ChatBackgroundConfig photoBackground(const QString& name)
    {
        ChatBackgroundConfig config = ChatBackgroundConfig::none();
        config.kind = ChatBackgroundKind::image;
        config.imageFileName = name;
        return config;
    }

    QTemporaryDir dir;
    PreferenceStore prefs;
    ThemeStorageService storage{dir.path() + QStringLiteral("/Themes")};
    ThemeBackgroundStore backgrounds{dir.path() + QStringLiteral("/Themes/Backgrounds")};
    ManualDebounceTimer* timer = nullptr;
    std::unique_ptr<ThemeManager> manager;
};
