/*
 * Measures each piece of a streaming text and offers as rows only the pieces that touch the shown
 * span. A change in the source updates the heights through measureFrom, then place lays the tops
 * again and moves the row window with the fewest row signals. A new width, font or line height
 * goes through measureAll, which resets the model. The measures and tops hold one entry for each
 * source row and must change together, since row numbers here are offsets from m_first into them.
 */
#include "ui/chat/StreamingPieceWindow.h"

#include "ui/kit/QuorKitRules.h"

#include <QTextLayout>

#include <algorithm>

StreamingPieceWindow::Measure StreamingPieceWindow::measure(QStringView text, bool spaced, const QFont& font, qreal width,
                                                            qreal lineHeight)
{
    // As a plain text item lays it out: its line feeds break lines, lines filled to the item's
    // width, with the metrics the item takes.
    QString lines = text.toString();
    // QTextLayout does not break at a line feed, only at a line separator; swapping one for the
    // other keeps the length the same.
    lines.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(QuorKitRules::textItemsUseDesignMetrics());
    layout.setTextOption(option);
    int count = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The line needs its width before its text width is read and before the next line is
        // created, which starts where this one ends.
        line.setLineWidth(std::max<qreal>(0, width));
        widest = std::max(widest, line.naturalTextWidth());
        ++count;
    }
    layout.endLayout();
    // At least one line is counted, so an empty piece still takes up room. With a line height of
    // 20, a spaced piece of three lines gives (3 + 1) * 20 = 80.
    return {(std::max(count, 1) + (spaced ? 1 : 0)) * lineHeight, widest};
}

StreamingPieceWindow::StreamingPieceWindow(QObject* parent) : QAbstractListModel(parent) {}

void StreamingPieceWindow::setPieces(StreamingTextModel* pieces)
{
    if (m_pieces == pieces)
        return;
    if (m_pieces)
        disconnect(m_pieces, nullptr, this, nullptr);
    m_pieces = pieces;
    if (m_pieces) {
        // The source adds and removes rows at its end only, and changes rows in place.
        connect(m_pieces, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            // The new entries go in first, as measureFrom writes to them by row and place reads
            // both vectors.
            m_measures.insert(m_measures.begin() + first, size_t(last - first + 1), Measure{});
            m_tops.insert(m_tops.begin() + first, size_t(last - first + 1), 0);
            measureFrom(first, last);
            // The row before them is no longer the tail.
            place(std::max(0, first - 1));
        });
        connect(m_pieces, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
            m_measures.erase(m_measures.begin() + first, m_measures.begin() + last + 1);
            m_tops.erase(m_tops.begin() + first, m_tops.begin() + last + 1);
            // The widest line may have gone with them.
            m_widest = 0;
            for (const Measure& measure : m_measures)
                m_widest = std::max(m_widest, measure.widest);
            // The row before them is the tail now.
            place(std::max(0, first - 1));
        });
        connect(m_pieces, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
            // A changed height moves every piece below it, so place starts at the first changed
            // row and runs to the end.
            measureFrom(from.row(), to.row());
            place(from.row());
        });
        connect(m_pieces, &QAbstractItemModel::modelReset, this, &StreamingPieceWindow::measureAll);
        connect(m_pieces, &QObject::destroyed, this, [this] { setPieces(nullptr); });
    }
    measureAll();
    emit piecesChanged();
}

void StreamingPieceWindow::setWidth(qreal width)
{
    if (qFuzzyCompare(m_width, width))
        return;
    m_width = width;
    // Any line can break elsewhere at another width, so no earlier measure is kept.
    measureAll();
    emit layoutChanged();
}

void StreamingPieceWindow::setFont(const QFont& font)
{
    if (m_font == font)
        return;
    m_font = font;
    measureAll();
    emit layoutChanged();
}

void StreamingPieceWindow::setLineHeight(qreal lineHeight)
{
    if (qFuzzyCompare(m_lineHeight, lineHeight))
        return;
    m_lineHeight = lineHeight;
    measureAll();
    emit layoutChanged();
}

void StreamingPieceWindow::setShownFrom(qreal from) { setShown(from, m_shownTo); }

void StreamingPieceWindow::setShownTo(qreal to) { setShown(m_shownFrom, to); }

void StreamingPieceWindow::setShown(qreal from, qreal to)
{
    // Compared exactly, because the ends start out infinite: infinity minus infinity is not a
    // number, which qFuzzyCompare would take as a difference.
    if (m_shownFrom == from && m_shownTo == to)
        return;
    m_shownFrom = from;
    m_shownTo = to;
    // The row count as `changed` means that no piece changed: no top is laid again and no staying
    // row is announced, rows only come and go at the ends.
    place(int(m_measures.size()));
    emit shownChanged();
}

void StreamingPieceWindow::measureAll()
{
    const int count = m_pieces ? m_pieces->rowCount() : 0;
    beginResetModel();
    m_measures.assign(size_t(count), Measure{});
    m_tops.assign(size_t(count), 0);
    m_widest = 0;
    // Without a source the count is 0 and the range 0 to -1 is empty, so the null pointer is not
    // read.
    measureFrom(0, count - 1);
    layTops(0);
    int first = 0, last = -1;
    rangeFor(first, last);
    m_first = first;
    m_count = std::max(0, last - first + 1);
    endResetModel();
    emit measured();
}

