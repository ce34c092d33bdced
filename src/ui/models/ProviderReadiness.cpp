/*
 * Decides from a provider id and the connected set whether a provider is usable or lacks a key.
 * The overloads taking a set hold the rules and build on isConnected(); those taking an engine
 * fetch its current set and forward.
 */
#include "ui/models/ProviderReadiness.h"
#include "ui/models/ProviderManagementModel.h"

#include "engine/AgentEngine.h"

bool ProviderReadiness::isAppleProvider(const QString& providerID)
{
    return providerID.startsWith(QLatin1String("apple"));
}

bool ProviderReadiness::isReady(const QString& providerID, const QSet<QString>& connectedProviderIDs)
{
    return isConnected(providerID, connectedProviderIDs) || providerID == ProviderManagementModel::customID;
}

bool ProviderReadiness::needsKey(const QString& providerID, const QSet<QString>& connectedProviderIDs)
{
    // With an empty set, "apple-pcc" is ready and needs no key, while "openai" is not ready and
    // needs one.
    return !isConnected(providerID, connectedProviderIDs);
}

bool ProviderReadiness::isConnected(const QString& providerID, const QSet<QString>& connectedProviderIDs)
{
    return isAppleProvider(providerID) || connectedProviderIDs.contains(providerID);
}

bool ProviderReadiness::isReady(const QString& providerID, const AgentEngine& engine)
{
    return isReady(providerID, engine.connectedProviderIDs());
}

bool ProviderReadiness::needsKey(const QString& providerID, const AgentEngine& engine)
{
    return needsKey(providerID, engine.connectedProviderIDs());
}

bool ProviderReadiness::isConnected(const QString& providerID, const AgentEngine& engine)
{
    return isConnected(providerID, engine.connectedProviderIDs());
}
