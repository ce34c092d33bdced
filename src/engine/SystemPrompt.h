#pragma once

#include <QString>
#include <QStringList>

// The text of the "system" message that opens every model history.
namespace SystemPrompt {
// The base instructions, and when toolNames is not empty a paragraph naming those tools in the
// given order (the caller sorts them).
QString make(const QStringList& toolNames);
}
