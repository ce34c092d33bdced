/*
 * Sorts candidates into eligible and failed by asking exclusionReason() about each one: a returned
 * text means out, nullopt means in. The provider is checked first, then required capabilities,
 * then the budget ceiling, and the first failed check ends the search.
 */
#include "routing/HardCandidateFilter.h"

HardCandidateFilter::Result HardCandidateFilter::filter(const QList<RoutingCandidate>& candidates,
                                                        const RoutingRequestProfile& profile,
                                                        const RoutingPolicy& policy)
{
    Result result;
    for (const RoutingCandidate& candidate : candidates) {
        if (auto reason = exclusionReason(candidate, profile, policy))
            result.failures.append(HardFilterFailure{candidate.providerID, candidate.modelID, *reason});
        else
            result.eligible.append(candidate);
    }
    return result;
}

std::optional<QString> HardCandidateFilter::exclusionReason(const RoutingCandidate& candidate,
                                                            const RoutingRequestProfile& profile,
                                                            const RoutingPolicy& policy)
{
    if (policy.excludedProviderIDs.contains(candidate.providerID))
        return QStringLiteral("Provider excluded by user policy");
    // Declaration order, so the capability named is the same on every run.
    for (RouteCapability capability : allCases<RouteCapability>()) {
        // Only required capabilities can exclude a candidate; merely preferred ones are not looked
        // at here.
        if (profile.requiredCapabilities.contains(capability) && !candidate.capabilities.contains(capability))
            return QStringLiteral("Missing required capability: ") + rawValue(capability);
    }
    const auto cap = policy.maxEstimatedCostUSD;
    // Applies only in Budget mode with a cap above 0 and below 0.05. At a cap of 0.03 an economy
    // rating of 3 is out and 4 stays. No cost is worked out; the rating stands in for it.
    if (policy.mode == SmartRouteMode::Budget && cap && *cap > 0 && *cap < 0.05 && candidate.economy < 4)
        return QStringLiteral("Exceeds strict budget ceiling for this model class");
    return std::nullopt;
}
