#pragma once

#include "chat/ChatMessage.h"
#include "chat/LLMProvider.h"
#include "routing/RoutingDecision.h"

#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QVariantList>

class AgentEngine;

// What the details sheet shows of one reply and of the engine's current model and route.
namespace ResponseDetails {
// User-perceived characters (grapheme clusters).
qsizetype characterCount(const QString& text);
// Pieces between characters that are white space or line breaks (U+000A to U+000D, U+0085,
// U+2028, U+2029), empty pieces dropped.
qsizetype wordCount(const QString& text);
// Medium date and short time in the user's locale, by ICU.
QString dateText(const QDateTime& date);

// Rows of {label, value}: "Characters", "Words", "Date", then "Feedback" only when rated.
QVariantList responseRows(const ChatMessage& message);
// Rows of {label, value}: "Provider" (the active provider's name, Anthropic's when the id
// matches none), "Model", then "Routed" and "Context" only with a routing decision ("—"
// without a context plan).
QVariantList modelRows(const QList<std::shared_ptr<LLMProvider>>& providers, const QString& activeProviderID,
                       const QString& selectedModel, const std::optional<RoutingDecision>& decision);
// The same, read from the engine as it is now.
QVariantList modelRows(AgentEngine& engine);
}
