#include "routing/UserCharacters.h"

#include "chat/GraphemeText.h"

#include <algorithm>

namespace UserCharacters {
qsizetype count(const QString& text)
{
    // "\r\n" is one character, so a carriage return takes the full path too.
    const bool plain = std::all_of(text.cbegin(), text.cend(),
                                   [](QChar c) { return c.unicode() < 0x80 && c != QLatin1Char('\r'); });
    return plain ? text.size() : GraphemeText::length(text);
}
}
