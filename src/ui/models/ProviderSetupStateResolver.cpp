/*
 * Maps a provider id to a setup state: ids with the Apple prefix are decided by the id alone,
 * others by membership in the connected set. The engine overload passes on the engine's current
 * set.
 */
#include "ui/models/ProviderSetupStateResolver.h"

#include "engine/AgentEngine.h"
#include "ui/models/ProviderReadiness.h"

ProviderSetupState ProviderSetupStateResolver::resolve(const QString& providerID, const AgentEngine& engine)
{
    return resolve(providerID, engine.connectedProviderIDs());
}

ProviderSetupState ProviderSetupStateResolver::resolve(const QString& providerID,
                                                       const QSet<QString>& connectedProviderIDs)
{
    if (ProviderReadiness::isAppleProvider(providerID)) {
        // The set is not consulted in this branch: "apple-pcc" is connected even when the set is
        // empty.
        if (providerID == QLatin1String("apple-ondevice"))
            return ProviderSetupState::unavailable(QStringLiteral("Unavailable"));
        return ProviderSetupState::connected();
    }
    return connectedProviderIDs.contains(providerID) ? ProviderSetupState::connected()
                                                     : ProviderSetupState::notConfigured();
}
