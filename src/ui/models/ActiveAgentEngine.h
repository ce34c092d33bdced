#pragma once

#include "engine/AgentEngine.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The application's one engine for pages opened on their own (`quorspan --open`), which have no
// screen around them to hand it over. Whoever builds the engine installs it; QML reads it as the
// `ActiveAgentEngine.engine` singleton property. Main thread only.
class ActiveAgentEngine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AgentEngine* engine READ engine NOTIFY engineChanged)
public:
    static ActiveAgentEngine* shared();
    static void install(AgentEngine* engine); // not owned; null removes it

    AgentEngine* engine() const { return m_engine; }

    static ActiveAgentEngine* create(QQmlEngine* qmlEngine, QJSEngine* scriptEngine);

signals:
    void engineChanged();

private:
    explicit ActiveAgentEngine(QObject* parent = nullptr) : QObject(parent) {}
    QPointer<AgentEngine> m_engine;
};
