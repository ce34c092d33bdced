/*
 * Backs the page that edits the active theme's chat background. Every field edit goes through
 * write(), which copies the current config, changes the copy and hands it to the ThemeManager. The
 * manager's theme signals lead back to refresh(), which fills the three colour rows and the
 * preview and then emits shown() so that bound properties are read again. Getters read the
 * manager's theme directly, so little is cached here beyond the appearance, the image URL and the
 * import, draft and error state. Importing or removing a photo bypasses write() and asks the
 * manager itself.
 */
#include "ui/theming/ChatBackgroundEditorViewModel.h"

#include "appearance/ThemeManager.h"
#include "theme/ResolvedTheme.h"
#include "ui/kit/QuorResolvedTheme.h"
#include "ui/theming/ThemeColorEditorRowModel.h"
#include "ui/theming/ThemePreviewTheme.h"
#include "ui/theming/ThemingFiles.h"

#include <QImageReader>
#include <QLocale>

namespace {
constexpr ThemeColor white{1, 1, 1, 1};
}

ChatBackgroundEditorViewModel::ChatBackgroundEditorViewModel(QObject* parent)
    : ChatBackgroundEditorViewModel(ThemeManager::shared(), parent)
{
}

ChatBackgroundEditorViewModel::ChatBackgroundEditorViewModel(ThemeManager* manager, QObject* parent)
    : QObject(parent),
      m_manager(manager),
      m_preview(new QuorResolvedTheme(this)),
      m_solid(new ThemeColorEditorRowModel(ThemeRole::chatBackground, this)),
      m_gradientStart(new ThemeColorEditorRowModel(ThemeRole::chatBackground, this)),
      m_gradientEnd(new ThemeColorEditorRowModel(ThemeRole::chatBackground, this))
{
    // The rows call these only for a colour the user commits. setColor() never does, so refresh()
    // can push colours into the rows without causing another write.
    m_solid->setOnChange([this](ThemeColor c) { write([c](ChatBackgroundConfig& b) { b.solid = c; }); });
    m_gradientStart->setOnChange([this](ThemeColor c) { write([c](ChatBackgroundConfig& b) { b.gradientStart = c; }); });
    m_gradientEnd->setOnChange([this](ThemeColor c) { write([c](ChatBackgroundConfig& b) { b.gradientEnd = c; }); });
    // Both gradient ends keep white as their contrast partner, while refresh() updates the partner
    // of the solid row alone.
    m_gradientStart->setAgainst(white);
    m_gradientEnd->setAgainst(white);
    if (m_manager) {
        connect(m_manager, &ThemeManager::draftThemeChanged, this, &ChatBackgroundEditorViewModel::refresh);
        connect(m_manager, &ThemeManager::appliedThemeChanged, this, &ChatBackgroundEditorViewModel::refresh);
        connect(m_manager, &ThemeManager::lastErrorChanged, this, &ChatBackgroundEditorViewModel::alertTextChanged);
    }
    // Fills the rows and the preview before the page reads them. It also works without a manager,
    // because activeTheme() then falls back to the default theme.
    refresh();
}

ChatBackgroundEditorViewModel::~ChatBackgroundEditorViewModel() = default;

QString ChatBackgroundEditorViewModel::displayName(ChatBackgroundKind kind)
{
    // There is no default case, so compilers that check enum switches can point out a newly added
    // kind. A value outside the enum gives an empty name.
    switch (kind) {
    case ChatBackgroundKind::none: return QStringLiteral("None");
    case ChatBackgroundKind::solid: return QStringLiteral("Solid");
    case ChatBackgroundKind::gradient: return QStringLiteral("Gradient");
    case ChatBackgroundKind::image: return QStringLiteral("Image");
    }
    return {};
}

QString ChatBackgroundEditorViewModel::displayName(ChatReadabilityMode mode)
{
    switch (mode) {
    case ChatReadabilityMode::automatic: return QStringLiteral("Automatic");
    case ChatReadabilityMode::lightScrim: return QStringLiteral("Light Scrim");
    case ChatReadabilityMode::darkScrim: return QStringLiteral("Dark Scrim");
    case ChatReadabilityMode::dim: return QStringLiteral("Dim Image");
    case ChatReadabilityMode::off: return QStringLiteral("Off");
    }
    return {};
}

AppTheme ChatBackgroundEditorViewModel::activeTheme() const
{
    // m_manager is a QPointer and turns null when the manager is destroyed, so the fallback also
    // covers a page that outlives it.
    return m_manager ? m_manager->activeTheme() : ThemeManager::defaultTheme();
}

const ChatBackgroundConfig& ChatBackgroundEditorViewModel::config() const
{
    return m_manager ? m_manager->activeTheme().background : ChatBackgroundConfig::none();
}

