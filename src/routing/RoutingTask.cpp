/*
 * Gives each routing task its stored text and its user-facing label, both read from one table
 * whose rows are picked by the enumerator's number.
 */
#include "routing/RoutingTask.h"

namespace {
// Row order must match the enum. The raw texts also form stored preference keys, so changing one
// orphans the counts saved under it.
constexpr RawValueRow taskRows[] = {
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

QString rawValue(RoutingTask task)
{
    static const QStringList texts = textColumn(taskRows, &RawValueRow::raw);
    return texts.at(int(task));
}

QString userLabel(RoutingTask task)
{
    static const QStringList texts = textColumn(taskRows, &RawValueRow::label);
    return texts.at(int(task));
}

const QList<RoutingTask>& RawValueCases<RoutingTask>::all()
{
    static const QList<RoutingTask> cases = numberedCases<RoutingTask>(int(std::size(taskRows)));
    return cases;
}
