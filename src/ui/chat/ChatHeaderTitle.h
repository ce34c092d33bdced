#pragma once

#include <QString>

// What the chat header's title shows: the brand name for a conversation that has nothing of its
// own to show yet, else the conversation's title without its surrounding blanks.
namespace ChatHeaderTitle {
inline const QString brandName = QStringLiteral("Quorspan");

// Tested in this order: an empty transcript, a blank title, exactly "Quorspan" or exactly
// "New Conversation" (case-sensitive, untrimmed).
bool showsBrandWordmark(bool transcriptIsEmpty, const QString& conversationTitle);
// The trimmed title, or "Quorspan" when that is empty.
QString navigationTitleText(const QString& conversationTitle);
// The header's text.
QString text(bool transcriptIsEmpty, const QString& conversationTitle);
}
