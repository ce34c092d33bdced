#pragma once

#include "routing/ContextRoutingStrategy.h"

#include <QString>
#include <optional>

// How much of the history a routed request sends.
struct ContextPlan {
    ContextRoutingStrategy strategy = ContextRoutingStrategy::FullConversation;
    std::optional<int> recentMessageLimit; // recent non-system messages kept; absent: no limit
    int estimatedTokensBefore = 0;
    int estimatedTokensAfter = 0;
    QString note;

    friend bool operator==(const ContextPlan&, const ContextPlan&) = default;
};
