#pragma once

#include "appearance/DebounceTimer.h"
#include "theme/AppTheme.h"
#include "theme/ChatBackgroundConfig.h"
#include "theme/ResolvedTheme.h"
#include "theme/ThemeColor.h"
#include "theme/ThemeMode.h"
#include "theme/ThemePresetID.h"
#include "theme/ThemeRole.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ThemeBackgroundStore;
class ThemeStorageService;

// The one owner of the theme on screen: the applied theme (the one in the theme file), the draft
// an open editor works on, the appearance mode, and the decoded background photo. It mirrors the
// theme on screen into ThemeRuntime, loads the theme file once at start-up, writes changes
// 350 ms after the last one (an immediate write replaces a pending one), and keeps the legacy
// "themeMode" and "accentColor" preferences up to date.
//
// Main thread only. File and image work runs on the two stores' own threads.
class ThemeManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY isEditingChanged)
    Q_PROPERTY(bool hasUnsavedDraft READ hasUnsavedDraft NOTIFY draftThemeChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(QImage cachedBackgroundImage READ cachedBackgroundImage NOTIFY cachedBackgroundImageChanged)
public:
    static constexpr int persistDelayMs = 350;
    static inline const QString ThemeModeKey = QStringLiteral("themeMode");
    static inline const QString AccentKey = QStringLiteral("accentColor");

    // The shared stores and an event-loop timer.
    explicit ThemeManager(QObject* parent = nullptr);
    ThemeManager(ThemeStorageService* storage, ThemeBackgroundStore* backgrounds,
                 std::unique_ptr<DebounceTimer> persistTimer, QObject* parent = nullptr);
    ~ThemeManager() override;

    static ThemeManager* shared();             // the installed manager, created on first use otherwise
    static void install(ThemeManager* manager); // not owned

    ThemeStorageService* storage() const { return m_storage; }
    ThemeBackgroundStore* backgrounds() const { return m_backgrounds; }

    // Quorspan: the default palettes, no chat background.
    static AppTheme defaultTheme();
    // "light" and "dark" exactly; anything else (other case, empty, absent) is the system mode.
    static ThemeMode modeFromStoredText(const std::optional<QString>& text);
    // The legacy accent name of the applied light accent: "teal", "cobalt", "emerald", "slate"
    // for their exact colours, "sky" for every other.
    static QString legacyAccentName(const AppTheme& theme);

    const AppTheme& appliedTheme() const { return m_applied; }
    const std::optional<AppTheme>& draftTheme() const { return m_draft; }
    // The draft while there is one, else the applied theme: what the user sees.
    const AppTheme& activeTheme() const { return m_draft ? *m_draft : m_applied; }
    bool isEditing() const { return m_isEditing; }
    bool hasUnsavedDraft() const { return m_draft && *m_draft != m_applied; }
    QString lastError() const { return m_lastError; }
    // The one who showed the error clears it.
    void clearLastError() { setLastError({}); }
    QImage cachedBackgroundImage() const { return m_cachedImage; }
    std::optional<QString> cachedImageFileName() const { return m_cachedImageFileName; }

    ThemeMode appearanceMode() const { return m_mode; }
    // Every assignment, also of the current mode, stores "themeMode", hands it to the preference
    // mirror and schedules a write.
    void setAppearanceMode(ThemeMode mode);

    // Once per process, also after a failure: prepare the folders, load the theme file, migrate
    // the legacy settings, then show the theme and its photo and refresh the legacy accent.
    // Announces `bootstrapped` at its end.
    QCoro::Task<void> bootstrap();
    // The start-up load has ended (the stored theme, if any, is the applied one).
    bool isBootstrapped() const { return m_isBootstrapped; }
    // The start-up load has begun and not yet ended.
    bool isBootstrapping() const { return m_didBootstrap && !m_isBootstrapped; }

    // The theme on screen, for the given appearance and accessibility settings; also makes it the
    // runtime copy. No file or image work.
    ResolvedTheme resolve(bool dark, bool increaseContrast, bool reduceTransparency);

    // --- Editing: while editing, changes go to the draft and nothing is written.
    void beginEditing();
    // The draft becomes the applied theme and is written at once; the former photo is removed
    // when no theme names it any more. Nothing happens without a draft.
    void applyEditing();
    void cancelEditing();
    void selectPreset(ThemePresetID id);
    void setColor(ThemeColor colour, ThemeRole role, bool dark);
    void setBackground(const ChatBackgroundConfig& config);
    void replaceAppliedTheme(const AppTheme& theme, bool persist);
    // The applied theme (never the draft) as an export document.
    QByteArray exportJSON() const;
    // Empty on success; on failure the text, and nothing changed.
    QString importJSON(const QByteArray& data);
    // System appearance, the default theme, "sky", all in place when this returns; the old photo
    // and the theme file go afterwards, and the task completes once the default theme is written
    // again (callers need not wait for it).
    QCoro::Task<void> resetAppearance();

    // --- Background photos.
    // Stores the photo and makes it the active theme's background; a failure goes to lastError
    // and changes nothing.
    QCoro::Task<void> importBackgroundImage(QByteArray data);
    void clearBackgroundImage();

signals:
    void bootstrapped();
    void appliedThemeChanged();
    void draftThemeChanged();
    void appearanceModeChanged();
    void isEditingChanged();
    void lastErrorChanged();
    void cachedBackgroundImageChanged();

private:
    void mutate(const std::function<void(AppTheme&)>& change);
    void setApplied(AppTheme theme);
    void setDraft(std::optional<AppTheme> theme);
    void setEditing(bool editing);
    void setLastError(const QString& text);
    void setCache(QImage image, std::optional<QString> fileName);
    void mirrorActiveTheme() const;

    void schedulePersist(bool immediate);
    QCoro::Task<void> writeAppliedTheme();
    void syncLegacyAccentMirror();
    void reloadBackgroundImageIfNeeded(const ChatBackgroundConfig& config);
    QCoro::Task<void> loadBackgroundImage(QString fileName, quint64 generation);
    // A name the applied theme or the draft still uses is kept.
    bool isImageInUse(const QString& fileName) const;
    QCoro::Task<void> removeImageIfUnused(std::optional<QString> fileName);

    ThemeStorageService* m_storage;
    ThemeBackgroundStore* m_backgrounds;
    std::unique_ptr<DebounceTimer> m_persistTimer;

    AppTheme m_applied;
    std::optional<AppTheme> m_draft;
    ThemeMode m_mode = ThemeMode::system;
    QImage m_cachedImage;
    std::optional<QString> m_cachedImageFileName;
    bool m_isEditing = false;
    QString m_lastError;
    bool m_didBootstrap = false;
    bool m_isBootstrapped = false;
    quint64 m_imageLoadGeneration = 0;
};
