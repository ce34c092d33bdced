/*
 * Chooses a provider and model for a request and records why. The prompt is analysed into a
 * profile, the available candidates are hard-filtered against it, soft preferences narrow the
 * rest, and scoring ranks what remains. The top entry becomes the route, the next ones the
 * fallbacks, and the same intermediate results feed the timeline, bullets and summary. When no
 * candidate is left there is no decision, and a separate method repeats the early steps to word
 * the reason.
 */
#include "routing/RoutingEngine.h"

#include "chat/ProviderBrand.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "routing/CandidateCatalogBuilder.h"
#include "routing/CandidateScorer.h"
#include "routing/ContextPlanner.h"
#include "routing/HardCandidateFilter.h"
#include "routing/RequestAnalyzer.h"
#include "routing/RoutingPreferenceStore.h"
#include "routing/UsdAmountFormat.h"

#include <QSet>
#include <algorithm>

namespace {
// Speed ratings map to a word: 9 gives "Fast", 8 gives "Typical" and 5 gives "Slow".
QString latencyClass(int speed)
{
    if (speed >= 9)
        return QStringLiteral("Fast");
    if (speed >= 6)
        return QStringLiteral("Typical");
    return QStringLiteral("Slow");
}

// Removes the candidates a step would drop, unless that would leave none.
QList<RoutingCandidate> narrowed(const QList<RoutingCandidate>& pool,
                                 const std::function<bool(const RoutingCandidate&)>& keep)
{
    // Copying keeps the pool's order, and the fallback to the whole pool is what makes these steps
    // preferences rather than requirements.
    QList<RoutingCandidate> kept;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(kept), keep);
    return kept.isEmpty() ? pool : kept;
}
}

