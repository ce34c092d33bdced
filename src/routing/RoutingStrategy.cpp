/*
 * Converts routing strategies to and from their stored text. Writing uses rawValue(), while
 * reading goes through fromStored(), which also accepts three older names and falls back to
 * Balanced.
 */
#include "routing/RoutingStrategy.h"

namespace {
// Indexed by the enumerator's number, so the order must follow the enum: Coding is 4 and gives
// "coding".
constexpr const char* raws[] = {"balanced", "fastest", "lowestCost", "highestQuality", "coding", "privateFirst"};
}

QString rawValue(RoutingStrategy strategy)
{
    static const QStringList texts = textColumn(raws);
    return texts.at(int(strategy));
}

const QList<RoutingStrategy>& RawValueCases<RoutingStrategy>::all()
{
    static const QList<RoutingStrategy> cases = numberedCases<RoutingStrategy>(int(std::size(raws)));
    return cases;
}

namespace RoutingStrategies {
RoutingStrategy fromStored(const QString& stored)
{
    // Names written by earlier versions; read, never written.
    if (stored == QLatin1String("Budget Mode"))
        return RoutingStrategy::LowestCost;
    if (stored == QLatin1String("Quality Mode"))
        return RoutingStrategy::HighestQuality;
    if (stored == QLatin1String("Code Mode"))
        return RoutingStrategy::Coding;
    return fromRawValue<RoutingStrategy>(stored).value_or(RoutingStrategy::Balanced);
}
}
