/*
 * Turns a mode into its stored text or its label by using the enum value as an index into one
 * table.
 */
#include "routing/SmartRouteMode.h"

namespace {
// Row order must match the enum: PrivateMode is 4, so it reads the fifth row, "private".
constexpr RawValueRow modeRows[] = {
    {"balanced", "Balanced"}, {"best", "Best"},       {"fast", "Fast"},
    {"budget", "Budget"},     {"private", "Private"}, {"coding", "Coding"},
};
}

QString rawValue(SmartRouteMode mode)
{
    static const QStringList texts = textColumn(modeRows, &RawValueRow::raw);
    return texts.at(int(mode));
}

QString userLabel(SmartRouteMode mode)
{
    static const QStringList texts = textColumn(modeRows, &RawValueRow::label);
    return texts.at(int(mode));
}

const QList<SmartRouteMode>& RawValueCases<SmartRouteMode>::all()
{
    static const QList<SmartRouteMode> cases = numberedCases<SmartRouteMode>(int(std::size(modeRows)));
    return cases;
}
