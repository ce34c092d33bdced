/*
 * Keeps colour editors, list rows and a preview in step with the theme held by a theme manager. An
 * edit goes from an editor's callback to the manager; the manager's draft and applied signals lead
 * to refresh(), which reads the active theme again and pushes its colours into the editors, the
 * row model and the preview. Changing the palette side or the photo also ends in refresh(). Import
 * and export run as coroutines that may outlast the view model, so each checks a guarded pointer
 * after its wait, and both report failures through one error text and title.
 */
#include "ui/theming/ThemeStudioViewModel.h"

#include "appearance/ThemeManager.h"
#include "theme/ThemePresetID.h"
#include "ui/kit/QuorResolvedTheme.h"
#include "ui/theming/ThemeColorEditorRowModel.h"
#include "ui/theming/ThemePreviewTheme.h"
#include "ui/theming/ThemingFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVariantMap>

namespace {
// The order here is the order presets() returns, and selectPreset() accepts just these ids.
constexpr std::array<ThemePresetID, 4> presetButtons{ThemePresetID::quorspan, ThemePresetID::midnight,
                                                     ThemePresetID::paper, ThemePresetID::ocean};
// Below this the assistant's message colour is too faint to be what the text stands on.
constexpr double visibleBubbleAlpha = 0.2;
}

ThemeStudioViewModel::ThemeStudioViewModel(QObject* parent) : ThemeStudioViewModel(ThemeManager::shared(), parent) {}

ThemeStudioViewModel::ThemeStudioViewModel(ThemeManager* manager, QObject* parent)
    : QObject(parent), m_manager(manager), m_preview(new QuorResolvedTheme(this))
{
    for (const ThemeRole role : allThemeRoles) {
        auto* editor = new ThemeColorEditorRowModel(role, this);
        editor->setShowsContrast(showsContrast(role));
        // Reads the edited side when the colour changes, not when the callback is made, so one
        // callback per role serves both palettes.
        const auto store = [this, role](ThemeColor colour) {
            if (m_manager)
                m_manager->setColor(colour, role, m_editDarkSide);
        };
        editor->setOnChange(store);
        editor->setOnUseRecommended(store);
        m_editors[std::size_t(role)] = editor;
    }
    // The model copies the array of editor pointers, so it has to be built after the loop has
    // filled every slot.
    m_rows = new ThemeRoleRowsModel(m_editors, this);
    if (m_manager) {
        connect(m_manager, &ThemeManager::draftThemeChanged, this, &ThemeStudioViewModel::refresh);
        connect(m_manager, &ThemeManager::appliedThemeChanged, this, &ThemeStudioViewModel::refresh);
    }
    refresh();
}

ThemeStudioViewModel::~ThemeStudioViewModel() = default;

ThemeColor ThemeStudioViewModel::contrastBackground(ThemeRole role, const ThemePalette& palette)
{
    switch (role) {
    case ThemeRole::toolbarForeground: return palette[ThemeRole::toolbarBackground];
    case ThemeRole::userBubbleForeground: return palette[ThemeRole::userBubbleBackground];
    case ThemeRole::assistantBubbleForeground: {
        const ThemeColor bubble = palette[ThemeRole::assistantBubbleBackground];
        // A bubble with alpha 0.1 is measured as the chat background behind it; one with alpha 0.2
        // or more counts as the surface itself.
        return bubble.a >= visibleBubbleAlpha ? bubble : palette[ThemeRole::chatBackground];
    }
    case ThemeRole::composerForeground: return palette[ThemeRole::composerBackground];
    case ThemeRole::accentOnAccent: return palette[ThemeRole::accent];
    case ThemeRole::codeForeground: return palette[ThemeRole::codeBackground];
    case ThemeRole::drawerForeground: return palette[ThemeRole::drawerBackground];
    default: return palette[ThemeRole::chatBackground];
    }
}

// Depends on the role alone, so the constructor can set it once for each editor and refresh() need
// not repeat it.
bool ThemeStudioViewModel::showsContrast(ThemeRole role)
{
    switch (role) {
    case ThemeRole::toolbarForeground:
    case ThemeRole::userBubbleForeground:
    case ThemeRole::assistantBubbleForeground:
    case ThemeRole::composerForeground:
    case ThemeRole::accent:
    case ThemeRole::accentOnAccent:
    case ThemeRole::codeForeground:
    case ThemeRole::drawerForeground:
    case ThemeRole::drawerAccent:
    case ThemeRole::secondaryLabel: return true;
    default: return false;
    }
}

void ThemeStudioViewModel::setEditDarkSide(bool dark)
{
    if (dark == m_editDarkSide)
        return;
    m_editDarkSide = dark;
    emit editDarkSideChanged();
    refresh();
}

// Rebuilds all that depends on the active theme, the edited side or the photo. Without a manager
// the default theme is shown.
void ThemeStudioViewModel::refresh()
{
    const AppTheme& theme = m_manager ? m_manager->activeTheme() : ThemeManager::defaultTheme();
    const ThemePalette& palette = m_editDarkSide ? theme.dark : theme.light;
    QList<ThemeRoleRow> rows;
    for (const ThemeRole role : allThemeRoles) {
        const ThemeRoleRow row{role, palette[role], contrastBackground(role, palette)};
        ThemeColorEditorRowModel* editor = m_editors[std::size_t(role)];
        editor->setAgainst(row.against);
        editor->setColor(row.color);
        rows.append(row);
    }
    m_rows->sync(rows);
    ThemePreviewTheme::show(*m_preview, theme, m_editDarkSide, m_backgroundImageUrl);
    // Notifies the preset id, the checkmark colour and the photo's address together, after the
    // rows and the preview have their new values.
    emit themeShown();
}

