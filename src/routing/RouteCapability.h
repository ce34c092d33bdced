#pragma once

#include "routing/RawValueCases.h"

#include <QHashFunctions>
#include <QSet>

// A capability a request needs or prefers and a catalog model offers. The raw values are also
// the capability texts of the model catalog.
enum class RouteCapability {
    Text,
    Vision,
    Tools,
    Streaming,
    Reasoning,
    Coding,
    LongContext,
    StructuredOutput,
    LocalExecution,
    CustomEndpoint,
};

QString rawValue(RouteCapability capability);

template <>
struct RawValueCases<RouteCapability> {
    static const QList<RouteCapability>& all();
};

inline size_t qHash(RouteCapability capability, size_t seed = 0) noexcept
{
    return qHash(int(capability), seed);
}

using RouteCapabilitySet = QSet<RouteCapability>;

// The raw values of a set in ascending text order: the one order in which a set is shown or
// keyed, so that equal sets always read the same.
QStringList sortedRawValues(const RouteCapabilitySet& capabilities);
