#include "engine/ConversationWriter.h"

#include <QMutexLocker>

ConversationWriter::ConversationWriter(std::function<void()> outcomesReady) : m_outcomesReady(std::move(outcomesReady))
{
    m_pool.setMaxThreadCount(1);
}

ConversationWriter::~ConversationWriter() { waitForAll(); }

void ConversationWriter::put(const QUuid& id, quint64 ticket, Work work)
{
    QMutexLocker lock(&m_mutex);
    const bool queued = m_waiting.contains(id);
    m_waiting.insert(id, Job{ticket, std::move(work)});
    lock.unlock();
    // A conversation whose write already waits has its turn queued; the newer write takes it.
    if (!queued)
        m_pool.start([this, id] { runNext(id); });
}

void ConversationWriter::runNext(const QUuid& id)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_waiting.find(id);
    if (found == m_waiting.end())
        return; // cancelled, or taken by an earlier turn of the same conversation
    Job job = std::move(*found);
    m_waiting.erase(found);
    m_running = id;
    const std::function<void(const QUuid&)> hook = m_beforeWriteHook;
    lock.unlock();

    if (hook)
        hook(id);
    const bool written = job.work();

    lock.relock();
    m_outcomes.append(Outcome{id, job.ticket, written});
    // Announced before the write counts as finished, so that nobody who waited for it can see
    // the owner gone while the announcement is still being made.
    if (!m_outcomesAnnounced) {
        m_outcomesAnnounced = true;
        m_outcomesReady();
    }
    m_running = QUuid();
    m_done.wakeAll();
}

void ConversationWriter::cancel(const QUuid& id)
{
    QMutexLocker lock(&m_mutex);
    m_waiting.remove(id);
    while (m_running == id)
        m_done.wait(&m_mutex);
}

void ConversationWriter::waitFor(const QUuid& id)
{
    QMutexLocker lock(&m_mutex);
    while (m_waiting.contains(id) || m_running == id)
        m_done.wait(&m_mutex);
}

void ConversationWriter::waitForAll() { m_pool.waitForDone(); }

QList<ConversationWriter::Outcome> ConversationWriter::takeOutcomes()
{
    QMutexLocker lock(&m_mutex);
    m_outcomesAnnounced = false;
    return std::exchange(m_outcomes, {});
}

void ConversationWriter::setBeforeWriteHookForTesting(std::function<void(const QUuid&)> hook)
{
    QMutexLocker lock(&m_mutex);
    m_beforeWriteHook = std::move(hook);
}
