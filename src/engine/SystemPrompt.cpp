/*
 * Builds the prompt from a fixed base text, to which a tool paragraph is added only when tools are
 * enabled.
 */
#include "engine/SystemPrompt.h"

namespace SystemPrompt {
QString make(const QStringList& toolNames)
{
    QString text = QStringLiteral(
        "You are Quorspan \u2014 a helpful, concise multi-provider chat assistant.\n"
        "Prefer clear answers. Use markdown when it helps (lists, code fences).\n"
        "Never repeat or echo API keys, tokens, or passwords the user may paste.");
    if (toolNames.isEmpty())
        return text;
    // The names {"a", "b"} give "You have these enabled tools: a, b." after a blank line.
    text += QStringLiteral("\n\nYou have these enabled tools: ") + toolNames.join(QStringLiteral(", "))
        + QStringLiteral(".\n"
                         "Use tools when they improve accuracy (math, current events, reading a URL).\n"
                         "Do not invent tool results \u2014 call the tool.");
    return text;
}
}
