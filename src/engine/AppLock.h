#pragma once

#include "platform/DeviceAuthenticator.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>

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
    // What the system said during the running check, or after it failed ("Place your finger on
    // the reader.", why the account is refused for now), oldest first; empty otherwise. Each entry
    // is {text, isError}; only the last `messageLimit` are kept. Never logged.
    Q_PROPERTY(QVariantList systemMessages READ systemMessageRows NOTIFY systemMessageChanged)
    // The newest of them.
    Q_PROPERTY(QString systemMessage READ systemMessage NOTIFY systemMessageChanged)
    Q_PROPERTY(bool systemMessageIsError READ systemMessageIsError NOTIFY systemMessageChanged)
public:
    static inline const QString defaultsKey = QStringLiteral("faceIDLockEnabled");
    static inline const QString failedText = QStringLiteral("Authentication failed.");
    static inline const QString unavailableText = QStringLiteral("Authentication is unavailable.");
    // A module that talks on and on must not push the field off the screen.
    static constexpr qsizetype messageLimit = 4;

    // Null arguments mean PreferenceStore::shared() and DeviceAuthenticator::shared().
    explicit AppLock(PreferenceStore* preferences = nullptr, DeviceAuthenticator* authenticator = nullptr,
                     QObject* parent = nullptr);

    static AppLock* shared();           // the installed lock, created on first use otherwise
    static void install(AppLock* lock); // not owned

    bool isUnlocked() const { return m_unlocked; }
    // The stored Bool under "faceIDLockEnabled"; absent or not a Bool reads as off.
    bool isEnabled() const;
    // The current request is being checked, or waits for the system to finish one given up;
    // further requests are ignored until it answers, since each one would count against the
    // account's failure limit.
    bool isBusy() const { return m_busy; }
    QString lastError() const { return m_lastError; }
    const QList<DeviceAuthMessage>& systemMessages() const { return m_systemMessages; }
    QVariantList systemMessageRows() const;
    QString systemMessage() const { return m_systemMessages.isEmpty() ? QString() : m_systemMessages.last().text; }
    bool systemMessageIsError() const
    {
        return !m_systemMessages.isEmpty() && m_systemMessages.last().kind == DeviceAuthMessage::Kind::Error;
    }

    // Locks when the switch is on, unlocks when it is off. Locking gives up the request in
    // flight at once: its answer is dropped (a window that locked again opens only with a new
    // password), and the lock is no longer busy, so a new password can be given straight away.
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
    // Gives up the request in flight: its answer is dropped and the lock is no longer busy.
    // The system's transaction still runs to its end; a request made meanwhile waits for it
    // (busy), as the system checks one password at a time (a fingerprint reader serves one).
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
    void ask(const QString& password, Purpose purpose);
    void answered(const DeviceAuthResult& result, Purpose purpose);
    void store(bool enabled);
    void setUnlocked(bool unlocked);
    void setBusy(bool busy);
    void setLastError(const QString& text);
    void setSystemMessages(QList<DeviceAuthMessage> messages);
    void addSystemMessage(const DeviceAuthMessage& message);
    void dropRequestInFlight();

    PreferenceStore* m_preferences;
    DeviceAuthenticator* m_authenticator;
    bool m_unlocked = false;
    bool m_busy = false;
    QString m_lastError;
    QList<DeviceAuthMessage> m_systemMessages;
    // A transaction of ours is at the system, the current request's or one given up.
    bool m_asking = false;
    // The current request, when it waits for a transaction given up to end.
    struct Waiting {
        QString password;
        Purpose purpose;
    };
    std::optional<Waiting> m_waiting;
    // Moves on with every switch change, every lock and every cancel, so an answer (or a message)
    // that arrives after the switch was turned off, the window locked again or the request was
    // given up changes nothing.
    quint64 m_generation = 0;
};