QVariantList ThemeStudioViewModel::presets() const
{
    QVariantList list;
    for (const ThemePresetID id : presetButtons)
        list.append(QVariantMap{{QStringLiteral("id"), rawValue(id)}, {QStringLiteral("name"), displayName(id)}});
    return list;
}

QString ThemeStudioViewModel::presetID() const
{
    return m_manager ? rawValue(m_manager->activeTheme().presetID) : rawValue(ThemePresetID::quorspan);
}

QColor ThemeStudioViewModel::checkmarkColor() const
{
    const AppTheme& theme = m_manager ? m_manager->activeTheme() : ThemeManager::defaultTheme();
    return QuorRoleColors::toQColor((m_editDarkSide ? theme.dark : theme.light)[ThemeRole::accent]);
}

void ThemeStudioViewModel::setBackgroundImageUrl(const QUrl& url)
{
    if (url == m_backgroundImageUrl)
        return;
    m_backgroundImageUrl = url;
    refresh();
}

void ThemeStudioViewModel::open()
{
    if (m_manager && !m_manager->isEditing())
        m_manager->beginEditing();
}

void ThemeStudioViewModel::selectPreset(const QString& presetID)
{
    // An id that matches none of the offered presets is ignored.
    for (const ThemePresetID id : presetButtons)
        if (rawValue(id) == presetID && m_manager)
            m_manager->selectPreset(id);
}

void ThemeStudioViewModel::cancel()
{
    // With unsaved changes nothing is dropped yet: the flag raises the question, and
    // discardChanges() or keepEditing() answers it.
    if (m_manager && m_manager->hasUnsavedDraft()) {
        setShowDiscardConfirm(true);
        return;
    }
    discardChanges();
}

void ThemeStudioViewModel::discardChanges()
{
    // Lowers the question first, since this is also its answer. The close request goes out even
    // without a manager, so the page can still be left.
    setShowDiscardConfirm(false);
    if (m_manager)
        m_manager->cancelEditing();
    emit closeRequested();
}

void ThemeStudioViewModel::keepEditing() { setShowDiscardConfirm(false); }

void ThemeStudioViewModel::apply()
{
    if (m_manager)
        m_manager->applyEditing();
    emit closeRequested();
}

QUrl ThemeStudioViewModel::exportFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The empty check is needed on its own: QDir takes an empty path as the current directory,
    // which would pass the test for existence.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

QUrl ThemeStudioViewModel::defaultExportFile()
{
    return QUrl::fromLocalFile(QDir(exportFolder().toLocalFile()).filePath(QStringLiteral("Quorspan-Theme.json")));
}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
// handle. An address that is not a local file becomes an empty path, which exportTo() ignores.
void ThemeStudioViewModel::exportTheme(const QUrl& file) { exportTo(file.toLocalFile()); }

void ThemeStudioViewModel::importTheme(const QUrl& file) { importFrom(file.toLocalFile()); }

QCoro::Task<void> ThemeStudioViewModel::exportTo(QString path)
{
    if (!m_manager || path.isEmpty())
        co_return;
    QPointer<ThemeStudioViewModel> self(this);
    // The JSON is made before the coroutine suspends, so later edits do not reach the file being
    // written. The view model may be gone when the wait ends, hence the test of `self` before any
    // member is used.
    const QString error = co_await ThemingFiles::write(path, m_manager->exportJSON());
    if (!self || error.isEmpty())
        co_return;
    // Without a word the user would take the missing file for a saved one.
    setImportError(QStringLiteral("The theme could not be saved as \u201C%1\u201D: %2.")
                       .arg(QFileInfo(path).fileName(), error),
                   exportFailedTitle);
}

QCoro::Task<void> ThemeStudioViewModel::importFrom(QString path)
{
    QPointer<ThemeStudioViewModel> self(this);
    const ThemingFiles::Read read = co_await ThemingFiles::read(path, maxThemeFileBytes);
    // `self` must be tested first, because m_manager is itself a member of the view model.
    if (!self || !m_manager)
        co_return;
    // An oversized file comes back with an empty error and no data, so testing the error alone
    // would pass an empty array on to the import.
    if (read.tooLarge) {
        setImportError(tooLargeText);
        co_return;
    }
    if (!read.error.isEmpty()) {
        setImportError(read.error);
        co_return;
    }
    const QString error = m_manager->importJSON(read.data);
    if (!error.isEmpty()) {
        setImportError(error);
        co_return;
    }
    m_manager->beginEditing();
}

void ThemeStudioViewModel::clearImportError() { setImportError({}); }

void ThemeStudioViewModel::setShowDiscardConfirm(bool shown)
{
    if (shown == m_showDiscardConfirm)
        return;
    m_showDiscardConfirm = shown;
    emit showDiscardConfirmChanged();
}

void ThemeStudioViewModel::setImportError(const QString& text, const QString& title)
{
    if (text == m_importError && title == m_errorTitle)
        return;
    m_importError = text;
    // Clearing keeps the last title. clearImportError() passes the default one, which would
    // otherwise turn "Export Failed" into "Import Failed" as the text goes away.
    if (!text.isEmpty())
        m_errorTitle = title;
    emit importErrorChanged();
}
