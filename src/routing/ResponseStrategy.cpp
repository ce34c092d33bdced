#include "routing/ResponseStrategy.h"

namespace {
constexpr const char* raws[] = {
    "directAnswer",     "clarify",       "toolCall",        "attachmentAnalysis", "structuredOutput",
    "deepReasoning",    "agentWorkflow", "localProcessing", "safeRefusal",
};
}

QString rawValue(ResponseStrategy strategy)
{
    static const QStringList texts = textColumn(raws);
    return texts.at(int(strategy));
}

const QList<ResponseStrategy>& RawValueCases<ResponseStrategy>::all()
{
    static const QList<ResponseStrategy> cases = numberedCases<ResponseStrategy>(int(std::size(raws)));
    return cases;
}
