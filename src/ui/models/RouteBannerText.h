#pragma once

#include "routing/SmartRouteMode.h"

#include <QString>

struct RoutingDecision;

// The words of the route banner under the transcript, which the route explanation repeats.
namespace RouteBannerText {
// "Smart" for balanced, else "Smart · " and the mode's name (U+00B7 with a space each side).
QString modeLabel(SmartRouteMode mode);
QString modelName(const RoutingDecision& decision);    // the model's friendly name
QString providerName(const RoutingDecision& decision); // the provider's display name
QString detailLine(const RoutingDecision& decision);   // provider, " · ", mode label
// Provider, model and mode label, joined by ", ".
QString accessibilityLabel(const RoutingDecision& decision);
}
