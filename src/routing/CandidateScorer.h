#pragma once

#include "routing/RoutingCandidate.h"
#include "routing/RoutingPolicy.h"
#include "routing/RoutingRequestProfile.h"
#include "routing/ScoredCandidate.h"

#include <QList>
#include <QString>
#include <optional>

// Ranks eligible candidates: the mode's weighted ratings, the user's and the conversation's
// bonuses and penalties, and a tiny deterministic jitter that orders otherwise equal scores.
class CandidateScorer {
public:
    // Best first; exactly equal scores keep their input order.
    static QList<ScoredCandidate> score(const QList<RoutingCandidate>& candidates, const RoutingRequestProfile& profile,
                                        const RoutingPolicy& policy,
                                        const std::optional<QString>& continuityProviderID,
                                        const std::optional<QString>& continuityModelID, double continuityWeight);

    // djb2 over the UTF-8 bytes, wrapping modulo 2^64: the same on every run and machine.
    static quint64 stableHash(const QString& text);
};
