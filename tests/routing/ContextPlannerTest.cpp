/*
 * Checks the two halves of ContextPlanner separately. The first tests pass a history, a request
 * profile and an image flag to plan() and compare the chosen strategy, turn limit, token estimates
 * and note. The later ones build ContextPlan values by hand and pass them to apply(), so a change
 * in the planning thresholds does not disturb the trimming tests. Small helpers build histories
 * whose token estimate or message positions are easy to read back from a failure.
 */
#include "routing/ContextPlanner.h"

#include <gtest/gtest.h>

namespace {
// The default content "ok" is two characters long, so such a message costs the minimum of 4 tokens
// in the estimate. Passing std::nullopt builds a message with no content at all, which the tests
// use for an assistant turn that only calls tools.
LLMMessage message(const char* role, std::optional<QString> content = QString("ok"))
{
    LLMMessage m;
    m.role = QString::fromLatin1(role);
    m.content = std::move(content);
    return m;
}

// A history whose token estimate is exactly `tokens` (a multiple of 4 up to 4 per message below
// 20 characters), in `count` user messages.
QList<LLMMessage> historyOfTokens(int tokens, int count = 1)
{
    QList<LLMMessage> history;
    int remaining = tokens;
    for (int i = 0; i < count; ++i) {
        // The last message takes whatever is left, so integer division loses nothing: 1000 tokens
        // in 3 messages become 333, 333 and 334.
        const int share = (i == count - 1) ? remaining : tokens / count;
        remaining -= share;
        // Four characters make one token, so 8001 tokens need one message of 32004 characters. A
        // share below 4 would break the promised total, because the estimate raises each message
        // to at least 4.
        history.append(message("user", QString(share * 4, 'x')));
    }
    return history;
}

// Sets just the two profile fields that the planner rows vary; the rest keep their defaults.
RoutingRequestProfile plannerProfile(RoutingTask task = RoutingTask::CasualChat, bool requiresVision = false)
{
    RoutingRequestProfile p;
    p.primaryTask = task;
    p.requiresVision = requiresVision;
    return p;
}

// Flattens messages to "role:content" so that order, role and text are compared in one step.
// Missing content shows as "-", which means a message whose text really is "-" would look the
// same.
QStringList contents(const QList<LLMMessage>& history)
{
    QStringList result;
    for (const LLMMessage& m : history)
        result.append(m.role + ":" + m.content.value_or("-"));
    return result;
}

// Contents run from "1" to count, so the text of a message gives its position in the history. Each
// one is shorter than 20 characters and therefore costs 4 tokens, which makes 25 messages cost
// 100.
QList<LLMMessage> numbered(int count, const char* role = "user")
{
    QList<LLMMessage> history;
    for (int i = 1; i <= count; ++i)
        history.append(message(role, QString::number(i)));
    return history;
}
}