void ChatBackgroundEditorViewModel::write(const std::function<void(ChatBackgroundConfig&)>& change)
{
    if (!m_manager)
        return;
    // The change is made on a copy and the whole config is handed back, so fields the callback
    // leaves alone keep their current values and the manager sees one complete update.
    ChatBackgroundConfig copy = config();
    change(copy);
    m_manager->setBackground(copy);
}

void ChatBackgroundEditorViewModel::refresh()
{
    // Held by value so that the background reference below stays valid throughout, whatever the
    // listeners of the signals emitted here do to the manager's theme.
    const AppTheme theme = activeTheme();
    const ChatBackgroundConfig& background = theme.background;
    // The solid colour is compared with the assistant bubble's text colour from the palette the
    // page is showing, so switching between light and dark has to run this again.
    m_solid->setAgainst((m_dark ? theme.dark : theme.light)[ThemeRole::assistantBubbleForeground]);
    m_solid->setColor(background.solid);
    m_gradientStart->setColor(background.gradientStart);
    m_gradientEnd->setColor(background.gradientEnd);
    ThemePreviewTheme::show(*m_preview, theme, m_dark, m_backgroundImageUrl);
    // Emitted last, so whoever reads a property in response finds the rows and the preview already
    // up to date.
    emit shown();
}

void ChatBackgroundEditorViewModel::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    refresh();
}

void ChatBackgroundEditorViewModel::setBackgroundImageUrl(const QUrl& url)
{
    if (url == m_backgroundImageUrl)
        return;
    m_backgroundImageUrl = url;
    refresh();
}

QStringList ChatBackgroundEditorViewModel::sections() const
{
    QStringList list{QStringLiteral("Preview"), QStringLiteral("Background")};
    switch (config().kind) {
    case ChatBackgroundKind::none: break;
    case ChatBackgroundKind::solid: list.append(QStringLiteral("Solid Color")); break;
    case ChatBackgroundKind::gradient: list.append(QStringLiteral("Gradient")); break;
    case ChatBackgroundKind::image:
        list.append(QStringLiteral("Photo"));
        // Without a photo there is nothing to place or overlay. An image background with a photo
        // lists Preview, Background, Photo, Reposition, Readability, Chat surface; without one,
        // the fourth and fifth are left out.
        if (hasPhoto())
            list << QStringLiteral("Reposition") << QStringLiteral("Readability");
        break;
    }
    list.append(QStringLiteral("Chat surface"));
    return list;
}

QStringList ChatBackgroundEditorViewModel::kindNames() const
{
    QStringList names;
    for (const ChatBackgroundKind kind : allChatBackgroundKinds)
        names.append(displayName(kind));
    return names;
}

QStringList ChatBackgroundEditorViewModel::kindKeys() const
{
    // Follows the same list as kindNames(), so index i names the same kind in both. These keys are
    // what setKind() accepts.
    QStringList keys;
    for (const ChatBackgroundKind kind : allChatBackgroundKinds)
        keys.append(rawValue(kind));
    return keys;
}

QString ChatBackgroundEditorViewModel::photoButtonText() const
{
    return hasPhoto() ? QStringLiteral("Replace Photo") : QStringLiteral("Choose Photo");
}

// 1.5 becomes "1.50", or "1,50" where the locale uses a decimal comma.
QString ChatBackgroundEditorViewModel::sliderText(double value) { return QLocale().toString(value, 'f', 2); }

int ChatBackgroundEditorViewModel::readabilityIndex() const
{
    // The index is the distance from the start of the list. A mode missing from the list would
    // give the list's size, one past the last index setReadabilityIndex() accepts.
    return int(std::find(allChatReadabilityModes.begin(), allChatReadabilityModes.end(), config().readability)
               - allChatReadabilityModes.begin());
}

QStringList ChatBackgroundEditorViewModel::readabilityNames() const
{
    QStringList names;
    for (const ChatReadabilityMode mode : allChatReadabilityModes)
        names.append(displayName(mode));
    return names;
}

// The sample ignores the accessibility settings, so it can differ from the chat view's colours.
QStringList ChatBackgroundEditorViewModel::photoNameFilters()
{
    // Each format turns into a pattern, so png and jpg give "Images (*.png *.jpg)".
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    return {QStringLiteral("Images (%1)").arg(patterns.join(u' '))};
}

QColor ChatBackgroundEditorViewModel::surfaceColor() const
{
    // surfaceTextColor() resolves with the same arguments. Keep the two alike, or the sample would
    // pair a surface and a text colour from different themes.
    const ResolvedTheme resolved = ResolvedTheme::build(activeTheme(), m_dark, false, false, {});
    return QuorRoleColors::toQColor(resolved.color(ThemeRole::chatBackground));
}

QColor ChatBackgroundEditorViewModel::surfaceTextColor() const
{
    const ResolvedTheme resolved = ResolvedTheme::build(activeTheme(), m_dark, false, false, {});
    return QuorRoleColors::toQColor(resolved.color(ThemeRole::assistantBubbleForeground));
}

QString ChatBackgroundEditorViewModel::alertText() const
{
    if (!m_localError.isEmpty())
        return m_localError;
    return m_manager ? m_manager->lastError() : QString();
}

