#pragma once

#include <QString>
#include <optional>

// Why a finished turn is incomplete.
enum class LLMResponseErrorType {
    ToolCallIncomplete,     // a streamed tool call was not received whole
    OutputLimitReached,     // the provider stopped at its output limit; the text is cut
    MalformedToolArguments, // a tool call's argument text is not valid JSON
};

inline QString rawValue(LLMResponseErrorType type)
{
    switch (type) {
    case LLMResponseErrorType::ToolCallIncomplete: return QStringLiteral("toolCallIncomplete");
    case LLMResponseErrorType::OutputLimitReached: return QStringLiteral("outputLimitReached");
    case LLMResponseErrorType::MalformedToolArguments: return QStringLiteral("malformedToolArguments");
    }
    return {};
}

inline std::optional<LLMResponseErrorType> llmResponseErrorTypeFromRawValue(const QString& raw)
{
    for (auto type : {LLMResponseErrorType::ToolCallIncomplete, LLMResponseErrorType::OutputLimitReached,
                      LLMResponseErrorType::MalformedToolArguments}) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}
