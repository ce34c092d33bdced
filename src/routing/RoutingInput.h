#pragma once

#include "routing/RoutingPolicy.h"

#include <QSet>
#include <QString>
#include <optional>

// What the engine hands to routing for one request.
struct RoutingInput {
    QString prompt; // the latest user message
    bool hasImages = false;
    bool toolsEnabled = false;
    QSet<QString> connectedProviderIDs;
    bool customEndpointConfigured = false;
    RoutingPolicy policy;
    std::optional<QString> currentProviderID; // the previous decision's route, for continuity
    std::optional<QString> currentModelID;

    friend bool operator==(const RoutingInput&, const RoutingInput&) = default;
};
