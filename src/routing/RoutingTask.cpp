#include "routing/RoutingTask.h"

namespace {
struct Row {
    const char* raw;
    const char* label;
};
constexpr Row rows[] = {
    {"casualChat", "Casual chat"},
    {"coding", "Coding"},
    {"debugging", "Debugging"},
    {"writing", "Writing"},
    {"translation", "Translation"},
    {"summarization", "Summarization"},
    {"deepReasoning", "Deep reasoning"},
    {"visualAnalysis", "Visual analysis"},
    {"research", "Research"},
    {"unknown", "General"},
};
}

QString rawValue(RoutingTask task) { return QString::fromLatin1(rows[int(task)].raw); }
QString userLabel(RoutingTask task) { return QString::fromLatin1(rows[int(task)].label); }

const QList<RoutingTask>& RawValueCases<RoutingTask>::all()
{
    static const QList<RoutingTask> cases = numberedCases<RoutingTask>(int(std::size(rows)));
    return cases;
}
