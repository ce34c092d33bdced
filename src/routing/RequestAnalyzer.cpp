/*
 * Turns a prompt and two flags into a routing profile, then maps that profile to a response
 * strategy. Keyword groups run in sequence over the lower-cased prompt, each adjusting a shared
 * task, confidence and capability sets. Required capabilities drive the strategy, while preferred
 * ones do not affect it here. The strategy step reads the finished profile only, so analysis has
 * to come first.
 */
#include "routing/RequestAnalyzer.h"

#include "routing/UserCharacters.h"

#include <algorithm>
#include <initializer_list>

namespace {
// Matches substrings, not whole words, so "bug" is also found inside "debug". Keywords must be
// written in lower case because the text has been lowered.
bool containsAny(const QString& text, std::initializer_list<const char*> keywords)
{
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const char* keyword) { return text.contains(QString::fromUtf8(keyword)); });
}
}

RoutingRequestProfile RequestAnalyzer::analyze(const RoutingInput& input)
{
    const QString text = input.prompt.toLower();
    RoutingRequestProfile profile;
    profile.requiredCapabilities = {RouteCapability::Text, RouteCapability::Streaming};

    // The starting confidence, kept when no rule raises it. Later rules use std::max, so a weaker
    // match cannot lower it: with images it stays at 0.9 whatever keywords follow.
    double confidence = 0.55;
    RoutingTask task = RoutingTask::CasualChat;
    if (input.hasImages) {
        profile.requiredCapabilities.insert(RouteCapability::Vision);
        task = RoutingTask::VisualAnalysis;
        confidence = 0.9;
    }

    // The keyword groups run in this order and a later one may overwrite the task: translation
    // and summary win over code, while reasoning and research only replace a casual chat.
    if (containsAny(text, {"swift", "func ", "class ", "error:", "stack trace", "compile", "xcode", "python", "bug",
                           "debug", "```"})) {
        profile.preferredCapabilities.insert(RouteCapability::Coding);
        // An image keeps its visual task even when the prompt mentions code; only the coding
        // preference is added.
        if (!input.hasImages)
            task = containsAny(text, {"debug", "error"}) ? RoutingTask::Debugging : RoutingTask::Coding;
        confidence = std::max(confidence, 0.75);
    }
    if (containsAny(text, {"translate", "traduis", "übersetz"})) {
        // Set without a check, so this also replaces the visual task of a prompt with images.
        // Vision stays required all the same.
        task = RoutingTask::Translation;
        confidence = std::max(confidence, 0.8);
    }
    if (containsAny(text, {"summarize", "summary", "tl;dr"})) {
        task = RoutingTask::Summarization;
        confidence = std::max(confidence, 0.75);
    }
    if (containsAny(text, {"architecture", "design", "prove", "derive", "step by step", "why does", "analyze"})) {
        if (task == RoutingTask::CasualChat)
            task = RoutingTask::DeepReasoning;
        profile.preferredCapabilities.insert(RouteCapability::Reasoning);
        confidence = std::max(confidence, 0.7);
    }
    if (containsAny(text, {"http://", "https://", "latest", "today"})) {
        if (task == RoutingTask::CasualChat)
            task = RoutingTask::Research;
        // Tools are only preferred here, and confidence is left alone, so a prompt matching
        // nothing else stays at 0.55.
        profile.preferredCapabilities.insert(RouteCapability::Tools);
    }
    // Tools become a hard requirement only when the user has them enabled; otherwise these words
    // have no effect.
    if (input.toolsEnabled && containsAny(text, {"search", "fetch", "calculate"}))
        profile.requiredCapabilities.insert(RouteCapability::Tools);

    // Length in user-perceived characters of the prompt as typed; never below 32 tokens.
    const qsizetype characters = UserCharacters::count(input.prompt);
    // Four characters count as one token. The limit of 132 leaves no jump: 131 characters give 32
    // and 132 give 33.
    profile.estimatedInputTokens = characters < 132 ? 32 : int(characters / 4);
    // Reached from 32004 characters, which give 8001 tokens; 32000 give exactly 8000 and do not
    // qualify.
    if (profile.estimatedInputTokens > 8000)
        profile.preferredCapabilities.insert(RouteCapability::LongContext);

    profile.primaryTask = task;
    profile.requiresTools = profile.requiredCapabilities.contains(RouteCapability::Tools);
    profile.requiresVision = profile.requiredCapabilities.contains(RouteCapability::Vision);
    profile.confidence = confidence;
    return profile;
}

ResponseStrategy RequestAnalyzer::responseStrategy(const RoutingRequestProfile& profile)
{
    // The order is the priority: a request needing both vision and tools is treated as attachment
    // analysis, and deep reasoning counts only when neither is required.
    if (profile.requiresVision)
        return ResponseStrategy::AttachmentAnalysis;
    if (profile.requiresTools)
        return ResponseStrategy::ToolCall;
    if (profile.primaryTask == RoutingTask::DeepReasoning)
        return ResponseStrategy::DeepReasoning;
    return ResponseStrategy::DirectAnswer;
}
