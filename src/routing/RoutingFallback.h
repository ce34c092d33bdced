#pragma once

#include <QString>

// An alternative route a run may switch to.
struct RoutingFallback {
    QString providerID;
    QString modelID;
    QString reason;

    QString id() const { return providerID + QLatin1Char('|') + modelID; } // the model key

    friend bool operator==(const RoutingFallback&, const RoutingFallback&) = default;
};
