#include "ui/settings/PrivacySettingsModel.h"

PrivacySettingsModel::PrivacySettingsModel(QObject* parent) : QObject(parent)
{
    setStore(ConversationStore::shared());
}

void PrivacySettingsModel::setStore(ConversationStore* store)
{
    if (m_sync.follow(store, this, [this] { emit syncChanged(); }))
        emit syncChanged();
}

bool PrivacySettingsModel::syncAvailable() const { return store() && store()->iCloudAvailable(); }

bool PrivacySettingsModel::syncEnabled() const { return store() && store()->iCloudChatSyncEnabled(); }

void PrivacySettingsModel::setSyncEnabled(bool on)
{
    // The switch is disabled without a folder; a stray write then changes nothing either.
    if (!store() || (on && !syncAvailable()) || on == syncEnabled())
        return;
    store()->setICloudChatSyncEnabled(on);
}

QString PrivacySettingsModel::syncStatus() const
{
    if (!syncAvailable())
        return QStringLiteral("Unavailable: no sync folder is set");
    return syncEnabled() ? QStringLiteral("Chats mirror to the sync folder") : QStringLiteral("Available — sync is off");
}

QString PrivacySettingsModel::controlsFooter() const
{
    return syncAvailable()
               ? QStringLiteral("Chat sync is off by default. API keys always use the system keyring independently.")
               : QStringLiteral("Chat sync is unavailable on this computer: no sync folder is set. API keys still use "
                                "the system keyring independently.");
}
