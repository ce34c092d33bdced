#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AgentEngine;

// What the connect page shows, read afresh from the engine whenever its connected providers
// change: connected or not, the names of the connected providers, and the page's button texts.
// It never moves the flow.
class ConnectOnboardingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* engine READ engineObject WRITE setEngineObject NOTIFY engineChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY stateChanged)
    Q_PROPERTY(QString connectedProviderNames READ connectedProviderNames NOTIFY stateChanged)
    Q_PROPERTY(QString connectedLabel READ connectedLabel NOTIFY stateChanged)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY stateChanged)
    Q_PROPERTY(bool showsSetUpLater READ showsSetUpLater NOTIFY stateChanged)
public:
    explicit ConnectOnboardingModel(QObject* parent = nullptr);

    QObject* engineObject() const;
    void setEngineObject(QObject* engine);
    void setEngine(AgentEngine* engine);

    bool connected() const;
    // The connectable providers with a key, in the engine's order, by their brand names.
    QString connectedProviderNames() const;
    QString connectedLabel() const;
    QString primaryLabel() const;
    bool showsSetUpLater() const { return !connected(); }

signals:
    void engineChanged();
    void stateChanged();

private:
    QPointer<AgentEngine> m_engine;
    QMetaObject::Connection m_connection;
};
