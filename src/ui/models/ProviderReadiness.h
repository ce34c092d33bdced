#pragma once

#include <QSet>
#include <QString>

class AgentEngine;

// The three questions every view asks about a provider before offering it: can it be used now,
// does it first need an API key, does it count as connected. Answered afresh from the engine's
// connected set on every call; nothing is cached.
//
// "custom" without a key is both ready and in need of a key: callers holding both answers check
// needsKey first, so choosing it opens key setup.
class ProviderReadiness final {
public:
    ProviderReadiness() = delete;

    // Case-sensitive prefix test on the exact id: "apple-pcc" is one, "Apple-pcc" is not.
    static bool isAppleProvider(const QString& providerID);

    static bool isReady(const QString& providerID, const QSet<QString>& connectedProviderIDs);
    static bool needsKey(const QString& providerID, const QSet<QString>& connectedProviderIDs);
    static bool isConnected(const QString& providerID, const QSet<QString>& connectedProviderIDs);

    static bool isReady(const QString& providerID, const AgentEngine& engine);
    static bool needsKey(const QString& providerID, const AgentEngine& engine);
    static bool isConnected(const QString& providerID, const AgentEngine& engine);
};
