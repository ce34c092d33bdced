#pragma once

#include "appearance/ThemeBackgroundError.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QStringView>
#include <QThreadPool>
#include <optional>

// The photos a theme can show behind the chat, in "Themes/Backgrounds" of application support.
// A picked photo is decoded upright, scaled down to at most 2400 pixels on its longer edge and
// stored as HEIC when this system can write it, JPEG otherwise. A theme refers to a photo only
// by the file name returned here.
//
// Calls run one at a time, in the order they were made, on a thread of their own; results come
// back to the awaiting (main) thread. Only names of the form this store writes (an upper- or
// lower-case UUID with ".heic" or ".jpg") are ever opened or removed, and only inside its folder,
// so a name read from a theme file cannot reach any other file.
class ThemeBackgroundStore {
public:
    static constexpr int maxLongEdge = 2400;
    static constexpr int jpegQuality = 82;
    static constexpr int heicQuality = 78;

    explicit ThemeBackgroundStore(QString directory);
    ~ThemeBackgroundStore(); // waits for the call in progress

    ThemeBackgroundStore(const ThemeBackgroundStore&) = delete;
    ThemeBackgroundStore& operator=(const ThemeBackgroundStore&) = delete;

    // <application support>/Themes/Backgrounds.
    static QString defaultDirectory();
    static ThemeBackgroundStore* shared();            // the installed store, created on first use otherwise
    static void install(ThemeBackgroundStore* store); // not owned; nullptr restores the default

    QString directory() const { return m_directory; }

    // "<UUID>.heic" or "<UUID>.jpg", nothing else: no folder, no other stem.
    static bool isStoredFileName(QStringView name);

    struct Imported {
        QString fileName; // empty on failure
        QString error;    // the failure's text; empty on success
    };
    struct Loaded {
        QImage image; // null on failure
        std::optional<ThemeBackgroundError> error;
    };

    // Empty on success, else the failure's text.
    QCoro::Task<QString> prepareDirectory();
    // Stores one photo under a new UUID, or under `preferredName` (trimmed) when that is a UUID;
    // a file of that name is replaced. Any other preferred name is refused with writeFailed.
    QCoro::Task<Imported> importImageData(QByteArray data, std::optional<QString> preferredName = std::nullopt);
    // missingFile when no regular file of that name is in the folder (a foreign name included),
    // invalidImage when it does not decode.
    QCoro::Task<Loaded> loadImage(QString fileName);
    // Removes the named photo. An absent, empty or foreign name, or a missing file, does nothing.
    // Empty on success, else the failure's text.
    QCoro::Task<QString> remove(std::optional<QString> fileName);

private:
    QString m_directory;
    QThreadPool m_queue;
};
