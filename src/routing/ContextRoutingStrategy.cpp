/*
 * Gives each strategy its raw text and its label from one table, and lists all strategies from the
 * table's length. Each list is built once, on first use.
 */
#include "routing/ContextRoutingStrategy.h"

namespace {
// Rows are found by the enum's number, so they must keep its declaration order: SummaryPlusRecent
// is 2 and reads the third row.
constexpr RawValueRow strategyRows[] = {
    {"fullConversation", "Full conversation"},
    {"recentMessages", "Recent messages"},
    {"summaryPlusRecent", "Summary + recent"},
    {"attachmentExcerpts", "Attachment excerpts"},
    {"newBranch", "Fresh branch context"},
};
}

QString rawValue(ContextRoutingStrategy strategy)
{
    static const QStringList texts = textColumn(strategyRows, &RawValueRow::raw);
    return texts.at(int(strategy));
}

QString userLabel(ContextRoutingStrategy strategy)
{
    static const QStringList texts = textColumn(strategyRows, &RawValueRow::label);
    return texts.at(int(strategy));
}

const QList<ContextRoutingStrategy>& RawValueCases<ContextRoutingStrategy>::all()
{
    static const QList<ContextRoutingStrategy> cases = numberedCases<ContextRoutingStrategy>(int(std::size(strategyRows)));
    return cases;
}
