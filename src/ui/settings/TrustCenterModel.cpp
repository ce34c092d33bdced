/*
 * Turns the engine's routing choice, connections and last decision into the texts of the trust
 * page. The destination texts are worked out on each read, starting from activeProviderID() and
 * the two connection checks, and the single changed() signal tells QML to read them again. The
 * release stamp is different: its rows are stored, and are rebuilt when the version or build is
 * replaced.
 */
#include "ui/settings/TrustCenterModel.h"

#include "chat/ProviderBrand.h"
#include "engine/AgentEngine.h"
#include "routing/SmartRoutePolicyManifest.h"
#include "ui/models/ProviderPrivacy.h"
#include "ui/models/ProviderReadiness.h"
#include "ui/models/RoutingProfileTexts.h"
#include "ui/settings/RoutingReleaseStamp.h"

TrustCenterModel::TrustCenterModel(QObject* parent)
    : QObject(parent),
      m_appVersion(SmartRoutePolicyManifest::appMarketingVersion()),
      m_appBuild(SmartRoutePolicyManifest::appBuild())
{
    // Fills the stamp for the running build, since the setters ignore a value equal to the one
    // already held.
    refresh();
}

void TrustCenterModel::setEngine(AgentEngine* engine)
{
    // Where requests go follows the stored choice, the keys and the custom endpoint's address.
    if (m_engine.follow(engine, this,
                        {&AgentEngine::activeProviderIDChanged, &AgentEngine::smartRoutingEnabledChanged,
                         &AgentEngine::routingStrategyRawChanged, &AgentEngine::connectedProviderIDsChanged,
                         &AgentEngine::customBaseURLChanged, &AgentEngine::customModelChanged,
                         &AgentEngine::lastRoutingDecisionChanged},
                        [this] { emit changed(); }))
        emit changed();
}

QString TrustCenterModel::activeProviderID() const
{
    AgentEngine* e = engine();
    if (!e)
        return QStringLiteral("anthropic");
    // The provider a request is handed to, as the engine resolves the stored choice (a stored
    // provider that is not offered gives way to the engine's default), not the stored text.
    const QString manual = e->activeProvider()->id();
    if (!e->smartRoutingEnabled())
        return manual;
    // The last candidates for a routed request: providers both offered and allowed, kept in the
    // engine's order because the first connected one wins.
    QStringList offered;
    for (const auto& provider : e->availableProviders()) {
        if (e->isAllowed(provider->id()))
            offered.append(provider->id());
    }
    const auto& decision = e->lastRoutingDecision();
    // Routing is known to be on here, hence the fixed true. Without a decision the last route is
    // empty, which the choice below treats as not connected.
    return destinationProviderID(true, decision ? decision->providerID : QString(), manual, offered,
                                 e->connectedProviderIDs());
}

// Takes all its input as arguments, so the choice can be worked out without an engine. Example:
// routed, last route a, manual b, offered b and c, only c connected. Both a and b are refused, and
// the loop returns c. With routing off the same input gives b at once, connected or not.
QString TrustCenterModel::destinationProviderID(bool routed, const QString& lastRouteProviderID,
                                                const QString& manualID, const QStringList& offeredIDs,
                                                const QSet<QString>& connectedProviderIDs)
{
    if (!routed)
        return manualID;
    const auto connected = [&](const QString& id) {
        return !id.isEmpty() && ProviderReadiness::isConnected(id, connectedProviderIDs);
    };
    if (connected(lastRouteProviderID))
        return lastRouteProviderID;
    if (connected(manualID))
        return manualID;
    for (const QString& id : offeredIDs) {
        if (connected(id))
            return id;
    }
    // Nothing is connected among the candidates. The manual id is still returned so that the page
    // has a provider to name.
    return manualID;
}

bool TrustCenterModel::hasConnectedProvider() const
{
    // A missing engine counts as connected, so the page does not claim that no provider is
    // connected before an engine is set. An Apple provider counts even when the connected set is
    // empty.
    return !engine() || !engine()->connectedProviderIDs().isEmpty()
        || ProviderReadiness::isAppleProvider(activeProviderID());
}

bool TrustCenterModel::isActiveProviderConnected() const
{
    return !engine() || ProviderReadiness::isConnected(activeProviderID(), *engine());
}

QString TrustCenterModel::providerName() const
{
    // This check comes first here and in the texts below, because activeProviderID() returns an id
    // even when nothing is connected.
    if (!hasConnectedProvider())
        return QStringLiteral("No provider connected");
    return ProviderBrand::friendlyNameForID(activeProviderID());
}

QString TrustCenterModel::destination() const
{
    if (!hasConnectedProvider())
        return QStringLiteral("Nothing is sent until you connect a provider");
    const QString host = ProviderPrivacy::destinationHost(activeProviderID());
    // The host stays in the text, in brackets, so the user can see where requests would go once
    // the key is added.
    if (!isActiveProviderConnected())
        return QStringLiteral("Not connected \u00B7 nothing is sent until its key is added (") + host
            + QLatin1Char(')');
    return host;
}

QString TrustCenterModel::destinationAccessibilityLabel() const
{
    return QStringLiteral("Active destination ") + providerName() + QStringLiteral(", ") + destination();
}

QString TrustCenterModel::requestsPillarDetail() const
{
    if (!hasConnectedProvider())
        return QStringLiteral("Example path right now: none \u2014 no provider is connected.");
    // Reached when some provider is connected but not the active one, for example with routing off
    // and a manual choice that has no key.
    if (!isActiveProviderConnected())
        return QStringLiteral("Example path right now: none \u2014 ") + providerName()
            + QStringLiteral(" is not connected.");
    return QStringLiteral("Example path right now: ") + destination() + QLatin1Char('.');
}

QString TrustCenterModel::smartRoutingText() const
{
    // A missing engine reads as routing off.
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

// Rebuilds the stamp from both values together. The signal is needed as well, because appVersion
// and appBuild are announced through changed() too.
void TrustCenterModel::refresh()
{
    m_releaseStamp.sync(RoutingReleaseStamp(m_appVersion, m_appBuild).rows());
    emit changed();
}
