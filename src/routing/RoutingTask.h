#pragma once

#include "routing/RawValueCases.h"

// What a request was classified as. Raw values key learned preferences and counters.
enum class RoutingTask {
    CasualChat,
    Coding,
    Debugging,
    Writing,
    Translation,
    Summarization,
    DeepReasoning,
    VisualAnalysis,
    Research,
    Unknown,
};

QString rawValue(RoutingTask task);
QString userLabel(RoutingTask task); // Unknown reads "General"

template <>
struct RawValueCases<RoutingTask> {
    static const QList<RoutingTask>& all();
};