std::optional<RoutingDecision> RoutingEngine::route(const RoutingInput& input, const QList<LLMMessage>& history,
                                                    const CostFunction& estimateCost)
{
    const RoutingPolicy& policy = input.policy;
    const RoutingRequestProfile profile = RequestAnalyzer::analyze(input);
    const ResponseStrategy strategy = RequestAnalyzer::responseStrategy(profile);
    const ContextPlan contextPlan = ContextPlanner::plan(history, profile, input.hasImages);
    const QList<RoutingCandidate> candidates = CandidateCatalogBuilder::candidates(
        input.connectedProviderIDs, input.customEndpointConfigured, input.toolsEnabled);
    // Unlike the narrowing below, this step can remove every candidate. Its failures are kept for
    // the timeline and the excluded summaries.
    const HardCandidateFilter::Result filtered = HardCandidateFilter::filter(candidates, profile, policy);

    QList<RoutingCandidate> pool = filtered.eligible;
    // Private mode is applied before the avoided list. If the only private candidate is also
    // avoided, the second step would empty the pool and so changes nothing, and the private route
    // stays.
    if (policy.mode == SmartRouteMode::PrivateMode)
        pool = narrowed(pool, [](const RoutingCandidate& c) { return c.isPrivatePath; });
    const QStringList avoidedList =
        PreferenceStore::shared()->stringListValue(RoutingPreferenceStore::avoidedKey).value_or(QStringList());
    const QSet<QString> avoided(avoidedList.begin(), avoidedList.end());
    // Avoided entries are compared with the candidate's id, so they must have the form provider, a
    // vertical bar, then model. Avoiding one model leaves the provider's others in play.
    pool = narrowed(pool, [&](const RoutingCandidate& c) { return !avoided.contains(c.id()); });
    // Narrowing never empties a pool that had entries, so this is reached only when the hard
    // filter left nothing eligible.
    if (pool.isEmpty())
        return std::nullopt;

    // A user who prefers continuity gives the current model a heavier weight in scoring, 0.42
    // instead of 0.28.
    const double continuityWeight = RoutingPreferenceStore::continuityPreferred() ? 0.42 : 0.28;
    const QList<ScoredCandidate> scored = CandidateScorer::score(pool, profile, policy, input.currentProviderID,
                                                                 input.currentModelID, continuityWeight);
    if (scored.isEmpty())
        return std::nullopt;
    // This refers into the scored list, which is const and outlives each use below.
    const RoutingCandidate& winner = scored.first().candidate;

    QList<RoutingFallback> fallbacks;
    // Index 0 is the winner, so the loop covers indexes 1 to 3. With two scored candidates there
    // is one fallback, and with one there is none.
    for (qsizetype i = 1; i < std::min<qsizetype>(scored.size(), 4); ++i) {
        const RoutingCandidate& c = scored.at(i).candidate;
        fallbacks.append(RoutingFallback{c.providerID, c.modelID, QStringLiteral("Capability-compatible alternative")});
    }

    CostEstimate cost{std::nullopt, false, QStringLiteral("Estimate only — not an exact charge")};
    // The cost function is optional and is asked only about the winner's provider. Without it, or
    // when it returns zero or less, the amount stays unset and the summary leaves out its cost
    // sentence.
    if (estimateCost) {
        const double amount = estimateCost(winner.providerID);
        if (amount > 0)
            cost.likelyUSD = amount;
    }
    const LatencyEstimate latency{latencyClass(winner.speed), std::nullopt};
    // Both the current provider and the current model must be set and must match. Moving to
    // another model of the same provider does not count as continuity.
    const bool keptContinuity = input.currentProviderID && *input.currentProviderID == winner.providerID
        && input.currentModelID && *input.currentModelID == winner.modelID;

    QList<RouteTimelineStep> timeline;
    timeline.append({QStringLiteral("Understood intent"), userLabel(profile.primaryTask)});
    timeline.append({QStringLiteral("Applied mode"), userLabel(policy.mode)});
    if (policy.preferenceExplanation)
        timeline.append({QStringLiteral("Applied your preferences"), *policy.preferenceExplanation});
    timeline.append({QStringLiteral("Required capabilities"),
                     sortedRawValues(profile.requiredCapabilities).join(QStringLiteral(", "))});
    // The eligible number is taken after narrowing, the excluded one from the hard filter alone.
    // If 6 pass the filter, 3 fail and 2 of the 6 are avoided, the text reads 4 eligible and 3
    // excluded.
    timeline.append({QStringLiteral("Hard-filtered candidates"),
                     QString::number(pool.size()) + QStringLiteral(" eligible · ")
                         + QString::number(filtered.failures.size()) + QStringLiteral(" excluded")});
    timeline.append({QStringLiteral("Context plan"), userLabel(contextPlan.strategy)});
    timeline.append({QStringLiteral("Selected route"),
                     ProviderBrand::friendlyNameForID(winner.providerID) + QStringLiteral(" · ") + winner.modelID});

    // The winner comes first, then up to 7 capable candidates in score order, then up to 8
    // excluded ones with their reasons, so at most 16 entries. Candidates dropped by narrowing
    // appear in neither group.
    QList<RoutingCandidateSummary> summaries;
    summaries.append({winner.providerID, winner.modelID, QStringLiteral("Selected"), std::nullopt});
    for (qsizetype i = 1; i < std::min<qsizetype>(scored.size(), 8); ++i) {
        const RoutingCandidate& c = scored.at(i).candidate;
        summaries.append({c.providerID, c.modelID, QStringLiteral("Capable"), std::nullopt});
    }
    for (qsizetype i = 0; i < std::min<qsizetype>(filtered.failures.size(), 8); ++i) {
        const HardFilterFailure& failure = filtered.failures.at(i);
        summaries.append({failure.providerID, failure.modelID, QStringLiteral("Excluded"), failure.reason});
    }

    QList<RouteCapability> required(profile.requiredCapabilities.begin(), profile.requiredCapabilities.end());
    // Sorts by enum value, because the set iterates in no defined order. The timeline text above
    // is sorted alphabetically instead, so the two can differ in order.
    std::sort(required.begin(), required.end());

    RoutingDecision decision;
    decision.requestID = QUuid::createUuid();
    decision.providerID = winner.providerID;
    decision.modelID = winner.modelID;
    // Only the user-defined endpoint gets an endpoint id; for other providers the field stays
    // empty.
    if (winner.providerID == QLatin1String("custom"))
        decision.endpointID = QStringLiteral("custom");
    decision.responseStrategy = strategy;
    decision.primaryTask = profile.primaryTask;
    decision.requiredCapabilities = required;
    decision.mode = policy.mode;
    decision.estimatedCost = cost;
    decision.expectedLatency = latency;
    decision.fallbacks = fallbacks;
    // The decision is rated 0.1 above the analysis, capped at 1.0: a plain chat at 0.55 becomes
    // 0.65, and a prompt with images at 0.9 becomes 1.0.
    decision.confidence = std::min(profile.confidence + 0.1, 1.0);
    decision.explanation = RoutingExplanation{buildSummary(profile, policy, winner, cost),
                                              buildBullets(profile, policy, winner, keptContinuity, contextPlan),
                                              timeline};
    decision.candidateSummaries = summaries;
    decision.contextPlan = contextPlan;
    decision.preferenceInfluence = policy.preferenceExplanation;
    decision.policyVersion = policyVersion;
    decision.catalogVersion = CandidateCatalogBuilder::dataVersion();
    decision.createdAt = Clock::shared()->now();
    return decision;
}

