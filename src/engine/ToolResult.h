#pragma once

#include <QString>

// What one built-in tool call yields. A failure is `ok` false with a JSON object whose single
// member is "error"; a tool never throws and never ends a run.
struct ToolResult {
    bool ok = false;
    QString summary; // the short status shown on the tool event
    QString json;    // the tool's answer, handed to the model as the tool message

    friend bool operator==(const ToolResult&, const ToolResult&) = default;
};
