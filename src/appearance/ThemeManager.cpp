/*
 * Holds the applied theme, an optional draft for the editor, the light or dark mode and the
 * decoded background photo. Edits pass through mutate(), which changes the draft while editing;
 * otherwise it changes the applied theme, schedules a delayed write and updates the stored accent
 * name. The setters only store and announce, so their callers must then mirror the active theme to
 * ThemeRuntime and start whatever write or photo load is due. Storage and photo work is awaited,
 * and the coroutines check that the manager still exists before they touch it again. bootstrap()
 * loads the saved theme; until then the default one is in force.
 */
#include "appearance/ThemeManager.h"

#include "appearance/QtDebounceTimer.h"
#include "appearance/ThemeBackgroundStore.h"
#include "appearance/ThemeMigration.h"
#include "appearance/ThemeStorageService.h"
#include "engine/CloudPrefs.h"
#include "platform/Logging.h"
#include "platform/PreferenceStore.h"
#include "theme/Theme.h"
#include "theme/ThemePresets.h"
#include "theme/ThemeRuntime.h"

#include <QPointer>

QUOR_LOGGING_CATEGORY(lcThemeManager, "ThemeManager")

namespace {
ThemeManager* installedManager = nullptr;

struct LegacyAccent {
    const char* hex;
    Theme::Accent accent;
};
// The hex texts must stay in upper case, because the lookup converts the theme's colour to upper
// case before comparing.
constexpr LegacyAccent legacyAccents[] = {
    {"#0E837C", Theme::Accent::teal},
    {"#2F4FC0", Theme::Accent::cobalt},
    {"#16A06A", Theme::Accent::emerald},
    {"#47586A", Theme::Accent::slate},
};

Theme::Accent legacyAccent(const AppTheme& theme)
{
    // Only the light accent is looked at. One that reads "#16a06a" becomes "#16A06A" and gives
    // emerald; a colour outside the table gives sky.
    const QString hex = theme.light[ThemeRole::accent].hexString().toUpper();
    for (const LegacyAccent& row : legacyAccents) {
        if (hex == QLatin1String(row.hex))
            return row.accent;
    }
    return Theme::Accent::sky;
}
} // namespace

ThemeManager::ThemeManager(QObject* parent)
    : ThemeManager(ThemeStorageService::shared(), ThemeBackgroundStore::shared(),
                   std::make_unique<QtDebounceTimer>(), parent)
{
}

ThemeManager::ThemeManager(ThemeStorageService* storage, ThemeBackgroundStore* backgrounds,
                           std::unique_ptr<DebounceTimer> persistTimer, QObject* parent)
    : QObject(parent),
      m_storage(storage),
      m_backgrounds(backgrounds),
      m_persistTimer(std::move(persistTimer)),
      m_applied(defaultTheme()),
      // Read without the appearance step: starting up stores and writes nothing.
      m_mode(modeFromStoredText(PreferenceStore::shared()->stringValue(ThemeModeKey)))
{
    // Gives ThemeRuntime the default theme at once, so it has one before bootstrap() has loaded
    // the saved theme.
    mirrorActiveTheme();
}

ThemeManager::~ThemeManager()
{
    // Clears the global pointer only if it is this manager: shared() must not return a destroyed
    // object, and another manager installed meanwhile must stay.
    if (installedManager == this)
        installedManager = nullptr;
}

ThemeManager* ThemeManager::shared()
{
    if (!installedManager)
        installedManager = new ThemeManager(); // lives for the process
    return installedManager;
}

void ThemeManager::install(ThemeManager* manager) { installedManager = manager; }

AppTheme ThemeManager::defaultTheme()
{
    return ThemePresets::theme(ThemePresetID::quorspan);
}

ThemeMode ThemeManager::modeFromStoredText(const std::optional<QString>& text)
{
    // An empty optional equals neither text, so a missing or unknown value ends as system.
    if (text == QStringLiteral("light"))
        return ThemeMode::light;
    if (text == QStringLiteral("dark"))
        return ThemeMode::dark;
    return ThemeMode::system;
}

