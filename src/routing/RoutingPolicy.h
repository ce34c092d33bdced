#pragma once

#include "routing/SmartRouteMode.h"

#include <QSet>
#include <QString>
#include <optional>

// The user's mode and limits for one routed request.
struct RoutingPolicy {
    SmartRouteMode mode = SmartRouteMode::Balanced;
    std::optional<double> maxEstimatedCostUSD; // absent when no positive cap is set
    QSet<QString> excludedProviderIDs;
    std::optional<QString> preferredProviderID;
    std::optional<QString> preferenceExplanation;

    friend bool operator==(const RoutingPolicy&, const RoutingPolicy&) = default;
};
