#include "ui/models/ActiveAgentEngine.h"

#include <QJSEngine>

ActiveAgentEngine* ActiveAgentEngine::shared()
{
    static ActiveAgentEngine* instance = new ActiveAgentEngine();
    return instance;
}

void ActiveAgentEngine::install(AgentEngine* engine)
{
    ActiveAgentEngine* self = shared();
    if (self->m_engine == engine)
        return;
    self->m_engine = engine;
    emit self->engineChanged();
}

ActiveAgentEngine* ActiveAgentEngine::create(QQmlEngine*, QJSEngine*)
{
    ActiveAgentEngine* self = shared();
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}
