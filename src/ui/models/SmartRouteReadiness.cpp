/*
 * Counts the connected providers smart routing may choose from and words the result as a label,
 * with the engine overload of resolve only gathering ids for the overload that counts.
 */
#include "ui/models/SmartRouteReadiness.h"

#include "engine/AgentEngine.h"
#include "ui/models/ProviderReadiness.h"

SmartRouteReadiness SmartRouteReadiness::resolve(AgentEngine& engine)
{
    if (!engine.smartRoutingEnabled())
        return disabled();
    QStringList ids;
    for (const AgentEngine::ProviderPtr& provider : engine.availableProviders())
        ids.append(provider->id());
    return resolve(true, ids, engine.connectedProviderIDs());
}

SmartRouteReadiness SmartRouteReadiness::resolve(bool smartRoutingEnabled, const QStringList& availableProviderIDs,
                                                 const QSet<QString>& connectedProviderIDs)
{
    if (!smartRoutingEnabled)
        return disabled();
    int count = 0;
    // Each entry counts by itself: with the ids a, b and custom all connected the count is 2, and
    // an id listed twice would count twice.
    for (const QString& id : availableProviderIDs) {
        if (id != QLatin1String("custom") && ProviderReadiness::isConnected(id, connectedProviderIDs))
            ++count;
    }
    return count == 0 ? noProviders() : ready(count);
}

QString SmartRouteReadiness::label() const
{
    switch (m_kind) {
    case Kind::disabled: return QStringLiteral("Off");
    case Kind::noProviders: return QStringLiteral("No providers connected");
    case Kind::unavailable: return QStringLiteral("Unavailable");
    case Kind::ready:
        return m_count == 1 ? QStringLiteral("1 provider available")
                            : QString::number(m_count) + QStringLiteral(" providers available");
    }
    // Reached only by a value outside the enum. With no default case above, compilers can warn
    // when a new kind has no label.
    return {};
}
