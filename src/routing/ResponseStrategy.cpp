#include "routing/ResponseStrategy.h"

namespace {
struct Row {
    const char* const raw;
    const char* const label;
};
constexpr Row rows[] = {
    {"directAnswer", "Direct answer"},
    {"clarify", "Clarify"},
    {"toolCall", "Tool call"},
    {"attachmentAnalysis", "Attachment analysis"},
    {"structuredOutput", "Structured output"},
    {"deepReasoning", "Deep reasoning"},
    {"agentWorkflow", "Agent workflow"},
    {"localProcessing", "Local processing"},
    {"safeRefusal", "Safe refusal"},
};
}

QString rawValue(ResponseStrategy strategy)
{
    static const QStringList texts = textColumn(rows, &Row::raw);
    return texts.at(int(strategy));
}

QString userLabel(ResponseStrategy strategy)
{
    static const QStringList texts = textColumn(rows, &Row::label);
    return texts.at(int(strategy));
}

const QList<ResponseStrategy>& RawValueCases<ResponseStrategy>::all()
{
    static const QList<ResponseStrategy> cases = numberedCases<ResponseStrategy>(int(std::size(rows)));
    return cases;
}
