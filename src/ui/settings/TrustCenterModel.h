#pragma once

#include "ui/models/EngineFollower.h"
#include "ui/settings/LabeledRowsModel.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "engine/AgentEngine.h"

// The "Trust" page: how keys, requests, routing and costs are treated, and three live facts
// of the engine (where the next request really goes: the provider the engine would hand it to,
// whether it is connected, or that none is; whether Vidod Urara is on and with which profile)
// beside the routing release stamp. Read-only: nothing here changes any state.
class TrustCenterModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY changed)
    Q_PROPERTY(QString activeProviderID READ activeProviderID NOTIFY changed)
    Q_PROPERTY(QString providerName READ providerName NOTIFY changed)
    Q_PROPERTY(bool hasConnectedProvider READ hasConnectedProvider NOTIFY changed)
    Q_PROPERTY(bool isActiveProviderConnected READ isActiveProviderConnected NOTIFY changed)
    Q_PROPERTY(QString destination READ destination NOTIFY changed)
    Q_PROPERTY(QString destinationAccessibilityLabel READ destinationAccessibilityLabel NOTIFY changed)
    Q_PROPERTY(QString requestsPillarDetail READ requestsPillarDetail NOTIFY changed)
    Q_PROPERTY(QString smartRoutingText READ smartRoutingText NOTIFY changed)
    Q_PROPERTY(LabeledRowsModel* releaseStamp READ releaseStamp CONSTANT)
    // The application's version and build for the "App" row; the running build's by default.
    Q_PROPERTY(QString appVersion READ appVersion WRITE setAppVersion NOTIFY changed)
    Q_PROPERTY(QString appBuild READ appBuild WRITE setAppBuild NOTIFY changed)

public:
    explicit TrustCenterModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine.engine(); }
    void setEngine(AgentEngine* engine);

    // The provider the next request goes to (see `destinationProviderID`); "anthropic" while no
    // engine is given, as for an engine with nothing stored.
    QString activeProviderID() const;
    // Where the next request goes. By hand, the active provider as the engine resolves the stored
    // choice (`manualID`). With Vidod Urara on, which routes only to connected providers: the
    // provider its last decision took while that one is still connected, else the active provider
    // when connected, else the first connected provider the engine offers; with none connected,
    // the active provider, which the page then reports as not connected.
    static QString destinationProviderID(bool routed, const QString& lastRouteProviderID, const QString& manualID,
                                         const QStringList& offeredIDs, const QSet<QString>& connectedProviderIDs);
    // Whether any provider is connected: without one the page says nothing is sent.
    bool hasConnectedProvider() const;
    bool isActiveProviderConnected() const;
    QString providerName() const;
    QString destination() const;
    QString destinationAccessibilityLabel() const;
    QString requestsPillarDetail() const;
    // "Off · manual model", or "On · " and the stored profile's title.
    QString smartRoutingText() const;
    LabeledRowsModel* releaseStamp() { return &m_releaseStamp; }

    QString appVersion() const { return m_appVersion; }
    void setAppVersion(const QString& version);
    QString appBuild() const { return m_appBuild; }
    void setAppBuild(const QString& build);

signals:
    void changed();

private:
    void refresh();

    EngineFollower m_engine;
    LabeledRowsModel m_releaseStamp;
    QString m_appVersion;
    QString m_appBuild;
};
