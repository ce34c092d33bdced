#pragma once

#include "chat/LLMMessage.h"
#include "routing/CostEstimate.h"
#include "routing/RoutingCandidate.h"
#include "routing/RoutingDecision.h"
#include "routing/RoutingInput.h"
#include "routing/RoutingRequestProfile.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// Turns one request into one decision: analysis, context plan, catalog candidates, hard filter,
// the mode's and the user's narrowing, scoring, then the decision with its fallbacks, estimates,
// explanation and candidate summaries. Keeps nothing between calls.
class RoutingEngine {
public:
    // The estimated cost in US dollars of a typical request to a provider.
    using CostFunction = std::function<double(const QString& providerID)>;

    static inline const QString policyVersion = QStringLiteral("smart-route-2.1");

    // Nothing when no candidate may serve the request; failureExplanation() then says why.
    static std::optional<RoutingDecision> route(const RoutingInput& input, const QList<LLMMessage>& history,
                                                const CostFunction& estimateCost = {});
    static QString failureExplanation(const RoutingInput& input);

private:
    static QStringList buildBullets(const RoutingRequestProfile& profile, const RoutingPolicy& policy,
                                    const RoutingCandidate& winner, bool keptContinuity, const ContextPlan& contextPlan);
    static QString buildSummary(const RoutingRequestProfile& profile, const RoutingPolicy& policy,
                                const RoutingCandidate& winner, const CostEstimate& cost);
};
