#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QThreadPool>
#include <QUuid>
#include <QWaitCondition>
#include <functional>

// Runs the conversation store's file writes off the caller's thread, one at a time, so that the
// writes of one conversation land in the order they were asked for. A write asked for while an
// earlier one of the same conversation still waits takes its place (the earlier one would only
// be overwritten); one already running finishes first. Each write that ran leaves an outcome,
// and `outcomesReady` is called on the writing thread when the first of a batch is waiting, for
// the owner to fetch them on its own thread with `takeOutcomes`.
class ConversationWriter {
public:
    using Work = std::function<bool()>; // true: written
    struct Outcome {
        QUuid id;
        quint64 ticket = 0;
        bool written = false;
    };

    explicit ConversationWriter(std::function<void()> outcomesReady);
    ~ConversationWriter(); // waits for every write asked for
    ConversationWriter(const ConversationWriter&) = delete;
    ConversationWriter& operator=(const ConversationWriter&) = delete;

    void put(const QUuid& id, quint64 ticket, Work work);
    // Drops the write of `id` that has not started, and waits for one that has.
    void cancel(const QUuid& id);
    // Waits until no write of `id` waits or runs.
    void waitFor(const QUuid& id);
    void waitForAll();
    QList<Outcome> takeOutcomes();

    // Runs on the writing thread before each write (tests: hold the writer).
    void setBeforeWriteHookForTesting(std::function<void(const QUuid&)> hook);

private:
    struct Job {
        quint64 ticket = 0;
        Work work;
    };
    void runNext(const QUuid& id);

    std::function<void()> m_outcomesReady;
    QMutex m_mutex;
    QWaitCondition m_done;
    QHash<QUuid, Job> m_waiting; // by conversation: at most one write each
    QUuid m_running;             // null: none
    QList<Outcome> m_outcomes;
    bool m_outcomesAnnounced = false;
    std::function<void(const QUuid&)> m_beforeWriteHook;
    QThreadPool m_pool; // one thread: the order of the writes is the order they were started in
};