QString ThemeManager::legacyAccentName(const AppTheme& theme)
{
    return rawValue(legacyAccent(theme));
}

// --- State changes and their announcements.

void ThemeManager::setApplied(AppTheme theme)
{
    // An equal theme causes no signal, so callers may set the theme without comparing first.
    if (theme == m_applied)
        return;
    m_applied = std::move(theme);
    emit appliedThemeChanged();
    if (m_draft)
        emit draftThemeChanged(); // hasUnsavedDraft compares against the applied theme
}

void ThemeManager::setDraft(std::optional<AppTheme> theme)
{
    if (theme == m_draft)
        return;
    m_draft = std::move(theme);
    emit draftThemeChanged();
}

void ThemeManager::setEditing(bool editing)
{
    if (editing == m_isEditing)
        return;
    m_isEditing = editing;
    emit isEditingChanged();
}

void ThemeManager::setLastError(const QString& text)
{
    // Announced even when the text is unchanged, so the same failure happening twice is reported
    // twice.
    m_lastError = text;
    emit lastErrorChanged();
}

void ThemeManager::setCache(QImage image, std::optional<QString> fileName)
{
    // Images are not compared pixel by pixel. No signal is sent only when both the old and the new
    // image are null and the name stays the same; replacing a photo with an identical one still
    // counts as a change.
    const bool changed = !(image.isNull() && m_cachedImage.isNull()) || fileName != m_cachedImageFileName;
    m_cachedImage = std::move(image);
    m_cachedImageFileName = std::move(fileName);
    if (changed)
        emit cachedBackgroundImageChanged();
}

void ThemeManager::mirrorActiveTheme() const
{
    // Neither setApplied() nor setDraft() does this, so each path that changes a theme has to call
    // it afterwards, or ThemeRuntime keeps the former one.
    ThemeRuntime::update(activeTheme());
}

// --- Appearance, writes, legacy accent, photo cache.

void ThemeManager::setAppearanceMode(ThemeMode mode)
{
    if (mode != m_mode) {
        m_mode = mode;
        emit appearanceModeChanged();
    }
    // Done even when the mode is unchanged: choosing system with nothing stored yet still records
    // the choice, although no signal is sent.
    PreferenceStore::shared()->setValue(ThemeModeKey, rawValue(mode));
    CloudPrefs::set(rawValue(mode), ThemeModeKey);
    schedulePersist(false);
}

void ThemeManager::schedulePersist(bool immediate)
{
    // Dropping the pending call first keeps a delayed write from following an immediate one. It
    // also restarts the delay, so a run of quick colour changes ends in one write after the last
    // of them.
    m_persistTimer->cancel();
    // The applied theme is taken when the write starts, so a replacement that asked for no
    // write of its own is not overwritten by an older copy. A draft is never written.
    if (immediate) {
        // A QCoro task starts when called and goes on after the returned task is dropped, so there
        // is no need to await it here.
        writeAppliedTheme();
        return;
    }
    // The lambda can hold a plain this because the manager owns the timer, and the pending call
    // goes away with it.
    m_persistTimer->start(persistDelayMs, [this] { writeAppliedTheme(); });
}

QCoro::Task<void> ThemeManager::writeAppliedTheme()
{
    // The manager may be destroyed during the await. The pointer is then null and must be tested
    // before a member is used.
    QPointer<ThemeManager> self(this);
    const QString error = co_await m_storage->saveTheme(m_applied);
    if (self && !error.isEmpty())
        setLastError(error);
}

void ThemeManager::syncLegacyAccentMirror()
{
    const Theme::Accent accent = legacyAccent(m_applied);
    const QString name = rawValue(accent);
    PreferenceStore* defaults = PreferenceStore::shared();
    // Compared first so that an unchanged accent causes no preference or cloud write; mutate()
    // comes here after each edit outside the editor. Theme::setAccent below runs either way.
    if (defaults->stringValue(AccentKey) != name) {
        defaults->setValue(AccentKey, name);
        CloudPrefs::set(name, AccentKey);
    }
    Theme::setAccent(accent);
}

