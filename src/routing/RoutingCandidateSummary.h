#pragma once

#include <QString>
#include <optional>

// A candidate as the explanation lists it: "Selected", "Capable" or "Excluded".
struct RoutingCandidateSummary {
    QString providerID;
    QString modelID;
    QString status;
    std::optional<QString> exclusionReason; // only for "Excluded"

    QString id() const { return providerID + QLatin1Char('|') + modelID; }

    friend bool operator==(const RoutingCandidateSummary&, const RoutingCandidateSummary&) = default;
};