TEST(ContextPlanner, PlanRowsAndTheirBoundaries)
{
    struct Case {
        const char* name;
        QList<LLMMessage> history;
        RoutingRequestProfile profile;
        bool hasImages;
        ContextRoutingStrategy strategy;
        // std::nullopt means that the plan sets no limit on turns, as in the rows for a full
        // conversation.
        std::optional<int> limit;
        int before;
        // This is the earlier estimate capped by a budget, not a count of what trimming leaves. In
        // the row with 25 short turns a limit of 16 would leave 64 tokens, yet 100 is expected
        // because 100 is already below 6000. The cap is 6000 for recent turns and for images, and
        // 8000 for a summary.
        int after;
        const char* note;
    };
    const char* shortNote = "Short conversation — send full history";
    const char* fitsNote = "Full conversation fits comfortably";
    const char* recentNote = "Send recent turns only to stay within a comfortable context budget";
    const char* longNote = "Long chat — compress earlier turns; preserve system and tool state";
    const char* imageNote = "Keep recent turns and image-bearing messages for visual analysis";
    // Rows sit on both sides of each boundary: 8000 tokens stay whole and 8001 are trimmed, 24000
    // keep recent turns and 24001 add a summary. System messages count towards a short chat, since
    // two of them plus one user message already give the "fits" note. The image rows agree with a
    // message count held between 4 and 12: 3 gives 4, 6 gives 6 and 20 gives 12. Either the image
    // flag or a profile that requires vision selects that strategy, even at 30000 tokens.
    const Case cases[] = {
        {"empty casual", {}, plannerProfile(), false, ContextRoutingStrategy::FullConversation, std::nullopt, 0, 0, shortNote},
        {"empty coding", {}, plannerProfile(RoutingTask::Coding), false, ContextRoutingStrategy::FullConversation, std::nullopt, 0, 0, fitsNote},
        {"three turns", QList<LLMMessage>{message("system")} + numbered(3), plannerProfile(), false,
         ContextRoutingStrategy::FullConversation, std::nullopt, 16, 16, fitsNote},
        {"two system messages", QList<LLMMessage>{message("system"), message("system"), message("user")}, plannerProfile(), false,
         ContextRoutingStrategy::FullConversation, std::nullopt, 12, 12, fitsNote},
        {"25 short turns", numbered(25), plannerProfile(), false, ContextRoutingStrategy::RecentMessages, 16, 100, 100, recentNote},
        {"24 short turns", numbered(24), plannerProfile(RoutingTask::Coding), false, ContextRoutingStrategy::FullConversation, std::nullopt, 96, 96, fitsNote},
        {"8000 tokens", historyOfTokens(8000, 2), plannerProfile(), false, ContextRoutingStrategy::FullConversation, std::nullopt, 8000, 8000, shortNote},
        {"8001 tokens", historyOfTokens(8001), plannerProfile(), false, ContextRoutingStrategy::RecentMessages, 16, 8001, 6000, recentNote},
        {"24000 tokens", historyOfTokens(24000), plannerProfile(), false, ContextRoutingStrategy::RecentMessages, 16, 24000, 6000, recentNote},
        {"24001 tokens", historyOfTokens(24001), plannerProfile(), false, ContextRoutingStrategy::SummaryPlusRecent, 10, 24001, 8000, longNote},
        {"images, three turns", numbered(3), plannerProfile(), true, ContextRoutingStrategy::AttachmentExcerpts, 4, 12, 12, imageNote},
        {"vision, twenty turns", numbered(20), plannerProfile(RoutingTask::VisualAnalysis, true), false,
         ContextRoutingStrategy::AttachmentExcerpts, 12, 80, 80, imageNote},
        {"images win over length", historyOfTokens(30000, 6), plannerProfile(), true, ContextRoutingStrategy::AttachmentExcerpts, 6, 30000, 6000, imageNote},
    };
    for (const Case& c : cases) {
        const ContextPlan plan = ContextPlanner::plan(c.history, c.profile, c.hasImages);
        // The trace adds the row name to each failure below; without it the five checks would not
        // say which row broke.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plan.strategy, c.strategy);
        EXPECT_EQ(plan.recentMessageLimit, c.limit);
        EXPECT_EQ(plan.estimatedTokensBefore, c.before);
        EXPECT_EQ(plan.estimatedTokensAfter, c.after);
        // The expected notes hold dashes outside ASCII, so they have to be decoded as UTF-8 before
        // the comparison.
        EXPECT_EQ(plan.note, QString::fromUtf8(c.note));
    }
}

// The estimate is a quarter of the character count, rounded down, with a floor of 4 per message.
TEST(ContextPlanner, TokenEstimateCountsCharactersNotUnits)
{
    // 19 characters count 4; 20 count 5; a message without content counts 4.
    EXPECT_EQ(ContextPlanner::plan({message("user", QString(19, 'a'))}, plannerProfile(), false).estimatedTokensBefore, 4);
    EXPECT_EQ(ContextPlanner::plan({message("user", QString(20, 'a'))}, plannerProfile(), false).estimatedTokensBefore, 5);
    EXPECT_EQ(ContextPlanner::plan({message("assistant", std::nullopt)}, plannerProfile(), false).estimatedTokensBefore, 4);
    const QString flag = QString::fromUtf8("🇫🇷"); // one character, four UTF-16 units
    // 19 flags take 76 UTF-16 units. Counting units would give 19 tokens, while 19 characters stay
    // at the floor of 4.
    EXPECT_EQ(ContextPlanner::plan({message("user", flag.repeated(19))}, plannerProfile(), false).estimatedTokensBefore, 4);
    // 40 characters give 10 tokens; the 160 units would have given 40.
    EXPECT_EQ(ContextPlanner::plan({message("user", flag.repeated(40))}, plannerProfile(), false).estimatedTokensBefore, 10);
}

TEST(ContextPlanner, ApplyingKeepsSystemMessagesAndRecentTurns)
{
    // The two zeros are the token estimates. The expected results follow from the strategy and the
    // limit alone.
    const ContextPlan recent{ContextRoutingStrategy::RecentMessages, 3, 0, 0, {}};
    QList<LLMMessage> history = numbered(5);
    // Index 2 puts the system message between "2" and "3", so moving it to the front is visible in
    // the result. It does not use up the limit: three user turns survive beside it.
    history.insert(2, message("system", "S"));
    // Trimming moves the system message to the front.
    EXPECT_EQ(contents(ContextPlanner::apply(recent, history)),
              QStringList({"system:S", "user:3", "user:4", "user:5"}));
    // Nothing to trim: the history comes back exactly as it was, system message in place.
    EXPECT_EQ(contents(ContextPlanner::apply(ContextPlan{ContextRoutingStrategy::RecentMessages, std::nullopt, 0, 0, {}},
                                             history)),
              contents(history));

    const QList<LLMMessage> images = numbered(20);
    // A limit of 12 on 20 messages drops the first 8, so the result starts at "9".
    EXPECT_EQ(ContextPlanner::apply(ContextPlan{ContextRoutingStrategy::AttachmentExcerpts, 12, 0, 0, {}}, images),
              images.mid(8));
    EXPECT_EQ(ContextPlanner::apply(ContextPlan{ContextRoutingStrategy::AttachmentExcerpts, 4, 0, 0, {}}, numbered(3)),
              numbered(3));
    EXPECT_EQ(ContextPlanner::apply(ContextPlan{ContextRoutingStrategy::FullConversation, std::nullopt, 0, 0, {}}, images),
              images);
}

