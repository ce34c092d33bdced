#pragma once

#include "routing/RawValueCases.h"

// How much of the conversation a routed request sends.
enum class ContextRoutingStrategy {
    FullConversation,
    RecentMessages,
    SummaryPlusRecent,
    AttachmentExcerpts,
    NewBranch,
};

QString rawValue(ContextRoutingStrategy strategy);
QString userLabel(ContextRoutingStrategy strategy);

template <>
struct RawValueCases<ContextRoutingStrategy> {
    static const QList<ContextRoutingStrategy>& all();
};
