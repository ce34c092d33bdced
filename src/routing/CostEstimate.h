#pragma once

#include <QString>
#include <optional>

struct CostEstimate {
    std::optional<double> likelyUSD; // absent when there is no estimate
    bool isExact = false;
    QString note;

    friend bool operator==(const CostEstimate&, const CostEstimate&) = default;
};
