/*
 * Keeps one current token per thread and, inside each token, the callbacks that cancel() takes out
 * and runs. The mutex guards the flag, the id counter and the list, but is released before a
 * callback runs, so a callback may call the same token without deadlock.
 */
#include "chat/RequestCancellation.h"

#include <QMutexLocker>

namespace {
thread_local RequestCancellation::Token currentToken;
}

RequestCancellation::Token RequestCancellation::current() { return currentToken; }

RequestCancellation::Scope::Scope(Token token) : m_previous(std::move(currentToken))
{
    currentToken = std::move(token);
}

RequestCancellation::Scope::~Scope() { currentToken = std::move(m_previous); }

bool RequestCancellation::isCancelled() const
{
    QMutexLocker lock(&m_mutex);
    return m_cancelled;
}

void RequestCancellation::cancel()
{
    std::vector<std::pair<int, std::function<void()>>> callbacks;
    {
        QMutexLocker lock(&m_mutex);
        if (m_cancelled)
            return;
        m_cancelled = true;
        callbacks.swap(m_callbacks);
    }
    for (auto& entry : callbacks)
        entry.second();
}

int RequestCancellation::onCancel(std::function<void()> callback)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_cancelled) {
            const int id = m_nextID++;
            m_callbacks.emplace_back(id, std::move(callback));
            return id;
        }
    }
    callback();
    // Stored ids start at 1, so remove(0) matches nothing.
    return 0;
}

// Once cancel() has swapped the list out, this no longer stops a callback.
void RequestCancellation::remove(int id)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_callbacks, [id](const auto& entry) { return entry.first == id; });
}
