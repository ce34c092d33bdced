#include "routing/ContextRoutingStrategy.h"

namespace {
struct Row {
    const char* raw;
    const char* label;
};
constexpr Row rows[] = {
    {"fullConversation", "Full conversation"},
    {"recentMessages", "Recent messages"},
    {"summaryPlusRecent", "Summary + recent"},
    {"attachmentExcerpts", "Attachment excerpts"},
    {"newBranch", "Fresh branch context"},
};
}

QString rawValue(ContextRoutingStrategy strategy) { return QString::fromLatin1(rows[int(strategy)].raw); }
QString userLabel(ContextRoutingStrategy strategy) { return QString::fromLatin1(rows[int(strategy)].label); }

const QList<ContextRoutingStrategy>& RawValueCases<ContextRoutingStrategy>::all()
{
    static const QList<ContextRoutingStrategy> cases = numberedCases<ContextRoutingStrategy>(int(std::size(rows)));
    return cases;
}
