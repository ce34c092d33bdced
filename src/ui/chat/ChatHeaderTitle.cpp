/*
 * Chooses between the brand name and the conversation's own title for the chat header.
 */
#include "ui/chat/ChatHeaderTitle.h"

namespace ChatHeaderTitle {
bool showsBrandWordmark(bool transcriptIsEmpty, const QString& conversationTitle)
{
    // The last two comparisons use the untrimmed title, so " New Conversation " counts as a title
    // of its own and text returns it trimmed.
    return transcriptIsEmpty || conversationTitle.trimmed().isEmpty() || conversationTitle == brandName
        || conversationTitle == QLatin1String("New Conversation");
}

QString navigationTitleText(const QString& conversationTitle)
{
    const QString trimmed = conversationTitle.trimmed();
    return trimmed.isEmpty() ? brandName : trimmed;
}

QString text(bool transcriptIsEmpty, const QString& conversationTitle)
{
    return showsBrandWordmark(transcriptIsEmpty, conversationTitle) ? brandName
                                                                     : navigationTitleText(conversationTitle);
}
}
