#include "markdown/GraphemeWalker.h"

namespace {
// No cluster rule joins these two units: `next` is below the first combining marks (U+0300) and
// is not a surrogate, `current` is below the first prepended marks (U+0600) and the pair is not
// CR LF. That covers the Latin, Greek and Cyrillic letters, digits and punctuation of most text.
bool certainBoundary(char16_t current, char16_t next)
{
    return next < 0x300 && current < 0x600 && !(current == u'\r' && next == u'\n');
}
}

qsizetype GraphemeWalker::next(qsizetype position)
{
    const qsizetype size = m_text.size();
    if (position + 1 >= size)
        return size;
    if (certainBoundary(m_text.at(position).unicode(), m_text.at(position + 1).unicode()))
        return position + 1;
    if (!m_finder)
        m_finder.emplace(QTextBoundaryFinder::Grapheme, m_text);
    m_finder->setPosition(position);
    const qsizetype end = m_finder->toNextBoundary();
    return end < 0 ? size : end;
}

qsizetype GraphemeWalker::count()
{
    qsizetype clusters = 0;
    for (qsizetype position = 0; position < m_text.size(); position = next(position))
        ++clusters;
    return clusters;
}
