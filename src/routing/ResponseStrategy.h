#pragma once

#include "routing/RawValueCases.h"

// How a reply is expected to be produced. Analysis yields four of these; the others are the
// vocabulary the explanation views display.
enum class ResponseStrategy {
    DirectAnswer,
    Clarify,
    ToolCall,
    AttachmentAnalysis,
    StructuredOutput,
    DeepReasoning,
    AgentWorkflow,
    LocalProcessing,
    SafeRefusal,
};

QString rawValue(ResponseStrategy strategy);
QString userLabel(ResponseStrategy strategy); // "Direct answer", "Tool call", ...

template <>
struct RawValueCases<ResponseStrategy> {
    static const QList<ResponseStrategy>& all();
};
