#pragma once

#include "theme/AppTheme.h"
#include "theme/ThemeMode.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QThreadPool>
#include <optional>

// The theme's files: "Themes" in application support, the applied theme in it as
// "current-theme.json" (compact JSON, keys sorted, version 1), the "Backgrounds" folder beside it,
// and the conversion to and from the exported theme document.
//
// Disk calls run one at a time, in the order they were made, on a thread of their own; results
// come back to the awaiting (main) thread. Conversions touch no disk and run where called.
//
// A theme's photo name is accepted only in the form the background store writes; any other name
// (a path, "..", a name of a file the store never wrote) is dropped when a theme is read from the
// theme file, imported or exported.
class ThemeStorageService {
public:
    static inline const QString ThemeFileName = QStringLiteral("current-theme.json");
    static inline const QString ExportNote =
        QStringLiteral("Background photos are not included in v1 export. Re-add images after import.");

    explicit ThemeStorageService(QString themesDirectory);
    ~ThemeStorageService(); // waits for the call in progress

    ThemeStorageService(const ThemeStorageService&) = delete;
    ThemeStorageService& operator=(const ThemeStorageService&) = delete;

    // <application support>/Themes; the per-user runtime folder's "Themes" when there is no
    // application-support folder.
    static QString defaultThemesDirectory();
    static ThemeStorageService* shared();            // the installed service, created on first use otherwise
    static void install(ThemeStorageService* store); // not owned; nullptr restores the default

    QString themesDirectory() const { return m_directory; }
    QString themeFilePath() const;
    QString backgroundsDirectory() const;

    struct Loaded {
        std::optional<AppTheme> theme; // none when there is no theme file, or on failure
        QString error;                 // the failure's text; empty when none
        QString movedAsidePath;        // where a damaged theme file was kept; empty when none
    };
    struct Imported {
        std::optional<AppTheme> theme; // none on failure
        std::optional<ThemeMode> mode;
        QString error;
    };

    // Creates the themes and backgrounds folders. Empty on success, else the failure's text.
    QCoro::Task<QString> prepare();
    // Prepares, then reads the theme file. A file that cannot be read or decoded is moved aside
    // (never left for the next save to overwrite) and reported as the failure.
    QCoro::Task<Loaded> loadTheme();
    // Prepares, then writes the theme with version 1, atomically. Empty on success.
    QCoro::Task<QString> saveTheme(AppTheme theme);
    // Prepares, removes the theme file, and with `deletingBackgrounds` empties the backgrounds
    // folder. Empty on success, else the first failure's text (which stops the reset).
    QCoro::Task<QString> resetStorage(bool deletingBackgrounds);

    // The export document, pretty-printed with sorted keys; a photo background becomes solid.
    static QByteArray exportData(const AppTheme& theme, ThemeMode mode);
    // An export document, or else a bare theme as stored in the theme file. The theme comes back
    // with version 1 and a photo background turned solid without a name; the mode is none for a
    // bare theme or a mode text that names no mode. Nothing is written.
    static Imported importData(const QByteArray& data);

    // The theme file's bytes: compact, sorted keys, version 1.
    static QByteArray encodeTheme(AppTheme theme);
    // Drops a photo name that is not one the background store writes.
    static void dropForeignImageName(AppTheme& theme);

private:
    QString m_directory;
    QThreadPool m_queue;
};
