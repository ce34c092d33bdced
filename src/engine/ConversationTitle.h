#pragma once

#include <QSet>
#include <QString>

// Short conversation titles from free text, and clean-up of titles written by a model. Lengths
// count user-perceived characters (grapheme clusters).
namespace ConversationTitle {
// The longest title the engine makes from a conversation's first message.
inline constexpr int titleLimit = 44;

// The 47 lower-case words a cut title must not end with.
const QSet<QString>& weakTrailers();

// The first sentence when it fits within limit, else the whole text when it fits, else the text
// cut at its last space with weak trailing words removed. "New Conversation" when nothing usable
// remains, except that a short text made only of trailing punctuation (a lone dash) gives "".
QString make(const QString& text, int limit);

// A model's title reply without quotes, backticks or a leading "title:" label, made into a
// title of at most 42 characters; empty when nothing usable is left.
QString sanitizeLLMTitle(const QString& reply);
}
