#include "ui/settings/TrustCenterModel.h"

#include "chat/ProviderBrand.h"
#include "engine/AgentEngine.h"
#include "routing/SmartRoutePolicyManifest.h"
#include "ui/models/ProviderPrivacy.h"
#include "ui/models/RoutingProfileTexts.h"
#include "ui/settings/RoutingReleaseStamp.h"

TrustCenterModel::TrustCenterModel(QObject* parent)
    : QObject(parent),
      m_appVersion(SmartRoutePolicyManifest::appMarketingVersion()),
      m_appBuild(SmartRoutePolicyManifest::appBuild())
{
    refresh();
}

void TrustCenterModel::setEngine(AgentEngine* engine)
{
    if (m_engine.follow(engine, this,
                        {&AgentEngine::activeProviderIDChanged, &AgentEngine::smartRoutingEnabledChanged,
                         &AgentEngine::routingStrategyRawChanged},
                        [this] { emit changed(); }))
        emit changed();
}

QString TrustCenterModel::activeProviderID() const
{
    return engine() ? engine()->activeProviderID() : QStringLiteral("anthropic");
}

QString TrustCenterModel::providerName() const { return ProviderBrand::friendlyNameForID(activeProviderID()); }

QString TrustCenterModel::destination() const { return ProviderPrivacy::destinationHost(activeProviderID()); }

QString TrustCenterModel::destinationAccessibilityLabel() const
{
    return QStringLiteral("Active destination ") + providerName() + QStringLiteral(", ") + destination();
}

QString TrustCenterModel::requestsPillarDetail() const
{
    return QStringLiteral("Example path right now: ") + destination() + QLatin1Char('.');
}

QString TrustCenterModel::smartRoutingText() const
{
    if (!engine() || !engine()->smartRoutingEnabled())
        return QStringLiteral("Off \u00B7 manual model");
    return QStringLiteral("On \u00B7 ") + RoutingProfileTexts::storedTitle(engine()->routingStrategyRaw());
}

void TrustCenterModel::setAppVersion(const QString& version)
{
    if (version == m_appVersion)
        return;
    m_appVersion = version;
    refresh();
}

void TrustCenterModel::setAppBuild(const QString& build)
{
    if (build == m_appBuild)
        return;
    m_appBuild = build;
    refresh();
}

void TrustCenterModel::refresh()
{
    m_releaseStamp.sync(RoutingReleaseStamp(m_appVersion, m_appBuild).rows());
    emit changed();
}
