#pragma once

#include <QStringView>
#include <QTextBoundaryFinder>
#include <optional>

// Steps through a text one user-perceived character (grapheme cluster) at a time. Where the next
// code unit cannot join the current cluster the step is decided on the two units alone; only
// text that needs the full rules (combining marks, emoji sequences, flags, Indic scripts) builds
// a boundary finder, once per walker.
class GraphemeWalker {
public:
    explicit GraphemeWalker(QStringView text) : m_text(text) { }

    QStringView text() const { return m_text; }

    // The end of the cluster that starts at `position` (a cluster boundary below size()).
    qsizetype next(qsizetype position);

    // Whether the cluster at `position` is exactly the one unit `unit` (so "#" carrying a
    // combining mark or forming a keycap is not "#").
    bool isSingle(qsizetype position, char16_t unit)
    {
        return position < m_text.size() && m_text.at(position) == unit && next(position) == position + 1;
    }

    // The number of clusters in the whole text.
    qsizetype count();

private:
    QStringView m_text;
    std::optional<QTextBoundaryFinder> m_finder;
};
