/*
 * Guards the window behind the system's authentication and keeps the switch for it in the
 * preferences. A request passes from unlock or enable through authenticate to ask, and its result
 * comes back to answered, which acts on the outcome. m_busy speaks for the current request while
 * m_asking speaks for the transaction at the system; the two part when a request is given up.
 * m_generation ties each answer to the request it belongs to, so late ones are dropped.
 */
#include "engine/AppLock.h"

#include "engine/CloudPrefs.h"
#include "platform/DeviceAuthenticator.h"
#include "platform/Logging.h"
#include "platform/PreferenceStore.h"

namespace {
QUOR_LOGGING_CATEGORY(lcAppLock, "AppLock")

AppLock* installedLock = nullptr;
}

AppLock::AppLock(PreferenceStore* preferences, DeviceAuthenticator* authenticator, QObject* parent)
    : QObject(parent),
      m_preferences(preferences ? preferences : PreferenceStore::shared()),
      m_authenticator(authenticator ? authenticator : DeviceAuthenticator::shared())
{
    // Catches changes made to the switch elsewhere, since its value is read from the preferences
    // and not kept here.
    connect(m_preferences, &PreferenceStore::changed, this, [this](const QString& key) {
        if (key == defaultsKey)
            emit isEnabledChanged();
    });
    // A settings file that lost the switch (its value, or the whole file, did not decode) may
    // have lost an "on": the switch is stored on again, so the window starts locked and stays
    // so at later starts, rather than a damaged file opening it.
    if (m_preferences->lostValueOf(defaultsKey)) {
        qCWarning(lcAppLock, "the stored switch could not be read; the lock is on");
        store(true);
    }
}

AppLock* AppLock::shared()
{
    if (!installedLock)
        installedLock = new AppLock();
    return installedLock;
}

void AppLock::install(AppLock* lock) { installedLock = lock; }

bool AppLock::isEnabled() const { return m_preferences->boolValue(defaultsKey).value_or(false); }

void AppLock::lockIfNeeded()
{
    const bool enabled = isEnabled();
    if (enabled)
        dropRequestInFlight();
    setUnlocked(!enabled);
}

void AppLock::unlock(const QString& password)
{
    if (m_busy)
        return;
    if (!isEnabled()) {
        setUnlocked(true);
        return;
    }
    authenticate(password, Purpose::Unlock);
}

void AppLock::enable(const QString& password)
{
    if (m_busy || isEnabled())
        return;
    authenticate(password, Purpose::Enable);
}

void AppLock::disable()
{
    dropRequestInFlight();
    store(false);
    setUnlocked(true);
}

void AppLock::cancel() { dropRequestInFlight(); }

void AppLock::dropRequestInFlight()
{
    // Raising the generation makes the coming answer stale. m_asking stays set, because the
    // transaction goes on and only its answer clears the flag.
    ++m_generation;
    m_waiting.reset();
    // What the system said for the request given up goes with it; a failed check's text stays.
    if (m_busy) {
        setSystemMessages({});
        setBusy(false);
    }
}

void AppLock::authenticate(const QString& password, Purpose purpose)
{
    setBusy(true);
    setSystemMessages({});
    // The system still checks a request given up: this one follows when it ends.
    if (m_asking)
        m_waiting = Waiting{password, purpose};
    else
        ask(password, purpose);
}

void AppLock::ask(const QString& password, Purpose purpose)
{
    m_asking = true;
    // Read when the request is sent, not when it was made. A request that had to wait is still the
    // current one by then, since every drop also clears m_waiting.
    const quint64 generation = m_generation;
    const auto done = [this, purpose, generation](const DeviceAuthResult& result) {
        // Cleared first, so a request made by a listener while the answer is handled goes straight
        // to the system.
        m_asking = false;
        if (generation == m_generation)
            answered(result, purpose);
        if (m_waiting) {
            // Taken out before ask, so an answer arriving within that call would not find the same
            // request and send it twice.
            const Waiting next = std::move(*m_waiting);
            m_waiting.reset();
            ask(next.password, next.purpose);
        }
    };
    const auto notice = [this, generation](const DeviceAuthMessage& message) {
        if (generation == m_generation)
            addSystemMessage(message);
    };
    m_authenticator->authenticate(password, this, done, notice);
}

void AppLock::answered(const DeviceAuthResult& result, Purpose purpose)
{
    setBusy(false);
    using Outcome = DeviceAuthResult::Outcome;
    switch (result.outcome) {
    case Outcome::Success:
        // Cleared on success only; after another outcome the messages stay to explain it until the
        // next request.
        setSystemMessages({});
        if (purpose == Purpose::Enable)
            store(true);
        setUnlocked(true);
        break;
    case Outcome::Failed:
        // A refused enable leaves the window's state alone.
        if (purpose == Purpose::Unlock)
            setUnlocked(false);
        setLastError(failedText);
        break;
    case Outcome::Unavailable:
        setLastError(result.message.isEmpty() ? unavailableText : result.message);
        qCCritical(lcAppLock, "canEvaluate failed: %s", qUtf8Printable(m_lastError));
        break;
    case Outcome::Error:
        setLastError(result.message);
        break;
    }
}

void AppLock::store(bool enabled)
{
    // Written before the signal below, because listeners read isEnabled, which looks the value up
    // in the preferences.
    m_preferences->setValue(defaultsKey, enabled);
    CloudPrefs::set(enabled, defaultsKey);
    emit isEnabledChanged();
}

void AppLock::setUnlocked(bool unlocked)
{
    if (m_unlocked == unlocked)
        return;
    m_unlocked = unlocked;
    emit isUnlockedChanged();
}

void AppLock::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit isBusyChanged();
}

void AppLock::setSystemMessages(QList<DeviceAuthMessage> messages)
{
    if (messages.isEmpty() && m_systemMessages.isEmpty())
        return;
    m_systemMessages = std::move(messages);
    emit systemMessageChanged();
}

void AppLock::addSystemMessage(const DeviceAuthMessage& message)
{
    // Makes room first, so a fifth message pushes out the oldest and four remain.
    if (m_systemMessages.size() >= messageLimit)
        m_systemMessages.removeFirst();
    m_systemMessages.append(message);
    emit systemMessageChanged();
}

QVariantList AppLock::systemMessageRows() const
{
    QVariantList rows;
    for (const DeviceAuthMessage& message : m_systemMessages)
        rows.append(QVariantMap{{QStringLiteral("text"), message.text},
                                {QStringLiteral("isError"), message.kind == DeviceAuthMessage::Kind::Error}});
    return rows;
}

void AppLock::setLastError(const QString& text)
{
    // No check for an equal text: a second failure with the same words signals again.
    m_lastError = text;
    emit lastErrorChanged();
}
