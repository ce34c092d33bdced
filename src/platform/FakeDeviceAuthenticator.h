#pragma once

#include "platform/DeviceAuthenticator.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

// Answers from a script instead of the system, for tests. Each request takes the next scripted
// result (the last one repeats; Success when none was given). Answers come on the event loop, as
// the system's do; while `holding` they wait until `release()`. The scripted messages come with
// every request, on the event loop, before its answer and also while the answer is held.
class FakeDeviceAuthenticator final : public DeviceAuthenticator {
public:
    void authenticate(const QString& password, QObject* context, Done done, Notice notice) override
    {
        m_passwords.append(password);
        if (notice) {
            for (const DeviceAuthMessage& message : std::as_const(m_messages))
                QMetaObject::invokeMethod(
                    context, [notice, message] { notice(message); }, Qt::QueuedConnection);
        }
        DeviceAuthResult result;
        if (!m_script.isEmpty())
            result = m_script.size() > 1 ? m_script.takeFirst() : m_script.first();
        else
            result = {DeviceAuthResult::Outcome::Success, {}};
        m_pending.append({QPointer<QObject>(context), std::move(done), result});
        if (!m_holding)
            release();
    }

    void script(QList<DeviceAuthResult> results) { m_script = std::move(results); }
    void scriptMessages(QList<DeviceAuthMessage> messages) { m_messages = std::move(messages); }
    void setHolding(bool holding) { m_holding = holding; }
    // Sends every answer held back so far (on the event loop).
    void release()
    {
        for (Pending& pending : m_pending) {
            if (pending.context)
                QMetaObject::invokeMethod(
                    pending.context.data(),
                    [this, done = std::move(pending.done), result = pending.result] {
                        ++m_answered;
                        done(result);
                    },
                    Qt::QueuedConnection);
        }
        m_pending.clear();
    }

    int requestCount() const { return int(m_passwords.size()); }
    qsizetype pendingCount() const { return m_pending.size(); }
    // Answers that reached their requester, dropped there or not.
    int answeredCount() const { return m_answered; }
    const QStringList& passwords() const { return m_passwords; }

private:
    struct Pending {
        QPointer<QObject> context;
        Done done;
        DeviceAuthResult result;
    };
    QList<DeviceAuthResult> m_script;
    QList<DeviceAuthMessage> m_messages;
    QList<Pending> m_pending;
    QStringList m_passwords;
    bool m_holding = false;
    int m_answered = 0;
};