void ThemeManager::reloadBackgroundImageIfNeeded(const ChatBackgroundConfig& config)
{
    const std::optional<QString>& name = config.imageFileName;
    if (config.kind != ChatBackgroundKind::image || !name || name->isEmpty()) {
        // A load still running would otherwise bring the photo back after it was cleared.
        ++m_imageLoadGeneration;
        setCache({}, std::nullopt);
        return;
    }
    // The name alone is not enough: without an image there is nothing to show, and the photo is
    // loaded again.
    if (m_cachedImageFileName == name && !m_cachedImage.isNull())
        return;
    // Each load carries its own number. If photo A starts as 4 and photo B as 5, A finds 5 when it
    // finishes and its result is dropped, whichever ends first.
    loadBackgroundImage(*name, ++m_imageLoadGeneration);
}

QCoro::Task<void> ThemeManager::loadBackgroundImage(QString fileName, quint64 generation)
{
    QPointer<ThemeManager> self(this);
    ThemeBackgroundStore::Loaded loaded = co_await m_backgrounds->loadImage(fileName);
    if (!self || generation != m_imageLoadGeneration)
        co_return;
    if (loaded.image.isNull()) {
        qCInfo(lcThemeManager, "the background photo could not be loaded");
        // The former photo is not kept, since the theme no longer names it. With the cache empty,
        // the next request for this file tries the load again.
        setCache({}, std::nullopt);
    } else {
        setCache(std::move(loaded.image), fileName);
    }
}

bool ThemeManager::isImageInUse(const QString& fileName) const
{
    // The draft counts as well: a photo that only the draft names is still needed if the draft is
    // applied.
    return m_applied.background.imageFileName == fileName || (m_draft && m_draft->background.imageFileName == fileName);
}

QCoro::Task<void> ThemeManager::removeImageIfUnused(std::optional<QString> fileName)
{
    // The themes are checked at the time of the call, so callers must have replaced the applied
    // theme already; otherwise the former photo still counts as used and stays.
    if (!fileName || fileName->isEmpty() || isImageInUse(*fileName))
        co_return;
    // A failure is only logged: the theme no longer names the file.
    co_await m_backgrounds->remove(fileName);
}

// --- Start-up and resolving.

QCoro::Task<void> ThemeManager::bootstrap()
{
    if (m_didBootstrap)
        co_return;
    // Set before the first await, so a second call made during the load returns at once. That call
    // can therefore finish before the theme is loaded; m_isBootstrapped and the signal mark the
    // real end.
    m_didBootstrap = true;
    QPointer<ThemeManager> self(this);

    const QString prepared = co_await m_storage->prepare();
    if (!self)
        co_return;
    // When the storage cannot be prepared, the load is skipped and the default theme stays, but
    // the migration and the steps after it still run.
    if (!prepared.isEmpty()) {
        setLastError(prepared);
    } else {
        // A damaged file is moved aside inside the load, before the migration below could
        // replace it.
        ThemeStorageService::Loaded loaded = co_await m_storage->loadTheme();
        if (!self)
            co_return;
        // An error wins over a theme. With neither, nothing was saved and the default theme
        // remains.
        if (!loaded.error.isEmpty())
            setLastError(loaded.error);
        else if (loaded.theme)
            setApplied(std::move(*loaded.theme));
    }

    co_await ThemeMigration::migrateIfNeeded(PreferenceStore::shared(), this);
    if (!self)
        co_return;
    mirrorActiveTheme();
    reloadBackgroundImageIfNeeded(m_applied.background);
    syncLegacyAccentMirror();
    // Set before the signal, so a slot that reads the flag finds it true.
    m_isBootstrapped = true;
    emit bootstrapped();
}

