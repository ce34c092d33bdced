#include "engine/AgentState.h"
#include "engine/SystemPrompt.h"

#include <gtest/gtest.h>

namespace {
const QString base = QString::fromUtf8(
    "You are Quorspan \xE2\x80\x94 a helpful, concise multi-provider chat assistant.\n"
    "Prefer clear answers. Use markdown when it helps (lists, code fences).\n"
    "Never repeat or echo API keys, tokens, or passwords the user may paste.");
}

TEST(SystemPrompt, WithoutToolsIsTheThreeBaseLines)
{
    const QString prompt = SystemPrompt::make({});
    EXPECT_EQ(prompt, base);
    EXPECT_FALSE(prompt.contains("enabled tools"));
}

TEST(SystemPrompt, NamesTheToolsInTheGivenOrder)
{
    EXPECT_EQ(SystemPrompt::make({"calculate", "web_search"}),
              base
                  + QString::fromUtf8("\n\nYou have these enabled tools: calculate, web_search.\n"
                                      "Use tools when they improve accuracy (math, current events, reading a URL).\n"
                                      "Do not invent tool results \xE2\x80\x94 call the tool."));
}

TEST(AgentState, RawTextsRoundTripAndMatchExactly)
{
    const struct {
        AgentState state;
        const char* raw;
    } cases[] = {
        {AgentState::Idle, "idle"},
        {AgentState::Preparing, "preparing"},
        {AgentState::RequestingModel, "requestingModel"},
        {AgentState::ReceivingModel, "receivingModel"},
        {AgentState::ExecutingTool, "executingTool"},
        {AgentState::Completed, "completed"},
        {AgentState::Failed, "failed"},
        {AgentState::Cancelled, "cancelled"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(agentStateRawValue(c.state), QLatin1String(c.raw));
        EXPECT_EQ(agentStateFromRawValue(QLatin1String(c.raw)), c.state) << c.raw;
    }
    for (const char* other : {"Idle", "requestingmodel", "", " idle", "canceled"})
        EXPECT_FALSE(agentStateFromRawValue(QLatin1String(other)).has_value()) << other;
}
