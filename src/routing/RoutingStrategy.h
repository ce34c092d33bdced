#pragma once

#include "routing/RawValueCases.h"

// The user's routing profile, stored as its raw value under "routingStrategy".
enum class RoutingStrategy { Balanced, Fastest, LowestCost, HighestQuality, Coding, PrivateFirst };

QString rawValue(RoutingStrategy strategy);

template <>
struct RawValueCases<RoutingStrategy> {
    static const QList<RoutingStrategy>& all();
};

namespace RoutingStrategies {
// Reads a stored text, understanding the three older names; anything unknown is Balanced.
RoutingStrategy fromStored(const QString& stored);
}
