#pragma once

#include "engine/AgentEngine.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QJSEngine;
class QQmlEngine;

// The application's one engine for pages opened on their own (`quorspan --open`), which have no
// screen around them to hand it over. The application gives the way to reach it; the engine is
// asked for on the first read (which may build it) and kept while it lives. QML reads it as the
// `ActiveAgentEngine.engine` singleton property. Main thread only.
class ActiveAgentEngine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AgentEngine* engine READ engine NOTIFY engineChanged)
public:
    using Source = std::function<AgentEngine*()>;

    static ActiveAgentEngine* shared();
    // An empty source forgets the engine.
    static void setSource(Source source);

    AgentEngine* engine() const;

    static ActiveAgentEngine* create(QQmlEngine* qmlEngine, QJSEngine* scriptEngine);

signals:
    void engineChanged();

private:
    explicit ActiveAgentEngine(QObject* parent = nullptr) : QObject(parent) {}
    Source m_source;
    mutable QPointer<AgentEngine> m_engine;
};
