/*
 * Pairs a latency class label with an optional note, compared by value.
 */
#pragma once

#include <QString>
#include <optional>

struct LatencyEstimate {
    QString classLabel; // "Fast", "Typical" or "Slow"
    std::optional<QString> note;

    friend bool operator==(const LatencyEstimate&, const LatencyEstimate&) = default;
};