void ChatBackgroundEditorViewModel::open()
{
    // An open draft leaves m_beganDraft as it is: false for someone else's draft, still true if
    // this page began it and open() runs again.
    if (!m_manager || m_manager->isEditing())
        return;
    m_manager->beginEditing();
    m_beganDraft = true;
}

void ChatBackgroundEditorViewModel::done()
{
    if (m_manager && m_manager->isEditing())
        m_manager->applyEditing();
    // Cleared before closeRequested(), so a leave() that follows the closing has no draft left to
    // apply.
    m_beganDraft = false;
    emit closeRequested();
}

void ChatBackgroundEditorViewModel::leave()
{
    if (m_beganDraft && m_manager && m_manager->isEditing())
        m_manager->applyEditing();
    m_beganDraft = false;
}

void ChatBackgroundEditorViewModel::setKind(const QString& kind)
{
    // A key that matches no kind writes nothing. Only the kind changes, so the colours and photo
    // of the other kinds are still there when the user switches back.
    for (const ChatBackgroundKind candidate : allChatBackgroundKinds)
        if (rawValue(candidate) == kind)
            write([candidate](ChatBackgroundConfig& b) { b.kind = candidate; });
}

void ChatBackgroundEditorViewModel::setScale(double value)
{
    write([value](ChatBackgroundConfig& b) { b.imageTransform.scale = value; });
}

void ChatBackgroundEditorViewModel::setOffsetX(double value)
{
    write([value](ChatBackgroundConfig& b) { b.imageTransform.offsetX = value; });
}

void ChatBackgroundEditorViewModel::setOffsetY(double value)
{
    write([value](ChatBackgroundConfig& b) { b.imageTransform.offsetY = value; });
}

void ChatBackgroundEditorViewModel::resetPosition()
{
    // Scale and both offsets go back in one write, so the manager gets one update instead of
    // three.
    write([](ChatBackgroundConfig& b) { b.imageTransform = ThemeImageTransform::identity(); });
}

void ChatBackgroundEditorViewModel::setReadabilityIndex(int index)
{
    // Must come before the cast below, since -1 as a std::size_t would index far outside the list.
    if (index < 0 || index >= int(allChatReadabilityModes.size()))
        return;
    write([index](ChatBackgroundConfig& b) { b.readability = allChatReadabilityModes[std::size_t(index)]; });
}

void ChatBackgroundEditorViewModel::removePhoto()
{
    if (m_manager)
        m_manager->clearBackgroundImage();
}

void ChatBackgroundEditorViewModel::choosePhoto(const QUrl& file)
{
    // A choice made while an import runs is dropped. importPhoto() sets the flag before its first
    // suspension, so the guard already holds when this call returns.
    if (!m_isImporting)
        importPhoto(file.toLocalFile());
}

// The path is taken by value because the coroutine outlives the caller's argument; a reference
// could dangle after the first co_await.
QCoro::Task<void> ChatBackgroundEditorViewModel::importPhoto(QString path)
{
    QPointer<ChatBackgroundEditorViewModel> self(this);
    setImporting(true);
    const ThemingFiles::Read read = co_await ThemingFiles::read(path, maxPhotoFileBytes);
    // The page may be destroyed during the read. No member may be touched before this check, and
    // the importing flag has gone with the object.
    if (!self)
        co_return;
    // The order decides the message: size first, then the read error, then a file that read
    // without error but held nothing. Only non-empty data reaches the manager.
    if (read.tooLarge)
        setLocalError(tooLargeText);
    else if (!read.error.isEmpty())
        setLocalError(read.error);
    else if (read.data.isEmpty())
        setLocalError(emptyPhotoText);
    else if (m_manager)
        co_await m_manager->importBackgroundImage(read.data);
    // Checked again because the manager's import can suspend too. Failed reads also pass here; if
    // the flag stayed set, choosePhoto() would ignore every later choice.
    if (self)
        setImporting(false);
}

void ChatBackgroundEditorViewModel::dismissAlert()
{
    // Both go before anyone hears of it: clearing one at a time would show the manager's text,
    // then nothing, and the page would open the alert again for each.
    const bool hadLocal = !m_localError.isEmpty();
    m_localError.clear();
    if (m_manager && !m_manager->lastError().isEmpty())
        m_manager->clearLastError(); // announces the empty text through lastErrorChanged
    else if (hadLocal)
        emit alertTextChanged();
}

void ChatBackgroundEditorViewModel::setImporting(bool importing)
{
    if (importing == m_isImporting)
        return;
    m_isImporting = importing;
    emit isImportingChanged();
}

void ChatBackgroundEditorViewModel::setLocalError(const QString& text)
{
    // The same failure twice in a row is announced once. After dismissAlert() has cleared the
    // text, it is announced again.
    if (text == m_localError)
        return;
    m_localError = text;
    emit alertTextChanged();
}
