#pragma once

#include <QStringView>

#include <algorithm>

namespace StreamedText {

// Whether `text`, a streaming reply's whole text as reported now, goes on from `known`, the text
// as reported before. A reply only grows, so this is judged on `known`'s last characters rather
// than on all of it (megabytes, 30 times a second); a text that starts over (another model call
// of the same run) does not end its first part with them.
inline bool extends(QStringView text, QStringView known)
{
    const qsizetype window = std::min<qsizetype>(known.size(), 64);
    return text.size() >= known.size() && text.sliced(known.size() - window, window) == known.last(window);
}

} // namespace StreamedText
