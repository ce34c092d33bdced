#pragma once

#include "routing/RouteCapability.h"
#include "routing/RoutingTask.h"

// What request analysis makes of one request.
struct RoutingRequestProfile {
    RoutingTask primaryTask = RoutingTask::CasualChat;
    RouteCapabilitySet requiredCapabilities;  // a candidate lacking one is excluded
    RouteCapabilitySet preferredCapabilities; // earn score bonuses
    int estimatedInputTokens = 0;
    bool requiresTools = false;
    bool requiresVision = false;
    double confidence = 0;

    friend bool operator==(const RoutingRequestProfile&, const RoutingRequestProfile&) = default;
};
