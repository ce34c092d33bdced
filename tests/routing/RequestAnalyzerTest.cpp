/*
 * Checks how RequestAnalyzer turns a prompt and two flags into a routing profile. The first table
 * fixes the order of its keyword rules: later rules may replace the task while earlier capability
 * preferences stay. It also passes each profile to responseStrategy(), which works from the
 * finished profile. The second table covers the token estimate and the point where a long context
 * becomes preferred.
 */
#include "routing/RequestAnalyzer.h"

#include <gtest/gtest.h>

namespace {
using C = RouteCapability;
// Required in every row; vision and tools are added on top of these two.
const RouteCapabilitySet plain{C::Text, C::Streaming};

RoutingInput input(const QString& prompt, bool images = false, bool tools = false)
{
    RoutingInput in;
    in.prompt = prompt;
    in.hasImages = images;
    in.toolsEnabled = tools;
    return in;
}
}

// Some rows guard the matching itself. "redesign" counts as reasoning, so words are matched inside
// longer ones, and "what does func" stays a casual chat although "func main() {}" is coding. A bug
// alone means coding, while "debug" or "error:" means debugging.
TEST(RequestAnalyzer, RulesRunInOrder)
{
    struct Case {
        const char* prompt;
        bool images;
        bool tools;
        RoutingTask task;
        RouteCapabilitySet required;
        RouteCapabilitySet preferred;
        // A later rule can raise the confidence but does not lower it: a summary alone gives 0.75,
        // yet after the translation rule it stays at 0.8. Research leaves the casual 0.55 as it
        // is.
        double confidence;
        // Follows the final task, not the preferences: the Python question prefers reasoning but
        // still gets a direct answer. When an image and tools are both required, attachment
        // analysis wins over a tool call.
        ResponseStrategy strategy;
    };
    const Case cases[] = {
        {"hi", false, false, RoutingTask::CasualChat, plain, {}, 0.55, ResponseStrategy::DirectAnswer},
        {"Write this in python please", false, false, RoutingTask::Coding, plain, {C::Coding}, 0.75, ResponseStrategy::DirectAnswer},
        // Translation runs after the code rule and wins, keeping the coding preference.
        {"translate this python snippet", false, false, RoutingTask::Translation, plain, {C::Coding}, 0.8, ResponseStrategy::DirectAnswer},
        // Summary runs after translation.
        {"translate then give a summary", false, false, RoutingTask::Summarization, plain, {}, 0.8, ResponseStrategy::DirectAnswer},
        {"TL;DR of this thread", false, false, RoutingTask::Summarization, plain, {}, 0.75, ResponseStrategy::DirectAnswer},
        {"TRANSLATE IT", false, false, RoutingTask::Translation, plain, {}, 0.8, ResponseStrategy::DirectAnswer},
        {"Übersetze das bitte", false, false, RoutingTask::Translation, plain, {}, 0.8, ResponseStrategy::DirectAnswer},
        {"what does the debug log say", true, false, RoutingTask::VisualAnalysis, {C::Text, C::Streaming, C::Vision}, {C::Coding}, 0.9, ResponseStrategy::AttachmentAnalysis},
        {"there is a bug here", false, false, RoutingTask::Coding, plain, {C::Coding}, 0.75, ResponseStrategy::DirectAnswer},
        {"error: index out of range", false, false, RoutingTask::Debugging, plain, {C::Coding}, 0.75, ResponseStrategy::DirectAnswer},
        {"how to debug", false, false, RoutingTask::Debugging, plain, {C::Coding}, 0.75, ResponseStrategy::DirectAnswer},
        {"func main() {}", false, false, RoutingTask::Coding, plain, {C::Coding}, 0.75, ResponseStrategy::DirectAnswer},
        {"what does func", false, false, RoutingTask::CasualChat, plain, {}, 0.55, ResponseStrategy::DirectAnswer},
        {"```\nx\n```", false, false, RoutingTask::Coding, plain, {C::Coding}, 0.75, ResponseStrategy::DirectAnswer},
        // Reasoning and research replace only a casual chat.
        {"help me redesign my garden", false, false, RoutingTask::DeepReasoning, plain, {C::Reasoning}, 0.7, ResponseStrategy::DeepReasoning},
        {"why does my python loop hang", false, false, RoutingTask::Coding, plain, {C::Coding, C::Reasoning}, 0.75, ResponseStrategy::DirectAnswer},
        {"latest news today", false, false, RoutingTask::Research, plain, {C::Tools}, 0.55, ResponseStrategy::DirectAnswer},
        {"summarize https://example.org", false, false, RoutingTask::Summarization, plain, {C::Tools}, 0.75, ResponseStrategy::DirectAnswer},
        {"prove it step by step today", false, false, RoutingTask::DeepReasoning, plain, {C::Reasoning, C::Tools}, 0.7, ResponseStrategy::DeepReasoning},
        // Tools become required only when they are offered.
        {"search for flights", false, true, RoutingTask::CasualChat, {C::Text, C::Streaming, C::Tools}, {}, 0.55, ResponseStrategy::ToolCall},
        {"search for flights", false, false, RoutingTask::CasualChat, plain, {}, 0.55, ResponseStrategy::DirectAnswer},
        {"calculate 2+2 from this photo", true, true, RoutingTask::VisualAnalysis, {C::Text, C::Streaming, C::Vision, C::Tools}, {}, 0.9, ResponseStrategy::AttachmentAnalysis},
    };
    for (const Case& c : cases) {
        const RoutingRequestProfile profile = RequestAnalyzer::analyze(input(QString::fromUtf8(c.prompt), c.images, c.tools));
        SCOPED_TRACE(c.prompt);
        EXPECT_EQ(profile.primaryTask, c.task);
        EXPECT_EQ(profile.requiredCapabilities, c.required);
        EXPECT_EQ(profile.preferredCapabilities, c.preferred);
        EXPECT_DOUBLE_EQ(profile.confidence, c.confidence);
        // The two flags must agree with the required set, so the table needs no columns of its own
        // for them.
        EXPECT_EQ(profile.requiresTools, c.required.contains(C::Tools));
        EXPECT_EQ(profile.requiresVision, c.required.contains(C::Vision));
        EXPECT_EQ(RequestAnalyzer::responseStrategy(profile), c.strategy);
    }
}

