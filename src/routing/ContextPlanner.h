#pragma once

#include "chat/LLMMessage.h"
#include "routing/ContextPlan.h"
#include "routing/RoutingRequestProfile.h"

#include <QList>

// Decides how much of the history a routed request sends, and applies that decision. Pure
// functions over the messages' roles and contents.
class ContextPlanner {
public:
    static ContextPlan plan(const QList<LLMMessage>& history, const RoutingRequestProfile& profile, bool hasImages);
    static QList<LLMMessage> apply(const ContextPlan& plan, const QList<LLMMessage>& history);

    // The note a compressed history carries after its system messages.
    static QString compressionNote();

private:
    static int estimateTokens(const QList<LLMMessage>& history);
    static QList<LLMMessage> trimKeepingSystemAndTools(const QList<LLMMessage>& history, int recentLimit);
};
