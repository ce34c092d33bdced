#pragma once

#include "routing/ContextPlan.h"
#include "routing/CostEstimate.h"
#include "routing/LatencyEstimate.h"
#include "routing/ResponseStrategy.h"
#include "routing/RouteCapability.h"
#include "routing/RoutingCandidateSummary.h"
#include "routing/RoutingExplanation.h"
#include "routing/RoutingFallback.h"
#include "routing/RoutingTask.h"
#include "routing/SmartRouteMode.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// What routing returns for one request. Equal only when every field is equal, the request id
// and creation time included.
struct RoutingDecision {
    QUuid requestID;
    QString providerID;
    QString modelID;
    std::optional<QString> endpointID; // "custom" for the user-defined endpoint
    ResponseStrategy responseStrategy = ResponseStrategy::DirectAnswer;
    RoutingTask primaryTask = RoutingTask::Unknown;
    QList<RouteCapability> requiredCapabilities; // in no fixed order
    SmartRouteMode mode = SmartRouteMode::Balanced;
    std::optional<CostEstimate> estimatedCost;
    std::optional<LatencyEstimate> expectedLatency;
    QList<RoutingFallback> fallbacks; // best first, at most three
    double confidence = 0;
    RoutingExplanation explanation;
    QList<RoutingCandidateSummary> candidateSummaries;
    std::optional<ContextPlan> contextPlan;
    std::optional<QString> preferenceInfluence;
    QString policyVersion;
    QString catalogVersion;
    QDateTime createdAt;

    friend bool operator==(const RoutingDecision&, const RoutingDecision&) = default;
};
