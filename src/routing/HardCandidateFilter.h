#pragma once

#include "routing/HardFilterFailure.h"
#include "routing/RoutingCandidate.h"
#include "routing/RoutingPolicy.h"
#include "routing/RoutingRequestProfile.h"

#include <QList>
#include <optional>

// Rules a candidate must pass before it is scored. The first rule broken is the reason shown.
class HardCandidateFilter {
public:
    struct Result {
        QList<RoutingCandidate> eligible;  // input order
        QList<HardFilterFailure> failures; // input order

        friend bool operator==(const Result&, const Result&) = default;
    };

    static Result filter(const QList<RoutingCandidate>& candidates, const RoutingRequestProfile& profile,
                         const RoutingPolicy& policy);

private:
    static std::optional<QString> exclusionReason(const RoutingCandidate& candidate,
                                                  const RoutingRequestProfile& profile, const RoutingPolicy& policy);
};