// The estimate is a quarter of the characters, rounded down, with a floor of 32: 131 characters
// give 32 and 132 give 33. Long context is preferred above 8000 tokens, so 32003 characters stay
// below it and 32004 cross it.
TEST(RequestAnalyzer, TokenEstimateCountsUserPerceivedCharacters)
{
    struct Case {
        QString prompt;
        int tokens;
        bool longContext;
    };
    // Counted in UTF-16 units, 131 of these would be 1048 units and 262 tokens instead of 32.
    const QString family = QString::fromUtf8("👨‍👩‍👧"); // one character, eight UTF-16 units
    const Case cases[] = {
        {"", 32, false},
        {QString(131, 'a'), 32, false},
        {QString(132, 'a'), 33, false},
        {QString(319, 'a'), 79, false},
        {QString(32003, 'a'), 8000, false},
        {QString(32004, 'a'), 8001, true},
        {family.repeated(131), 32, false},
        {family.repeated(132), 33, false},
        {QString(130, 'a') + "\r\n", 32, false}, // CR LF is one character
        {QString(131, 'a') + "\r\n", 33, false},
    };
    for (const Case& c : cases) {
        const RoutingRequestProfile profile = RequestAnalyzer::analyze(input(c.prompt));
        // The message prints the length in UTF-16 units, not the prompt, which may be tens of
        // thousands of characters long. For the emoji rows it is therefore eight times the
        // character count.
        EXPECT_EQ(profile.estimatedInputTokens, c.tokens) << c.prompt.size();
        EXPECT_EQ(profile.preferredCapabilities.contains(C::LongContext), c.longContext) << c.prompt.size();
    }
}
