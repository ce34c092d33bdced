#pragma once

#include <QString>
#include <optional>

// Where the engine's current run stands. The raw texts are the case names; they are shown and
// stored, so they never change.
enum class AgentState {
    Idle,
    Preparing,
    RequestingModel,
    ReceivingModel,
    ExecutingTool,
    Completed,
    Failed,
    Cancelled,
};

QString agentStateRawValue(AgentState state);
// Exact, case-sensitive match of a raw text; anything else is no state.
std::optional<AgentState> agentStateFromRawValue(const QString& raw);
