/*
 * Works out the folder on each call rather than storing it, so a changed preference counts at
 * once, and passes on the preference store's signal for that one key only.
 */
#include "platform/LocalSyncFolder.h"

#include "platform/PreferenceStore.h"

LocalSyncFolder::LocalSyncFolder(PreferenceStore* preferences, QObject* parent)
    : SyncFolder(parent)
    , m_preferences(preferences ? preferences : PreferenceStore::shared())
{
    connect(m_preferences, &PreferenceStore::changed, this, [this](const QString& key) {
        if (key == PreferenceKey)
            emit changed();
    });
}

QString LocalSyncFolder::configuredPath() const
{
    const QString chosen = m_preferences->stringValue(PreferenceKey).value_or(QString());
    if (!chosen.isEmpty())
        return chosen;
    return qEnvironmentVariable(EnvironmentVariable);
}
