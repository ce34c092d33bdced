/*
 * Maps capabilities to their catalog texts by position in one array, and turns a capability set
 * into a list with a stable order.
 */
#include "routing/RouteCapability.h"

#include <QStringList>

namespace {
// The order must match the enum's declaration, because the enum value is used as the index.
constexpr const char* raws[] = {
    "text",   "vision",      "tools",      "streaming",        "reasoning",
    "coding", "longContext", "structuredOutput", "localExecution", "customEndpoint",
};
}

QString rawValue(RouteCapability capability)
{
    static const QStringList texts = textColumn(raws);
    return texts.at(int(capability));
}

const QList<RouteCapability>& RawValueCases<RouteCapability>::all()
{
    static const QList<RouteCapability> cases = numberedCases<RouteCapability>(int(std::size(raws)));
    return cases;
}

QStringList sortedRawValues(const RouteCapabilitySet& capabilities)
{
    QStringList texts;
    texts.reserve(capabilities.size());
    for (RouteCapability capability : capabilities)
        texts.append(rawValue(capability));
    // QSet iterates in no defined order, so without the sort equal sets could give different
    // lists.
    texts.sort();
    return texts;
}