ResolvedTheme ThemeManager::resolve(bool dark, bool increaseContrast, bool reduceTransparency)
{
    mirrorActiveTheme();
    // Without a photo an invalid QVariant is passed, not one that holds a null image.
    const QVariant image = m_cachedImage.isNull() ? QVariant() : QVariant::fromValue(m_cachedImage);
    return ResolvedTheme::build(activeTheme(), dark, increaseContrast, reduceTransparency, image);
}

// --- Editing.

void ThemeManager::mutate(const std::function<void(AppTheme&)>& change)
{
    if (m_isEditing) {
        // An edit with no draft yet starts from a copy of the applied theme. Nothing on this path
        // is written to disk or to the accent preference.
        AppTheme theme = m_draft ? *m_draft : m_applied;
        change(theme);
        setDraft(std::move(theme));
        mirrorActiveTheme();
        return;
    }
    // The change is made on a copy so that setApplied() can compare old with new and stay silent
    // when nothing differs.
    AppTheme theme = m_applied;
    change(theme);
    setApplied(std::move(theme));
    mirrorActiveTheme();
    schedulePersist(false);
    syncLegacyAccentMirror();
}

void ThemeManager::beginEditing()
{
    // The draft is set before the flag, so a listener to isEditingChanged already finds it.
    setDraft(m_applied);
    setEditing(true);
    mirrorActiveTheme();
}

void ThemeManager::applyEditing()
{
    if (!m_draft)
        return;
    // Read before setApplied() below overwrites it.
    const std::optional<QString> formerImage = m_applied.background.imageFileName;
    AppTheme draft = std::move(*m_draft);
    // Moving from the optional leaves it holding a value, so it needs this reset. With the draft
    // gone, setApplied() does not send draftThemeChanged itself, and the signal goes out once,
    // after both themes are in their final state.
    m_draft.reset();
    setApplied(std::move(draft));
    emit draftThemeChanged();
    setEditing(false);
    mirrorActiveTheme();
    schedulePersist(true);
    syncLegacyAccentMirror();
    // The new photo is handed to the cache first; the old file goes only when nothing names it.
    reloadBackgroundImageIfNeeded(m_applied.background);
    // If the applied theme had A.jpg and the draft B.jpg, A.jpg is now unused and is removed. If
    // the draft kept A.jpg, the applied theme still names it and it stays.
    removeImageIfUnused(formerImage);
}

void ThemeManager::cancelEditing()
{
    setDraft(std::nullopt);
    setEditing(false);
    mirrorActiveTheme();
    // The draft may have put another photo in the cache or cleared it; this brings back the
    // applied theme's own.
    reloadBackgroundImageIfNeeded(m_applied.background);
}

void ThemeManager::selectPreset(ThemePresetID id)
{
    // This identifier has no preset to copy, so selecting it leaves the theme as it is.
    if (id == ThemePresetID::custom)
        return;
    AppTheme preset = ThemePresets::theme(id);
    const ChatBackgroundConfig& current = activeTheme().background;
    // A preset without a background keeps the current one: choosing such a preset over a photo
    // changes the colours and leaves the photo. A preset with its own background replaces it.
    if (preset.background.kind == ChatBackgroundKind::none && current.kind != ChatBackgroundKind::none)
        preset.background = current;
    mutate([&preset](AppTheme& theme) { theme = preset; });
}

void ThemeManager::setColor(ThemeColor colour, ThemeRole role, bool dark)
{
    mutate([&](AppTheme& theme) { theme.setColor(colour, role, dark); });
}

void ThemeManager::setBackground(const ChatBackgroundConfig& config)
{
    mutate([&config](AppTheme& theme) { theme.background = config; });
    // Runs for a draft as well, so the editor's preview gets the newly chosen photo.
    reloadBackgroundImageIfNeeded(config);
}

