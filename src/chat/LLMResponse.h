#pragma once

#include "chat/LLMResponseErrorType.h"
#include "chat/LLMToolCall.h"
#include "chat/TokenUsage.h"

#include <QList>
#include <QString>
#include <optional>

// One finished model turn.
struct LLMResponse {
    std::optional<QString> content; // absent when the model produced no text
    QList<LLMToolCall> toolCalls;
    std::optional<TokenUsage> usage;
    std::optional<QString> thoughtSignature;
    std::optional<LLMResponseErrorType> errorType; // absent when the turn is complete
};
