#pragma once

#include "engine/AgentEngine.h"

#include <QList>
#include <QPointer>
#include <initializer_list>

// A view model's hold on the engine it observes: following another engine drops every
// connection to the one before. Main thread only.
class EngineFollower {
public:
    using Signal = void (AgentEngine::*)();

    AgentEngine* engine() const { return m_engine; }

    // False (and nothing changes) when `engine` is the one already followed; otherwise each of
    // `changes` of the new engine calls `slot` while `context` lives.
    template <typename Slot>
    bool follow(AgentEngine* engine, QObject* context, std::initializer_list<Signal> changes, Slot slot)
    {
        if (m_engine == engine)
            return false;
        for (const auto& connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
        m_engine = engine;
        if (engine)
            for (Signal change : changes)
                m_connections.append(QObject::connect(engine, change, context, slot));
        return true;
    }

private:
    QPointer<AgentEngine> m_engine;
    QList<QMetaObject::Connection> m_connections;
};