// A tool result must follow the assistant message that requested it, so the cut may move to an
// earlier turn and keep more messages than the limit allows.
TEST(ContextPlanner, TrimmingNeverStartsOnAnOrphanedToolResult)
{
    // ... u1 a(calls) t t t u2 ...: a limit that starts on the second tool result walks back to
    // the assistant message that asked for the tools.
    QList<LLMMessage> history{message("system", "S"), message("user", "u1"), message("assistant", std::nullopt),
                              message("tool", "t1"),  message("tool", "t2"), message("tool", "t3"),
                              message("assistant", "a2")};
    // Without the system message, the last three turns are t2, t3 and a2. The cut lands on t2 and
    // moves back past t1 to the assistant message, so five turns are kept under a limit of 3.
    const ContextPlan plan{ContextRoutingStrategy::RecentMessages, 3, 0, 0, {}};
    EXPECT_EQ(contents(ContextPlanner::apply(plan, history)),
              QStringList({"system:S", "assistant:-", "tool:t1", "tool:t2", "tool:t3", "assistant:a2"}));

    // A history that begins with tool results keeps all of them: there is nothing earlier.
    const QList<LLMMessage> leading{message("tool", "t1"), message("tool", "t2"), message("user", "u")};
    // The limit of 2 would start at t2. Walking back reaches the start of the list without meeting
    // an assistant message, so all three messages remain.
    EXPECT_EQ(contents(ContextPlanner::apply(ContextPlan{ContextRoutingStrategy::RecentMessages, 2, 0, 0, {}}, leading)),
              QStringList({"tool:t1", "tool:t2", "user:u"}));
}

TEST(ContextPlanner, SummaryPlusRecentPutsTheNoteAfterTheLastSystemMessage)
{
    QList<LLMMessage> history{message("system", "S")};
    history += numbered(30);
    const QList<LLMMessage> applied =
        ContextPlanner::apply(ContextPlan{ContextRoutingStrategy::SummaryPlusRecent, 10, 0, 0, {}}, history);
    // One system message, the note and ten turns make 12. The size is asserted first because the
    // checks below index into the list.
    ASSERT_EQ(applied.size(), 12);
    EXPECT_EQ(applied[0].content, QString("S"));
    EXPECT_EQ(applied[1].role, QString("system"));
    EXPECT_EQ(applied[1].content, ContextPlanner::compressionNote());
    // The inserted note must be a plain system message; one optional field being set is enough to
    // fail this check.
    EXPECT_FALSE(applied[1].toolCalls || applied[1].toolCallID || applied[1].name || applied[1].images
                 || applied[1].thoughtSignature);
    EXPECT_EQ(applied[2].content, QString("21"));

    // With no limit in the plan, the summary strategy falls back to 16 turns. Of 20 messages, "5"
    // to "20" remain, and the note comes first because there is no system message to follow.
    const QList<LLMMessage> noSystem =
        ContextPlanner::apply(ContextPlan{ContextRoutingStrategy::SummaryPlusRecent, std::nullopt, 0, 0, {}}, numbered(20));
    ASSERT_EQ(noSystem.size(), 17);
    EXPECT_EQ(noSystem[0].content, ContextPlanner::compressionNote());
    EXPECT_EQ(noSystem[1].content, QString("5"));
}

// The new branch starts from the last user message, and the assistant reply after it is dropped
// too. Without a user message, just the system messages are left.
TEST(ContextPlanner, NewBranchKeepsSystemMessagesAndTheLastUserMessage)
{
    const ContextPlan branch{ContextRoutingStrategy::NewBranch, std::nullopt, 0, 0, {}};
    const QList<LLMMessage> history{message("user", "u1"), message("system", "S"), message("assistant", "a"),
                                    message("user", "u2"), message("assistant", "b")};
    EXPECT_EQ(contents(ContextPlanner::apply(branch, history)), QStringList({"system:S", "user:u2"}));
    EXPECT_EQ(contents(ContextPlanner::apply(branch, {message("system", "S"), message("assistant", "a")})),
              QStringList({"system:S"}));
}
