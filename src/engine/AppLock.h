#pragma once

#include "platform/DeviceAuthenticator.h"

#include <QObject>
#include <QString>

class PreferenceStore;

// The optional app lock: whether the user switched it on, whether the window is unlocked right
// now, and the last failure to show. Unlocking asks the system to authenticate the account's
// owner with the password typed into the lock screen. Main thread only.
//
// The switch is turned on only by a successful authentication (`enable`), so a system where
// authentication cannot work never ends up with a window that stays locked at every start. The
// one exception is a settings file that lost the switch's value: the lock may have been on, so
// it is switched on (off is one click in Privacy once unlocked).
class AppLock : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isUnlocked READ isUnlocked NOTIFY isUnlockedChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    // Empty until the first failure; never cleared afterwards.
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    // The system's latest message during the running check, or after it failed ("Place your
    // finger on the reader.", why the account is refused for now); empty otherwise. Never logged.
    Q_PROPERTY(QString systemMessage READ systemMessage NOTIFY systemMessageChanged)
    Q_PROPERTY(bool systemMessageIsError READ systemMessageIsError NOTIFY systemMessageChanged)
public:
    static inline const QString defaultsKey = QStringLiteral("faceIDLockEnabled");
    static inline const QString failedText = QStringLiteral("Authentication failed.");
    static inline const QString unavailableText = QStringLiteral("Authentication is unavailable.");

    // Null arguments mean PreferenceStore::shared() and DeviceAuthenticator::shared().
    explicit AppLock(PreferenceStore* preferences = nullptr, DeviceAuthenticator* authenticator = nullptr,
                     QObject* parent = nullptr);

    static AppLock* shared();           // the installed lock, created on first use otherwise
    static void install(AppLock* lock); // not owned

    bool isUnlocked() const { return m_unlocked; }
    // The stored Bool under "faceIDLockEnabled"; absent or not a Bool reads as off.
    bool isEnabled() const;
    // An authentication is running; further requests are ignored until it answers, since each
    // one would count against the account's failure limit.
    bool isBusy() const { return m_busy; }
    QString lastError() const { return m_lastError; }
    QString systemMessage() const { return m_systemMessage.text; }
    bool systemMessageIsError() const { return m_systemMessage.kind == DeviceAuthMessage::Kind::Error; }

    // Locks when the switch is on, unlocks when it is off. Locking drops the answer of the
    // authentication in flight: a window that locked again opens only with a new password.
    Q_INVOKABLE void lockIfNeeded();
    // With the switch off, unlocks at once without asking. Otherwise authenticates `password`:
    // success unlocks; a refusal locks and says "Authentication failed."; any other outcome
    // keeps the state and records why.
    Q_INVOKABLE void unlock(const QString& password);
    // Switches the lock on after `password` authenticates; the window stays unlocked. On any
    // other outcome nothing is stored and `lastError` says why.
    Q_INVOKABLE void enable(const QString& password);
    // Switches the lock off and unlocks, asking nothing.
    Q_INVOKABLE void disable();
    // Drops the answer of the authentication in flight. The system's transaction still runs to
    // its end, so the lock stays busy until then.
    Q_INVOKABLE void cancel();

signals:
    void isUnlockedChanged();
    void isEnabledChanged();
    void isBusyChanged();
    void lastErrorChanged();
    void systemMessageChanged();

private:
    enum class Purpose { Unlock, Enable };
    void authenticate(const QString& password, Purpose purpose);
    void store(bool enabled);
    void setUnlocked(bool unlocked);
    void setBusy(bool busy);
    void setLastError(const QString& text);
    void setSystemMessage(const DeviceAuthMessage& message);
    void dropRequestInFlight();

    PreferenceStore* m_preferences;
    DeviceAuthenticator* m_authenticator;
    bool m_unlocked = false;
    bool m_busy = false;
    QString m_lastError;
    DeviceAuthMessage m_systemMessage;
    // Moves on with every switch change, every lock and every cancel, so an answer (or a message)
    // that arrives after the switch was turned off, the window locked again or the request was
    // given up changes nothing.
    quint64 m_generation = 0;
};
