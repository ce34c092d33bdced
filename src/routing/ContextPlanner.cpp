/*
 * Estimates the size of a history in tokens, picks a strategy from it and cuts the history to
 * match. plan() only measures and records the decision; apply() carries it out on the history it
 * is given, with no state kept in between. System messages survive every strategy. Other messages
 * are dropped from the oldest end or, for a new branch, down to the last user message.
 */
#include "routing/ContextPlanner.h"

#include "routing/UserCharacters.h"

#include <algorithm>

namespace {
bool isSystem(const LLMMessage& message) { return message.role == QLatin1String("system"); }
}

QString ContextPlanner::compressionNote()
{
    return QStringLiteral("[Quorspan context summary] Earlier turns were compressed to fit the context window. "
                          "Unresolved user requirements and tool state in recent messages remain authoritative.");
}

// Counts about four characters to a token, with a floor of 4 for short messages: 19 characters
// give 4, 20 give 5 and 403 give 100. A message without content also counts 4.
int ContextPlanner::estimateTokens(const QList<LLMMessage>& history)
{
    qint64 total = 0;
    for (const LLMMessage& message : history) {
        if (!message.content) {
            total += 4;
            continue;
        }
        const qsizetype characters = UserCharacters::count(*message.content);
        total += characters < 20 ? 4 : characters / 4;
    }
    // The sum is kept in 64 bits and capped here, so a huge history gives the largest int instead
    // of a wrapped value.
    return int(std::min<qint64>(total, std::numeric_limits<int>::max()));
}

ContextPlan ContextPlanner::plan(const QList<LLMMessage>& history, const RoutingRequestProfile& profile,
                                 bool hasImages)
{
    const int tokens = estimateTokens(history);
    const int systemCount = int(std::count_if(history.begin(), history.end(), isSystem));
    const int otherCount = int(history.size()) - systemCount;

    ContextPlan plan;
    plan.estimatedTokensBefore = tokens;
    // The order of the branches matters: images win over any size. After that the limits are
    // exclusive for tokens, so exactly 24000 still falls to the recent-messages branch, and 8000
    // tokens with 24 non-system messages are sent in full.
    if (hasImages || profile.requiresVision) {
        plan.strategy = ContextRoutingStrategy::AttachmentExcerpts;
        // With 2 non-system messages the limit is 4 and with 9 it is 9, so nothing is cut; with 30
        // it is 12. Cutting starts at the thirteenth.
        plan.recentMessageLimit = std::clamp(otherCount, 4, 12);
        plan.estimatedTokensAfter = std::min(tokens, 6000);
        plan.note = QStringLiteral("Keep recent turns and image-bearing messages for visual analysis");
    } else if (tokens > 24000) {
        plan.strategy = ContextRoutingStrategy::SummaryPlusRecent;
        plan.recentMessageLimit = 10;
        // A fixed figure for the plan, not a measurement of the trimmed history.
        plan.estimatedTokensAfter = 8000;
        plan.note = QStringLiteral("Long chat — compress earlier turns; preserve system and tool state");
    } else if (tokens > 8000 || otherCount >= 25) {
        plan.strategy = ContextRoutingStrategy::RecentMessages;
        plan.recentMessageLimit = 16;
        plan.estimatedTokensAfter = std::min(tokens, 6000);
        plan.note = QStringLiteral("Send recent turns only to stay within a comfortable context budget");
    } else {
        plan.strategy = ContextRoutingStrategy::FullConversation;
        plan.estimatedTokensAfter = tokens;
        const bool shortCasual = otherCount < 3 && systemCount < 2 && profile.primaryTask == RoutingTask::CasualChat;
        plan.note = shortCasual ? QStringLiteral("Short conversation — send full history")
                                : QStringLiteral("Full conversation fits comfortably");
    }
    return plan;
}

QList<LLMMessage> ContextPlanner::trimKeepingSystemAndTools(const QList<LLMMessage>& history, int recentLimit)
{
    QList<LLMMessage> system;
    QList<LLMMessage> others;
    for (const LLMMessage& message : history)
        (isSystem(message) ? system : others).append(message);
    // When the limit covers all non-system messages the history comes back untouched, in its own
    // order. Otherwise the result has the system messages moved to the front.
    if (recentLimit >= others.size())
        return history;

    // With 20 messages and a limit of 10 this starts at index 10. If 9 and 10 are tool results and
    // 8 is the assistant message, the loop below moves the start to 8 and 12 messages are kept, so
    // the limit can be exceeded. A limit of zero or less starts at the end, where the bounds check
    // stops the loop from reading past the list.
    qsizetype first = others.size() - std::max(recentLimit, 0);
    // Never start on a tool result whose request was cut off: walk back through the run of
    // results to the assistant message that asked for them.
    while (first > 0 && first < others.size() && others.at(first).role == QLatin1String("tool"))
        --first;
    return system + others.mid(first);
}

QList<LLMMessage> ContextPlanner::apply(const ContextPlan& plan, const QList<LLMMessage>& history)
{
    switch (plan.strategy) {
    case ContextRoutingStrategy::RecentMessages:
        return trimKeepingSystemAndTools(history, plan.recentMessageLimit.value_or(16));
    case ContextRoutingStrategy::SummaryPlusRecent: {
        QList<LLMMessage> trimmed = trimKeepingSystemAndTools(history, plan.recentMessageLimit.value_or(16));
        // An untrimmed history may have system messages anywhere, so the last one is searched for
        // rather than assumed to be in front. Without any, the note goes first.
        qsizetype insertAt = 0;
        for (qsizetype i = 0; i < trimmed.size(); ++i) {
            if (isSystem(trimmed.at(i)))
                insertAt = i + 1;
        }
        LLMMessage note;
        note.role = QStringLiteral("system");
        note.content = compressionNote();
        trimmed.insert(insertAt, note);
        return trimmed;
    }
    case ContextRoutingStrategy::FullConversation:
    case ContextRoutingStrategy::AttachmentExcerpts:
        return plan.recentMessageLimit ? trimKeepingSystemAndTools(history, *plan.recentMessageLimit) : history;
    case ContextRoutingStrategy::NewBranch: {
        QList<LLMMessage> result;
        for (const LLMMessage& message : history) {
            if (isSystem(message))
                result.append(message);
        }
        // Searches from the end and stops at the first user message, so replies and tool results
        // after it are left out. With no user message the result holds system messages alone.
        for (auto it = history.crbegin(); it != history.crend(); ++it) {
            if (it->role == QLatin1String("user")) {
                result.append(*it);
                break;
            }
        }
        return result;
    }
    }
    return history;
}