void ThemeManager::replaceAppliedTheme(const AppTheme& theme, bool persist)
{
    setApplied(theme);
    // While editing, the draft is kept and the user's unsaved changes survive the replacement.
    if (!m_isEditing)
        setDraft(std::nullopt);
    mirrorActiveTheme();
    if (persist)
        schedulePersist(true);
    reloadBackgroundImageIfNeeded(theme.background);
    syncLegacyAccentMirror();
}

QByteArray ThemeManager::exportJSON() const
{
    // The applied theme is exported, so unsaved edits in a draft are left out.
    return ThemeStorageService::exportData(m_applied, m_mode);
}

QString ThemeManager::importJSON(const QByteArray& data)
{
    ThemeStorageService::Imported imported = ThemeStorageService::importData(data);
    // Returns before anything is changed, so a file that cannot be read leaves both theme and mode
    // alone.
    if (!imported.theme)
        return imported.error;
    if (imported.mode)
        setAppearanceMode(*imported.mode);
    // Comes after the mode because its immediate write cancels the delayed one that
    // setAppearanceMode() started.
    replaceAppliedTheme(*imported.theme, true);
    return {};
}

QCoro::Task<void> ThemeManager::resetAppearance()
{
    // Comes first so that the draft is gone: a photo it named would otherwise count as used below
    // and stay on disk.
    cancelEditing();
    const std::optional<QString> formerImage = m_applied.background.imageFileName;
    setAppearanceMode(ThemeMode::system);
    setApplied(defaultTheme());
    mirrorActiveTheme();
    schedulePersist(true); // replaces the delayed write the mode change asked for
    syncLegacyAccentMirror();
    // Stored without a comparison, so the accent preference ends as sky whatever name the sync
    // above derived from the default theme.
    PreferenceStore::shared()->setValue(AccentKey, QStringLiteral("sky"));
    CloudPrefs::set(QStringLiteral("sky"), AccentKey);

    QPointer<ThemeManager> self(this);
    reloadBackgroundImageIfNeeded(m_applied.background);
    co_await removeImageIfUnused(formerImage);
    if (!self)
        co_return;
    // Failures here are dropped: the default theme is already shown and the next change writes
    // it again.
    co_await m_storage->resetStorage(false);
    if (!self)
        co_return;
    // The theme is read only now, after the awaits, so a change applied in the meantime is what
    // gets saved.
    co_await m_storage->saveTheme(m_applied);
}

// --- Background photos.

QCoro::Task<void> ThemeManager::importBackgroundImage(QByteArray data)
{
    QPointer<ThemeManager> self(this);
    const ThemeBackgroundStore::Imported imported = co_await m_backgrounds->importImageData(std::move(data));
    if (!self)
        co_return;
    if (!imported.error.isEmpty()) {
        setLastError(imported.error);
        co_return;
    }
    // Read after the await, so background changes made while the photo was being stored are kept.
    ChatBackgroundConfig background = activeTheme().background;
    const std::optional<QString> formerImage = background.imageFileName;
    background.kind = ChatBackgroundKind::image;
    background.imageFileName = imported.fileName;
    // The former position and scale belonged to the former photo, so the new one starts from the
    // identity.
    background.imageTransform = ThemeImageTransform::identity();
    setBackground(background);
    // While editing, the applied theme may still show the former photo; applying removes it.
    if (formerImage && *formerImage != imported.fileName && !m_isEditing)
        co_await removeImageIfUnused(formerImage);
}

void ThemeManager::clearBackgroundImage()
{
    ChatBackgroundConfig background = activeTheme().background;
    const std::optional<QString> formerImage = background.imageFileName;
    background.imageFileName.reset();
    // A photo background without a photo has nothing to draw, so it becomes solid; other kinds
    // stay as they are.
    if (background.kind == ChatBackgroundKind::image)
        background.kind = ChatBackgroundKind::solid;
    setBackground(background);
    ++m_imageLoadGeneration;
    setCache({}, std::nullopt);
    if (formerImage && !m_isEditing)
        removeImageIfUnused(formerImage);
}
