/*
 * Gathers tool calls from their pieces and turns them into finished calls. fragment() gives the
 * entry to fill, appendArguments() grows its text and byte count together, and finish() reads the
 * entries without changing them.
 */
#include "chat/providers/ToolCallAssembler.h"

#include "chat/providers/WireClient.h"

#include <QJsonDocument>
#include <QJsonParseError>

// std::map keeps references valid while entries are added, so one fragment may be held while
// another index is created.
ToolCallAssembler::Fragment& ToolCallAssembler::fragment(qint64 index) { return m_fragments[index]; }

void ToolCallAssembler::appendArguments(Fragment& fragment, const QString& piece)
{
    fragment.arguments += piece;
    fragment.argumentBytes += WireClient::utf8Length(piece);
}

qint64 ToolCallAssembler::sumArgumentBytes() const
{
    qint64 total = 0;
    for (const auto& [index, fragment] : m_fragments)
        total += fragment.argumentBytes;
    return total;
}

ToolCallAssembler::Result ToolCallAssembler::finish(bool outputCut) const
{
    Result result;
    if (outputCut)
        result.errorType = LLMResponseErrorType::OutputLimitReached;
    for (const auto& [index, fragment] : m_fragments) {
        LLMToolCall call;
        // The new id is not stored in the fragment: a second finish() would give the same call a
        // different one.
        call.id = fragment.id.isEmpty() ? WireClient::newCallID() : fragment.id;
        call.name = fragment.name;
        call.argumentsJSON = fragment.arguments.isEmpty() ? QStringLiteral("{}") : fragment.arguments;

        if (fragment.argumentBytes > WireClient::toolArgumentsLimit) {
            result.errorType = LLMResponseErrorType::ToolCallIncomplete;
        } else if (!result.errorType) {
            QJsonParseError error;
            QJsonDocument::fromJson(call.argumentsJSON.toUtf8(), &error);
            if (error.error != QJsonParseError::NoError)
                result.errorType = LLMResponseErrorType::MalformedToolArguments;
        }
        // A call is listed even when its arguments failed a check, so errorType has to be read
        // along with the list.
        result.calls.append(call);
    }
    return result;
}
