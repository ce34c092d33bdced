#include "routing/SmartRouteMode.h"

namespace {
struct Row {
    const char* raw;
    const char* label;
};
constexpr Row rows[] = {
    {"balanced", "Balanced"}, {"best", "Best"},       {"fast", "Fast"},
    {"budget", "Budget"},     {"private", "Private"}, {"coding", "Coding"},
};
}

QString rawValue(SmartRouteMode mode) { return QString::fromLatin1(rows[int(mode)].raw); }
QString userLabel(SmartRouteMode mode) { return QString::fromLatin1(rows[int(mode)].label); }

const QList<SmartRouteMode>& RawValueCases<SmartRouteMode>::all()
{
    static const QList<SmartRouteMode> cases = numberedCases<SmartRouteMode>(int(std::size(rows)));
    return cases;
}
