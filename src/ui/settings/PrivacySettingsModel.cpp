/*
 * Backs two settings, an app lock and a chat sync switch, by reading their stores and passing the
 * user's wishes on. Turning the lock on goes through three calls: setLockSwitch opens the entry,
 * submitPassword starts an attempt, and the lock's signals end it, either by the enabled change or
 * through lockAnswered. The flag for a running attempt decides whether the lock's messages concern
 * this page. Changes to the entry, the error and the notice go through setEntry, which announces
 * them together.
 */
#include "ui/settings/PrivacySettingsModel.h"

PrivacySettingsModel::PrivacySettingsModel(QObject* parent) : QObject(parent)
{
    setStore(ConversationStore::shared());
    setLock(AppLock::shared());
}

void PrivacySettingsModel::setLock(AppLock* lock)
{
    if (m_lock == lock)
        return;
    for (const auto& connection : std::as_const(m_lockConnections))
        disconnect(connection);
    m_lockConnections.clear();
    m_lock = lock;
    // A running attempt belonged to the previous lock; with the flag left set, an error from the
    // new lock would be taken as the answer to it.
    m_attempting = false;
    if (lock) {
        m_lockConnections.append(connect(lock, &AppLock::isEnabledChanged, this, [this] {
            if (lockEnabled()) { // the password was taken (or the lock came on elsewhere)
                m_attempting = false;
                setEntry(false, {});
            }
            emit lockChanged();
        }));
        m_lockConnections.append(connect(lock, &AppLock::isBusyChanged, this, &PrivacySettingsModel::lockChanged));
        // Every failure records its text, also one equal to the last.
        m_lockConnections.append(connect(lock, &AppLock::lastErrorChanged, this, &PrivacySettingsModel::lockAnswered));
        m_lockConnections.append(connect(lock, &AppLock::systemMessageChanged, this, &PrivacySettingsModel::systemSaid));
    }
    // Sent for a null lock too, so that bindings read the lock as off and not busy.
    emit lockChanged();
}

bool PrivacySettingsModel::lockEnabled() const { return m_lock && m_lock->isEnabled(); }

bool PrivacySettingsModel::lockBusy() const { return m_lock && m_lock->isBusy(); }

void PrivacySettingsModel::setLockSwitch(bool on)
{
    if (!m_lock)
        return;
    if (on) {
        if (!lockEnabled())
            setEntry(true, {});
        return;
    }
    // With the field open this only closes it, so one press never both gives up an entry and
    // disables a lock.
    if (cancelPasswordEntry())
        return;
    // The field is already closed here; this clears the error and notice left by an earlier
    // failure.
    setEntry(false, {});
    if (lockEnabled())
        m_lock->disable();
}

bool PrivacySettingsModel::cancelPasswordEntry()
{
    if (!m_lock || !m_entryOpen)
        return false;
    // A yes that arrives later must not switch the lock on behind a closed field.
    if (m_attempting)
        m_lock->cancel();
    m_attempting = false;
    setEntry(false, {});
    return true;
}

void PrivacySettingsModel::submitPassword(const QString& password)
{
    if (!m_lock || !m_entryOpen || m_lock->isBusy() || lockEnabled())
        return;
    // Set before the call, because lockAnswered and systemSaid ignore whatever arrives while the
    // flag is off.
    m_attempting = true;
    m_lock->enable(password);
}

void PrivacySettingsModel::lockAnswered()
{
    // An error raised while no password from this page is being checked is not shown here.
    if (!m_attempting)
        return;
    // Refused: the switch goes back to off, and the page says why until it is switched again.
    m_attempting = false;
    // The notice is handed back in because setEntry's default argument would erase what the system
    // said.
    setEntry(false, m_lock->lastError(), m_notice);
}

void PrivacySettingsModel::systemSaid()
{
    if (!m_attempting)
        return;
    DeviceAuthMessage notice;
    notice.text = m_lock->systemMessage();
    notice.kind = m_lock->systemMessageIsError() ? DeviceAuthMessage::Kind::Error : DeviceAuthMessage::Kind::Info;
    setEntry(m_entryOpen, m_lockError, notice);
}

void PrivacySettingsModel::setEntry(bool open, const QString& error, const DeviceAuthMessage& notice)
{
    if (m_entryOpen == open && m_lockError == error && m_notice.text == notice.text && m_notice.kind == notice.kind)
        return;
    m_entryOpen = open;
    m_lockError = error;
    m_notice = notice;
    emit lockChanged();
}

void PrivacySettingsModel::setStore(ConversationStore* store)
{
    if (m_sync.follow(store, this, [this] { emit syncChanged(); }))
        emit syncChanged();
}

bool PrivacySettingsModel::syncAvailable() const { return store() && store()->iCloudAvailable(); }

bool PrivacySettingsModel::syncEnabled() const { return store() && store()->iCloudChatSyncEnabled(); }

// Only switching on needs the folder; switching off is still written when sync is unavailable.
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