// Needs entries for these rows in both vectors already, and leaves the tops as they are: the
// caller has to lay them afterwards.
void StreamingPieceWindow::measureFrom(int first, int last)
{
    // Before the view has its width every line would break at each character: nothing is
    // measured, and nothing shown, until it has one.
    if (!laidOut())
        return;
    for (int row = first; row <= last; ++row) {
        const StreamingTextModel::Piece& piece = m_pieces->pieceAt(row);
        m_measures[size_t(row)] = measure(m_pieces->textAt(row), piece.spaced, m_font, m_width, m_lineHeight);
        m_widest = std::max(m_widest, m_measures[size_t(row)].widest);
    }
}

void StreamingPieceWindow::rangeFor(int& first, int& last) const
{
    // The pieces whose bottom is at or under `shownFrom` and whose top is at or above `shownTo`.
    if (!laidOut()) {
        // Unmeasured pieces all have height 0 and top 0, so the default infinite span would match
        // every one of them.
        first = 0;
        last = -1;
        return;
    }
    const int count = int(m_tops.size());
    int lo = 0, hi = count;
    // Bottoms never decrease from row to row, which allows a binary search. With heights 20, 40,
    // 20 the tops are 0, 20, 60; a span from 30 to 60 gives first = 1 (bottom 60) and last = 2
    // (top 60).
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (m_tops[size_t(mid)] + m_measures[size_t(mid)].height < m_shownFrom)
            lo = mid + 1;
        else
            hi = mid;
    }
    first = lo;
    last = int(std::upper_bound(m_tops.begin(), m_tops.end(), m_shownTo) - m_tops.begin()) - 1;
}

void StreamingPieceWindow::layTops(int from)
{
    // Each top builds on the one before, so the top of row `from - 1` must already be right.
    for (int row = std::max(from, 1); row < int(m_tops.size()); ++row)
        m_tops[size_t(row)] = m_tops[size_t(row - 1)] + m_measures[size_t(row - 1)].height;
    if (!m_tops.empty())
        m_tops[0] = 0;
}

void StreamingPieceWindow::place(int changed)
{
    const int count = int(m_measures.size());
    const qreal heightBefore = contentHeight();
    layTops(changed);

    int first = 0, last = -1;
    rangeFor(first, last);
    const int oldFirst = m_first;
    const int oldLast = m_first + m_count - 1;
    // Rows that left or no longer exist go first, so no row ever names a piece that is gone.
    if (m_count > 0 && (last < oldFirst || first > oldLast || oldLast >= count)) {
        // With no overlap, or when shown rows are gone from the source, nothing is reused: the
        // window empties and is filled again below.
        beginRemoveRows({}, 0, m_count - 1);
        m_count = 0;
        endRemoveRows();
    } else if (m_count > 0) {
        // The bottom is trimmed before the top, while row numbers still count from oldFirst. Going
        // from pieces 5..14 to 8..11 removes rows 7..9, then rows 0..2, leaving m_first = 8 and
        // m_count = 4.
        if (oldLast > last) {
            beginRemoveRows({}, last - oldFirst + 1, m_count - 1);
            m_count = last - oldFirst + 1;
            endRemoveRows();
        }
        if (first > oldFirst) {
            beginRemoveRows({}, 0, first - oldFirst - 1);
            m_first = first;
            m_count -= first - oldFirst;
            endRemoveRows();
        }
    }
    if (m_count == 0)
        m_first = first;
    // The rows that stay and changed.
    const int changedFrom = std::max(changed, m_first) - m_first;
    // No roles are named, so views read the top and the tail flag again as well as the text.
    if (m_count > 0 && changedFrom < m_count)
        emit dataChanged(index(changedFrom), index(m_count - 1));
    if (last >= first) {
        // What is left now lies inside the range, so it only has to grow. From 8..11 to 6..13, two
        // rows go in at 0, then two at row 6.
        if (first < m_first) {
            beginInsertRows({}, 0, m_first - first - 1);
            m_count += m_first - first;
            m_first = first;
            endInsertRows();
        }
        if (last > m_first + m_count - 1) {
            beginInsertRows({}, m_count, last - m_first);
            m_count = last - m_first + 1;
            endInsertRows();
        }
    }
    // Changed pieces are announced even at an equal height, since the widest line may differ;
    // moving the shown span alone is not.
    if (contentHeight() != heightBefore || changed < count)
        emit measured();
}

int StreamingPieceWindow::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant StreamingPieceWindow::data(const QModelIndex& index, int role) const
{
    // The source pointer clears itself when the source is destroyed, and rows still listed then
    // give no data.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_pieces)
        return {};
    const int piece = pieceOf(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole: return m_pieces->textAt(piece).toString();
    case SpacedRole: return m_pieces->pieceAt(piece).spaced;
    case TopRole: return m_tops[size_t(piece)];
    case TailRole: return piece == m_pieces->rowCount() - 1;
    default: return {};
    }
}

QHash<int, QByteArray> StreamingPieceWindow::roleNames() const
{
    return {{TextRole, "piece"}, {SpacedRole, "spaced"}, {TopRole, "pieceY"}, {TailRole, "tail"}};
}
