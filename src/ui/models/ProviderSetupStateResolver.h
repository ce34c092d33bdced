#pragma once

#include "ui/models/ProviderSetupState.h"

#include <QSet>
#include <QString>

class AgentEngine;

// The key state of a provider from the engine's connected set. Never answers validating or
// invalidCredential (those belong to a key page while it checks a key), and treats "custom" like
// any keyed provider.
class ProviderSetupStateResolver final {
public:
    ProviderSetupStateResolver() = delete;

    static ProviderSetupState resolve(const QString& providerID, const AgentEngine& engine);
    static ProviderSetupState resolve(const QString& providerID, const QSet<QString>& connectedProviderIDs);
};
