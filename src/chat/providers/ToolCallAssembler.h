#pragma once

#include "chat/LLMResponseErrorType.h"
#include "chat/LLMToolCall.h"

#include <QList>
#include <QString>
#include <map>
#include <optional>

// Tool calls that arrive in fragments keyed by the provider's integer call index, and the checks
// run on them when the stream ends. Shared by the clients whose calls arrive piece by piece.
class ToolCallAssembler {
public:
    struct Fragment {
        QString id;
        QString name;
        QString arguments;
        qint64 argumentBytes = 0; // UTF-8 length of `arguments`, kept as it grows
    };

    // The fragment under `index`, created empty when there is none.
    Fragment& fragment(qint64 index);
    void appendArguments(Fragment& fragment, const QString& piece);

    // UTF-8 bytes of every arguments text together (for the stream buffer guard, asked once a
    // line: most replies have no call at all).
    qint64 argumentBytes() const { return m_fragments.empty() ? 0 : sumArgumentBytes(); }

    struct Result {
        QList<LLMToolCall> calls;
        std::optional<LLMResponseErrorType> errorType;
    };

    // The calls ordered by index; an empty id becomes a fresh UUID text, empty arguments "{}".
    // The error type starts from the output-cut flag; arguments over 1 MiB make it
    // toolCallIncomplete whatever it was, arguments that do not read as a JSON object or array
    // make it malformedToolArguments only when nothing else is set.
    Result finish(bool outputCut) const;

private:
    qint64 sumArgumentBytes() const;

    std::map<qint64, Fragment> m_fragments;
};
