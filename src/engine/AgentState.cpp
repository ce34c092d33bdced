/*
 * Converts run states to and from their raw texts through one table that both functions scan, so
 * the two directions cannot disagree.
 */
#include "engine/AgentState.h"

#include <array>
#include <utility>

namespace {
// A new state needs a row here and a larger array size; without the row its raw text is empty and
// no text reads back as it.
constexpr std::array<std::pair<AgentState, const char*>, 8> rawValues{{
    {AgentState::Idle, "idle"},
    {AgentState::Preparing, "preparing"},
    {AgentState::RequestingModel, "requestingModel"},
    {AgentState::ReceivingModel, "receivingModel"},
    {AgentState::ExecutingTool, "executingTool"},
    {AgentState::Completed, "completed"},
    {AgentState::Failed, "failed"},
    {AgentState::Cancelled, "cancelled"},
}};
}

QString agentStateRawValue(AgentState state)
{
    for (const auto& [value, raw] : rawValues) {
        if (value == state)
            return QString::fromLatin1(raw);
    }
    return {};
}

std::optional<AgentState> agentStateFromRawValue(const QString& raw)
{
    for (const auto& [value, text] : rawValues) {
        if (raw == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}
