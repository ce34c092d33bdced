/*
 * Gives each response strategy its stored text and its display label from a single table, and
 * derives the list of cases from the table's length. The enum value is the row index throughout.
 */
#include "routing/ResponseStrategy.h"

namespace {
// Rows must follow the enum's declaration order. A row inserted elsewhere would shift the texts of
// the cases after it.
constexpr RawValueRow responseRows[] = {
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
    static const QStringList texts = textColumn(responseRows, &RawValueRow::raw);
    return texts.at(int(strategy));
}

QString userLabel(ResponseStrategy strategy)
{
    static const QStringList texts = textColumn(responseRows, &RawValueRow::label);
    return texts.at(int(strategy));
}

const QList<ResponseStrategy>& RawValueCases<ResponseStrategy>::all()
{
    static const QList<ResponseStrategy> cases = numberedCases<ResponseStrategy>(int(std::size(responseRows)));
    return cases;
}
