#include "routing/ContextRoutingStrategy.h"

namespace {
struct Row {
    const char* const raw;
    const char* const label;
};
constexpr Row rows[] = {
    {"fullConversation", "Full conversation"},
    {"recentMessages", "Recent messages"},
    {"summaryPlusRecent", "Summary + recent"},
    {"attachmentExcerpts", "Attachment excerpts"},
    {"newBranch", "Fresh branch context"},
};
}

QString rawValue(ContextRoutingStrategy strategy)
{
    static const QStringList texts = textColumn(rows, &Row::raw);
    return texts.at(int(strategy));
}

QString userLabel(ContextRoutingStrategy strategy)
{
    static const QStringList texts = textColumn(rows, &Row::label);
    return texts.at(int(strategy));
}

const QList<ContextRoutingStrategy>& RawValueCases<ContextRoutingStrategy>::all()
{
    static const QList<ContextRoutingStrategy> cases = numberedCases<ContextRoutingStrategy>(int(std::size(rows)));
    return cases;
}
