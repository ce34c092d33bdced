/*
 * Presents the theme manager's mode, applied theme and last error to the settings pages and passes
 * changes back. None of these values is copied: getters read the manager, and its signals are
 * forwarded as the model's own so that bindings read again. The manager is held by a weak pointer,
 * so once it is gone getters return fallbacks and calls to it are skipped. The model's own state
 * is two flags, for the reset confirmation and for opening the studio.
 */
#include "ui/settings/AppearanceSettingsModel.h"

#include "appearance/ThemeManager.h"
#include "theme/ThemeMode.h"

AppearanceSettingsModel::AppearanceSettingsModel(QObject* parent) : AppearanceSettingsModel(ThemeManager::shared(), parent) {}

AppearanceSettingsModel::AppearanceSettingsModel(ThemeManager* manager, QObject* parent)
    : QObject(parent), m_manager(manager)
{
    connect(manager, &ThemeManager::appearanceModeChanged, this, &AppearanceSettingsModel::modeChanged);
    connect(manager, &ThemeManager::appliedThemeChanged, this, &AppearanceSettingsModel::appliedThemeChanged);
    connect(manager, &ThemeManager::lastErrorChanged, this, &AppearanceSettingsModel::themeErrorChanged);
}

QString AppearanceSettingsModel::backgroundKindLabel(ChatBackgroundKind kind)
{
    switch (kind) {
    case ChatBackgroundKind::none: return QStringLiteral("None");
    case ChatBackgroundKind::solid: return QStringLiteral("Solid");
    case ChatBackgroundKind::gradient: return QStringLiteral("Gradient");
    case ChatBackgroundKind::image: return QStringLiteral("Image");
    }
    return QStringLiteral("None");
}

QStringList AppearanceSettingsModel::modeLabels() const
{
    QStringList labels;
    for (const ThemeMode mode : allThemeModes) {
        QString raw = rawValue(mode);
        // Raises only the first letter, so "dark" would become "Dark". The raw value must not be
        // empty, since its first character is accessed directly.
        raw[0] = raw[0].toUpper();
        labels.append(raw);
    }
    return labels;
}

int AppearanceSettingsModel::modeIndex() const
{
    if (!m_manager)
        return 0;
    const auto it = std::find(allThemeModes.begin(), allThemeModes.end(), m_manager->appearanceMode());
    // The distance from the start matches a position in `modeLabels` because both walk
    // `allThemeModes` in the same order.
    return int(it - allThemeModes.begin());
}

void AppearanceSettingsModel::setModeIndex(int index)
{
    // Guards the array access below; -1, as a selector with nothing chosen may give, is ignored.
    if (!m_manager || index < 0 || index >= int(allThemeModes.size()))
        return;
    // No signal is emitted here: `modeChanged` comes from the manager's own signal, so a change
    // made through another object is announced the same way.
    m_manager->setAppearanceMode(allThemeModes[std::size_t(index)]);
}

QString AppearanceSettingsModel::themeName() const
{
    return m_manager ? m_manager->appliedTheme().name : QString();
}

QString AppearanceSettingsModel::themeError() const
{
    return m_manager ? m_manager->lastError() : QString();
}

void AppearanceSettingsModel::dismissThemeError()
{
    if (m_manager)
        m_manager->clearLastError();
}

QString AppearanceSettingsModel::backgroundLabel() const
{
    return backgroundKindLabel(m_manager ? m_manager->appliedTheme().background.kind : ChatBackgroundKind::none);
}

void AppearanceSettingsModel::setScrollToAccent(bool on)
{
    if (m_scrollToAccent == on)
        return;
    m_scrollToAccent = on;
    emit scrollToAccentChanged();
}

void AppearanceSettingsModel::requestReset()
{
    setShowResetConfirm(true);
}

void AppearanceSettingsModel::confirmReset()
{
    // Closed first, so the confirmation is already gone when signals raised by the reset arrive.
    setShowResetConfirm(false);
    // Everything visible is in place when the call returns; the file work finishes on its own.
    if (m_manager)
        m_manager->resetAppearance();
}

void AppearanceSettingsModel::cancelReset()
{
    setShowResetConfirm(false);
}

void AppearanceSettingsModel::appeared()
{
    if (m_scrollToAccent)
        emit pushThemeStudio();
}

void AppearanceSettingsModel::setShowResetConfirm(bool on)
{
    if (m_showResetConfirm == on)
        return;
    m_showResetConfirm = on;
    emit showResetConfirmChanged();
}
