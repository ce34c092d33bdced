/*
 * Holds the way to reach the engine and asks for it on first read. A source that answers null, or
 * an engine since destroyed, means the next read asks again.
 */
#include "ui/models/ActiveAgentEngine.h"

#include <QJSEngine>

ActiveAgentEngine* ActiveAgentEngine::shared()
{
    static ActiveAgentEngine* instance = new ActiveAgentEngine();
    return instance;
}

void ActiveAgentEngine::setSource(Source source)
{
    ActiveAgentEngine* self = shared();
    self->m_source = std::move(source);
    // Cleared before the signal, so a reader woken by it asks the new source.
    self->m_engine.clear();
    emit self->engineChanged();
}

AgentEngine* ActiveAgentEngine::engine() const
{
    if (!m_engine && m_source)
        m_engine = m_source();
    return m_engine;
}

ActiveAgentEngine* ActiveAgentEngine::create(QQmlEngine*, QJSEngine*)
{
    ActiveAgentEngine* self = shared();
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}
