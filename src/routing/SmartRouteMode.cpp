#include "routing/SmartRouteMode.h"

namespace {
struct Row {
    const char* const raw;
    const char* const label;
};
constexpr Row rows[] = {
    {"balanced", "Balanced"}, {"best", "Best"},       {"fast", "Fast"},
    {"budget", "Budget"},     {"private", "Private"}, {"coding", "Coding"},
};
}

QString rawValue(SmartRouteMode mode)
{
    static const QStringList texts = textColumn(rows, &Row::raw);
    return texts.at(int(mode));
}

QString userLabel(SmartRouteMode mode)
{
    static const QStringList texts = textColumn(rows, &Row::label);
    return texts.at(int(mode));
}

const QList<SmartRouteMode>& RawValueCases<SmartRouteMode>::all()
{
    static const QList<SmartRouteMode> cases = numberedCases<SmartRouteMode>(int(std::size(rows)));
    return cases;
}
