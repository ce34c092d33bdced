/*
 * Gives each candidate a weighted sum of its ratings, adds flat bonuses and penalties, and sorts
 * the list by the result. Mode and task choose one set of weights for the whole call, and the
 * stored preferences are read once before the loop, so all candidates are measured alike. Nothing
 * is dropped here: a penalty only moves a candidate down.
 */
#include "routing/CandidateScorer.h"

#include "platform/PreferenceStore.h"
#include "routing/RoutingPreferenceStore.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
struct Weights {
    double quality, speed, economy, taskFit, coding, constant;
};

// Only Balanced looks at the task, raising the coding weight from 0.05 to 0.15 for a coding
// request. The other modes use the same weights for all tasks.
Weights weightsFor(SmartRouteMode mode, RoutingTask task)
{
    switch (mode) {
    case SmartRouteMode::Balanced:
        return {0.30, 0.20, 0.10, 0.20, task == RoutingTask::Coding ? 0.15 : 0.05, 0.04};
    case SmartRouteMode::Best:
        return {0.45, 0.10, 0.05, 0.20, 0.10, 0.04};
    case SmartRouteMode::Fast:
        return {0.15, 0.40, 0.10, 0.15, 0.05, 0.04};
    case SmartRouteMode::Budget:
        return {0.15, 0.15, 0.40, 0.15, 0.05, 0.03};
    case SmartRouteMode::PrivateMode:
        return {0.25, 0.15, 0.10, 0.15, 0.10, 0.04};
    case SmartRouteMode::Coding:
        return {0.20, 0.15, 0.10, 0.15, 0.40, 0.03};
    }
    // Reached only by a mode value outside the enum; the weights equal Balanced for a task other
    // than coding.
    return {0.30, 0.20, 0.10, 0.20, 0.05, 0.04};
}

double taskFit(RoutingTask task, const RoutingCandidate& candidate)
{
    switch (task) {
    case RoutingTask::Coding:
    case RoutingTask::Debugging:
        return candidate.coding / 10.0;
    case RoutingTask::DeepReasoning:
        return candidate.planning / 10.0;
    case RoutingTask::VisualAnalysis:
        return candidate.capabilities.contains(RouteCapability::Vision) ? 1.0 : 0.0;
    default:
        return candidate.quality / 10.0;
    }
}
}

quint64 CandidateScorer::stableHash(const QString& text)
{
    // For "a" (byte 97) the result is 5381 * 33 + 97 = 177670. Each byte goes through quint8
    // because plain char is signed on some platforms, which would change the hash of non-ASCII
    // text.
    quint64 hash = 5381;
    for (char byte : text.toUtf8())
        hash = hash * 33 + quint64(quint8(byte));
    return hash;
}

QList<ScoredCandidate> CandidateScorer::score(const QList<RoutingCandidate>& candidates,
                                              const RoutingRequestProfile& profile, const RoutingPolicy& policy,
                                              const std::optional<QString>& continuityProviderID,
                                              const std::optional<QString>& continuityModelID,
                                              double continuityWeight)
{
    PreferenceStore* defaults = PreferenceStore::shared();
    const QStringList avoidedList = defaults->stringListValue(RoutingPreferenceStore::avoidedKey).value_or(QStringList());
    const QSet<QString> avoided(avoidedList.begin(), avoidedList.end());
    const bool preferFastShort = defaults->boolValue(RoutingPreferenceStore::fastShortKey).value_or(false);

    const Weights w = weightsFor(policy.mode, profile.primaryTask);
    const bool fastShortApplies = preferFastShort && profile.estimatedInputTokens < 80
        && profile.primaryTask == RoutingTask::CasualChat;
    const bool prefersCoding = profile.preferredCapabilities.contains(RouteCapability::Coding);
    const bool prefersReasoning = profile.preferredCapabilities.contains(RouteCapability::Reasoning);

    QList<ScoredCandidate> scored;
    scored.reserve(candidates.size());
    for (const RoutingCandidate& c : candidates) {
        const QString key = c.id();
        // Added in this exact order: floating-point sums depend on it.
        double s = w.constant + w.quality * (c.quality / 10.0) + w.speed * (c.speed / 10.0)
            + w.economy * (c.economy / 10.0) + w.taskFit * taskFit(profile.primaryTask, c)
            + w.coding * (c.coding / 10.0);
        // Smaller than the penalty for an avoided model, so a candidate that is both preferred and
        // avoided ends 0.20 below its plain score.
        if (policy.preferredProviderID && *policy.preferredProviderID == c.providerID)
            s += 0.35;
        if (policy.mode == SmartRouteMode::PrivateMode && c.isPrivatePath)
            s += 0.45;
        if (prefersCoding && c.capabilities.contains(RouteCapability::Coding))
            s += 0.10;
        if (prefersReasoning && c.capabilities.contains(RouteCapability::Reasoning))
            s += 0.08;
        if (fastShortApplies)
            s += 0.15 * (c.speed / 10.0);
        // Both provider and model must match: another model of the same provider gets no
        // continuity bonus.
        if (continuityProviderID && continuityModelID && *continuityProviderID == c.providerID
            && *continuityModelID == c.modelID)
            s += continuityWeight;
        if (avoided.contains(key))
            s -= 0.55;
        // The hash divided by 2^64 lies between 0 and 1, so this adds at most 0.001. It settles
        // near ties the same way each time and cannot overturn a larger gap.
        s += double(stableHash(key)) / std::ldexp(1.0, 64) * 0.001;
        scored.append(ScoredCandidate{c, s});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const ScoredCandidate& a, const ScoredCandidate& b) { return a.score > b.score; });
    return scored;
}