QStringList RoutingEngine::buildBullets(const RoutingRequestProfile& profile, const RoutingPolicy& policy,
                                        const RoutingCandidate& winner, bool keptContinuity,
                                        const ContextPlan& contextPlan)
{
    // The first three bullets are present for every decision; the rest are added only when their
    // condition holds.
    QStringList bullets{QStringLiteral("Task: ") + userLabel(profile.primaryTask),
                        userLabel(policy.mode) + QStringLiteral(" mode"),
                        QStringLiteral("Context: ") + userLabel(contextPlan.strategy)};
    if (keptContinuity)
        bullets.append(QStringLiteral("Kept current model for conversation continuity"));
    if (policy.preferenceExplanation)
        bullets.append(*policy.preferenceExplanation);
    if (profile.requiresVision)
        bullets.append(QStringLiteral("Vision required"));
    if (winner.isPrivatePath)
        bullets.append(QStringLiteral("Private / custom path preferred"));
    return bullets;
}

QString RoutingEngine::buildSummary(const RoutingRequestProfile& profile, const RoutingPolicy& policy,
                                    const RoutingCandidate& winner, const CostEstimate& cost)
{
    Q_UNUSED(winner)
    QStringList parts{QStringLiteral("Selected for ") + userLabel(profile.primaryTask).toLower(),
                      userLabel(policy.mode).toLower() + QStringLiteral(" mode")};
    if (policy.preferenceExplanation) {
        // Works on a copy because replace() edits the string in place, and the policy's text is
        // used unchanged in the bullets and timeline. The opening is lower-cased since it now
        // follows a comma within the sentence.
        QString preference = *policy.preferenceExplanation;
        parts.append(preference.replace(QStringLiteral("You usually prefer "), QStringLiteral("you usually prefer ")));
    }
    QString summary = parts.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (cost.likelyUSD) {
        summary += QStringLiteral(" Estimated cost about ") + UsdAmountFormat::format(*cost.likelyUSD)
            + QStringLiteral(" (not an exact charge).");
    }
    return summary;
}

// Since route() returns no reason with its empty result, this repeats its analysis, candidate
// building and filtering with the same input. The narrowing steps are left out because they cannot
// empty a pool.
QString RoutingEngine::failureExplanation(const RoutingInput& input)
{
    const RoutingRequestProfile profile = RequestAnalyzer::analyze(input);
    const QList<RoutingCandidate> candidates = CandidateCatalogBuilder::candidates(
        input.connectedProviderIDs, input.customEndpointConfigured, input.toolsEnabled);
    // Checked first, because with no candidates the filter has nothing to report a failure for.
    if (candidates.isEmpty())
        return QStringLiteral("No connected providers. Connect an API key to use Vidod Urara.");
    const HardCandidateFilter::Result filtered = HardCandidateFilter::filter(candidates, profile, input.policy);
    // Only the first failure's reason is quoted, even when other candidates failed for different
    // reasons.
    if (!filtered.failures.isEmpty()) {
        return QStringLiteral("No valid route. ") + filtered.failures.first().reason
            + QStringLiteral(". Adjust providers, privacy, or attachments.");
    }
    return QStringLiteral("No valid Vidod Urara for this request.");
}
