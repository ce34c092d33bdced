/*
 * Joins desktop values and three stored preferences behind one changed() signal. Preferences are
 * read afresh on each query, while desktop values are kept from the last setDesktopValues().
 */
#include "platform/SystemAppearance.h"

#include "platform/PreferenceStore.h"

namespace {
SystemAppearance* installedAppearance = nullptr;
}

SystemAppearance::SystemAppearance(PreferenceStore* preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences ? preferences : PreferenceStore::shared())
{
    connect(m_preferences, &PreferenceStore::changed, this, [this](const QString& key) {
        if (key == IncreaseContrastKey || key == ReduceMotionKey || key == ReduceTransparencyKey)
            emit changed();
    });
}

SystemAppearance* SystemAppearance::shared() { return installedAppearance; }

void SystemAppearance::install(SystemAppearance* value) { installedAppearance = value; }

bool SystemAppearance::preference(const QString& key) const
{
    // An unset preference, or a store already destroyed (the QPointer is then null), counts as
    // off, so the desktop's flag alone decides.
    return m_preferences && m_preferences->boolValue(key).value_or(false);
}

void SystemAppearance::setDesktopValues(ColorScheme scheme, DesktopFlags flags)
{
    if (scheme == m_scheme && flags == m_desktop)
        return;
    m_scheme = scheme;
    m_desktop = flags;
    emit changed();
}
