#pragma once

#include "routing/RouteCapability.h"

#include <QString>

// One provider/model pair a request may be routed to, with its catalog ratings (0 to 10,
// higher is better; a high economy rating means cheap).
struct RoutingCandidate {
    QString providerID;
    QString modelID;
    RouteCapabilitySet capabilities;
    bool isPrivatePath = false; // requests stay on the user's own endpoint
    int quality = 0;
    int coding = 0;
    int speed = 0;
    int economy = 0;
    int planning = 0;

    QString id() const { return providerID + QLatin1Char('|') + modelID; } // the model key

    friend bool operator==(const RoutingCandidate&, const RoutingCandidate&) = default;
};
