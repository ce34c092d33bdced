#pragma once

#include "engine/AppLock.h"
#include "engine/ConversationStore.h"
#include "ui/settings/SyncStateFollower.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

// The Privacy page's two switches: the app lock and chat sync to the sync folder. Each reads and
// writes its store at once.
//
// The lock is switched on only by the account's password (there is no system prompt to ask for
// it here): switching on opens a password field under the switch, and the switch shows on while
// the field waits for the password; switching off again (or Escape in the field) only closes the
// field. A failed attempt closes the field, leaves the lock off and says why, with what the
// system said; switching off a lock that is on asks nothing.
class PrivacySettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool lockEnabled READ lockEnabled NOTIFY lockChanged)
    // What the switch shows: on while the lock is on, and while the password field is open.
    Q_PROPERTY(bool lockSwitchOn READ lockSwitchOn NOTIFY lockChanged)
    Q_PROPERTY(bool passwordEntryOpen READ passwordEntryOpen NOTIFY lockChanged)
    Q_PROPERTY(bool lockBusy READ lockBusy NOTIFY lockChanged)
    // Why the last password typed here did not switch the lock on; empty otherwise.
    Q_PROPERTY(QString lockError READ lockError NOTIFY lockChanged)
    // What the system said while it checked the password typed here (and still says after a
    // failure); empty otherwise.
    Q_PROPERTY(QString lockNotice READ lockNotice NOTIFY lockChanged)
    Q_PROPERTY(bool lockNoticeIsError READ lockNoticeIsError NOTIFY lockChanged)
    Q_PROPERTY(bool syncAvailable READ syncAvailable NOTIFY syncChanged)
    Q_PROPERTY(bool syncEnabled READ syncEnabled WRITE setSyncEnabled NOTIFY syncChanged)
    Q_PROPERTY(QString syncStatus READ syncStatus NOTIFY syncChanged)
    Q_PROPERTY(QString controlsFooter READ controlsFooter NOTIFY syncChanged)
public:
    static inline const QString lockTitle = QStringLiteral("Device Password Lock");
    static inline const QString lockSubtitle = QStringLiteral("Require device authentication when Quorspan is opened.");
    static inline const QString syncTitle = QStringLiteral("Sync Folder Chat Sync");

    // The conversation store and the app lock are the shared ones unless a test hands in others.
    explicit PrivacySettingsModel(QObject* parent = nullptr);

    AppLock* lock() const { return m_lock; }
    void setLock(AppLock* lock);
    bool lockEnabled() const;
    bool lockSwitchOn() const { return m_entryOpen || lockEnabled(); }
    bool passwordEntryOpen() const { return m_entryOpen; }
    bool lockBusy() const;
    QString lockError() const { return m_lockError; }
    QString lockNotice() const { return m_notice.text; }
    bool lockNoticeIsError() const { return m_notice.kind == DeviceAuthMessage::Kind::Error; }
    // The switch's wish: on opens the password field (the lock stays off until it takes the
    // password); off switches the lock off, or only closes the field while it is not on yet.
    Q_INVOKABLE void setLockSwitch(bool on);
    // Escape in the password field: closes it and gives up the password being checked; the lock
    // stays as it was. False when there was no field to close.
    Q_INVOKABLE bool cancelPasswordEntry();
    // Enter in the password field; ignored while an attempt runs or the field is closed.
    Q_INVOKABLE void submitPassword(const QString& password);

    ConversationStore* store() const { return m_sync.store(); }
    void setStore(ConversationStore* store);

    bool syncAvailable() const;
    bool syncEnabled() const;
    void setSyncEnabled(bool on);
    QString syncStatus() const;
    QString controlsFooter() const;

signals:
    void lockChanged();
    void syncChanged();

private:
    void lockAnswered();
    void systemSaid();
    void setEntry(bool open, const QString& error, const DeviceAuthMessage& notice = {});

    QPointer<AppLock> m_lock;
    QList<QMetaObject::Connection> m_lockConnections;
    bool m_entryOpen = false;
    bool m_attempting = false;
    QString m_lockError;
    DeviceAuthMessage m_notice;
    SyncStateFollower m_sync;
};
