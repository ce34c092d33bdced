/*
 * Pairs a routing candidate with its score, comparable member by member.
 */
#pragma once

#include "routing/RoutingCandidate.h"

struct ScoredCandidate {
    RoutingCandidate candidate;
    double score = 0;

    friend bool operator==(const ScoredCandidate&, const ScoredCandidate&) = default;
};
