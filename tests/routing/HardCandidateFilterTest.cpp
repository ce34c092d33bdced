/*
 * Checks which candidates HardCandidateFilter rejects before scoring, and with what reason. Each
 * row of the table runs one candidate through the filter with a request profile and a policy, so
 * the order of the rules shows in the reason that comes back. A second test passes a longer list
 * to check the order of both result lists.
 */
#include "routing/HardCandidateFilter.h"

#include <gtest/gtest.h>

namespace {
using C = RouteCapability;

// Every candidate has the model "m", so the tests tell them apart by provider. Economy matters
// just to the budget rule.
RoutingCandidate candidate(const char* provider, RouteCapabilitySet capabilities, int economy = 5)
{
    RoutingCandidate c;
    c.providerID = QString::fromLatin1(provider);
    c.modelID = "m";
    c.capabilities = std::move(capabilities);
    c.economy = economy;
    return c;
}

RoutingRequestProfile requiring(RouteCapabilitySet required)
{
    RoutingRequestProfile profile;
    profile.requiredCapabilities = std::move(required);
    return profile;
}

RoutingPolicy policy(SmartRouteMode mode, std::optional<double> cap = std::nullopt, QSet<QString> excluded = {})
{
    RoutingPolicy p;
    p.mode = mode;
    p.maxEstimatedCostUSD = cap;
    p.excludedProviderIDs = std::move(excluded);
    return p;
}

// Filters a list of one, so the result is either that candidate's reason or std::nullopt when it
// passed.
std::optional<QString> reasonFor(const RoutingCandidate& c, const RoutingRequestProfile& profile, const RoutingPolicy& p)
{
    const auto result = HardCandidateFilter::filter({c}, profile, p);
    if (result.failures.isEmpty())
        return std::nullopt;
    return result.failures.first().reason;
}
}

// The rules run in the order exclusion, capability, budget, and the first broken one supplies the
// reason. The budget rule rejects a candidate when the mode is Budget, the cap is above 0 and
// below 0.05, and economy is below 4. So a cap of 0.04 rejects economy 3 and accepts 4, while a
// cap of 0.05, a cap of 0, no cap or another mode lets economy 3 or lower through.
TEST(HardCandidateFilter, FirstRuleBrokenGivesTheReason)
{
    // Lacks vision and tools, which the capability rows then require.
    const RouteCapabilitySet plain{C::Text, C::Streaming};
    const QString excluded = "Provider excluded by user policy";
    const QString budget = "Exceeds strict budget ceiling for this model class";
    struct Case {
        const char* name;
        RoutingCandidate candidate;
        RoutingRequestProfile profile;
        RoutingPolicy policy;
        std::optional<QString> reason;
    };
    const Case cases[] = {
        {"excluded wins over a missing capability", candidate("a", plain), requiring({C::Text, C::Vision}),
         policy(SmartRouteMode::Balanced, std::nullopt, {"a"}), excluded},
        {"missing vision", candidate("a", plain), requiring({C::Text, C::Streaming, C::Vision}),
         policy(SmartRouteMode::Balanced), QString("Missing required capability: vision")},
        {"has everything", candidate("a", {C::Text, C::Streaming, C::Vision}), requiring({C::Text, C::Vision}),
         policy(SmartRouteMode::Balanced), std::nullopt},
        {"budget cap 0.04, economy 3", candidate("a", plain, 3), requiring(plain), policy(SmartRouteMode::Budget, 0.04), budget},
        {"budget cap 0.04, economy 4", candidate("a", plain, 4), requiring(plain), policy(SmartRouteMode::Budget, 0.04), std::nullopt},
        {"budget cap 0.05", candidate("a", plain, 3), requiring(plain), policy(SmartRouteMode::Budget, 0.05), std::nullopt},
        {"budget without a cap", candidate("a", plain, 3), requiring(plain), policy(SmartRouteMode::Budget), std::nullopt},
        {"budget cap 0", candidate("a", plain, 3), requiring(plain), policy(SmartRouteMode::Budget, 0.0), std::nullopt},
        {"another mode, cap 0.01", candidate("a", plain, 0), requiring(plain), policy(SmartRouteMode::Fast, 0.01), std::nullopt},
        {"capability before budget", candidate("a", plain, 0), requiring({C::Tools}), policy(SmartRouteMode::Budget, 0.01),
         QString("Missing required capability: tools")},
    };
    // The row name goes into the failure message, as all rows share this one check.
    for (const Case& c : cases)
        EXPECT_EQ(reasonFor(c.candidate, c.profile, c.policy), c.reason) << c.name;
}

TEST(HardCandidateFilter, BothListsKeepInputOrder)
{
    const RouteCapabilitySet plain{C::Text, C::Streaming};
    const QList<RoutingCandidate> input{candidate("a", plain), candidate("x", plain), candidate("b", plain),
                                        candidate("y", plain), candidate("c", plain)};
    // The excluded ids are given as y, x, the reverse of the input, so failures in the order x, y
    // must come from the candidate list and not from the set.
    const auto result = HardCandidateFilter::filter(input, requiring(plain),
                                                    policy(SmartRouteMode::Balanced, std::nullopt, {"y", "x"}));
    ASSERT_EQ(result.eligible.size(), 3);
    EXPECT_EQ(result.eligible[0].providerID, QString("a"));
    EXPECT_EQ(result.eligible[2].providerID, QString("c"));
    ASSERT_EQ(result.failures.size(), 2);
    EXPECT_EQ(result.failures[0], (HardFilterFailure{"x", "m", "Provider excluded by user policy"}));
    EXPECT_EQ(result.failures[1].providerID, QString("y"));

    // An empty input is not an error: both lists are simply empty.
    EXPECT_EQ(HardCandidateFilter::filter({}, requiring(plain), policy(SmartRouteMode::Balanced)),
              HardCandidateFilter::Result{});
}
