#pragma once

#include "routing/RawValueCases.h"

// How Vidod Urara weighs candidates. The raw values are what is stored and counted.
enum class SmartRouteMode { Balanced, Best, Fast, Budget, PrivateMode, Coding };

QString rawValue(SmartRouteMode mode); // PrivateMode is "private"
QString userLabel(SmartRouteMode mode);

template <>
struct RawValueCases<SmartRouteMode> {
    static const QList<SmartRouteMode>& all();
};
