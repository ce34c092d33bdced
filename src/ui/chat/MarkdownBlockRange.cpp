#include "ui/chat/MarkdownBlockRange.h"

#include "markdown/MarkdownBlockModel.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <algorithm>
#include <cmath>

namespace {
// A text as written without its link and image targets ("[words](target)" keeps "[words]"): the
// markup that most lengthens a text beyond the words it shows.
QString withoutLinkTargets(const QString& text)
{
    if (!text.contains(u"]("))
        return text;
    QString kept;
    kept.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        // In "see [a](b) now" the opening is at 6 and the closing at 9: "see [a]" is kept, the
        // search goes on from 10, and the result is "see [a] now".
        const qsizetype opening = text.indexOf(u"](", from);
        const qsizetype closing = opening < 0 ? -1 : text.indexOf(u')', opening + 2);
        // With no further link, or a target that never closes, the rest is kept as it stands.
        if (closing < 0) {
            kept += QStringView(text).mid(from);
            break;
        }
        kept += QStringView(text).mid(from, opening + 1 - from);
        from = closing + 1;
    }
    return kept;
}
}

MarkdownBlockRange::MarkdownBlockRange(QObject* parent) : QAbstractListModel(parent)
{
    // Each timeout runs one slice and then lets the event loop go on; setQueue() starts the timer
    // again while blocks remain.
    m_slicer.setSingleShot(true);
    m_slicer.setInterval(0);
    connect(&m_slicer, &QTimer::timeout, this, [this] {
        // A handler that calls buildQueued() leaves the queue empty or the timer running again,
        // which is how the check below tells that the slice was taken.
        if (!m_queue.isEmpty())
            emit sliceDue();
        // Nobody took the slice: build it here.
        if (!m_queue.isEmpty() && !m_slicer.isActive())
            buildQueued(SliceMs);
    });
    connect(this, &MarkdownBlockRange::measuresChanged, this, [this] {
        m_estimates.clear();
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1), {StandInHeightRole});
    });
}

void MarkdownBlockRange::setBlocks(MarkdownBlockModel* blocks)
{
    if (blocks == m_blocks)
        return;
    // Read before the queue is cleared, so that buildingChanged is emitted only if there was
    // something queued.
    const bool wasBuilding = building();
    beginResetModel();
    m_blocks = blocks;
    // Rows, queue and estimates all refer to blocks of the old model, so they go together inside
    // the reset. m_costMs goes by kind and stays useful for the next model.
    m_rows.clear();
    if (count() > 0)
        m_rows.append(Segment{0, count(), false});
    m_built = 0;
    m_queue.clear();
    m_slicer.stop();
    m_estimates.clear();
    endResetModel();
    emit blocksChanged();
    emit builtChanged();
    if (wasBuilding)
        emit buildingChanged();
}

int MarkdownBlockRange::count() const
{
    return m_blocks ? m_blocks->count() : 0;
}

void MarkdownBlockRange::showAll()
{
    // From the last row up, because buildRun() replaces one row by several and shifts those after
    // it. The segment is copied since the call changes m_rows.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        const Segment segment = m_rows.at(row);
        if (!segment.built)
            buildRun(segment.first, segment.last);
    }
    setQueue({});
}

int MarkdownBlockRange::rowOf(int block) const
{
    // The last row that starts at or before the block.
    const auto after = std::upper_bound(m_rows.cbegin(), m_rows.cend(), block, [](int b, const Segment& s) { return b < s.first; });
    // With rows starting at 0, 3 and 4, block 3 finds the row starting at 4 and steps back to row
    // 1. Without rows the result is -1, which buildQueued() and buildRun() check for.
    return int(after - m_rows.cbegin()) - 1;
}

int MarkdownBlockRange::reach(int row, qreal top, qreal bottom, qreal margin)
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).built)
        return 0;
    const Segment segment = m_rows.at(row);
    ensureEstimates();
    QList<Queued> queue = m_queue;
    int nowFrom = -1;
    int nowTo = -1;
    qreal y = 0;
    for (int block = segment.first; block < segment.last; ++block) {
        const qreal height = m_estimates.at(block);
        const qreal end = y + height;
        // With heights of 100, spacing 10, a viewport of 150 to 300 and a margin of 100, block 0
        // (0 to 100) is queued at distance 50, blocks 1 and 2 (110 to 210, 220 to 320) are built
        // now, and block 3 (330 to 430) is queued at distance 30. The next block would start at
        // 440, past 400, so the walk ends.
        if (end >= top && y <= bottom) {
            if (nowFrom < 0)
                nowFrom = block;
            nowTo = block + 1;
        } else if (end >= top - margin && y <= bottom + margin) {
            queue.append(Queued{end < top ? top - end : y - bottom, block});
        }
        y = end + m_spacing;
        if (y > bottom + margin)
            break;
    }
    std::stable_sort(queue.begin(), queue.end(), [](const Queued& a, const Queued& b) { return a.distance < b.distance; });
    // The queue holds block numbers rather than rows, so it stays right when buildRun() changes
    // the rows below.
    setQueue(queue);
    if (nowFrom < 0)
        return 0;
    buildRun(nowFrom, nowTo);
    return nowTo - nowFrom;
}

int MarkdownBlockRange::reachIn(QQuickItem* column, qreal top, qreal bottom, qreal margin)
{
    if (!column)
        return 0;
    // Blocks queued for an earlier scroll position are dropped, so they do not hold up those near
    // the current one.
    setQueue({});
    // From the last child up: building in a stand-in moves only the rows after it.
    const QList<QQuickItem*> children = column->childItems();
    int built = 0;
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        const QQuickItem* child = *it;
        if (child->objectName() != QLatin1String("blockStandIn"))
            continue;
        const qreal y = child->y();
        if (y > bottom + margin || y + child->height() < top - margin)
            continue;
        built += reach(child->property("index").toInt(), top - y, bottom - y, margin);
    }
    return built;
}

QQuickItem* MarkdownBlockRange::anchorIn(QQuickItem* column, qreal top) const
{
    if (!column)
        return nullptr;
    const QList<QQuickItem*> children = column->childItems();
    for (QQuickItem* child : children) {
        if (!child->isVisible() || child->objectName() == QLatin1String("blockStandIn") || !child->objectName().endsWith(u"Block"))
            continue;
        // A block that starts above `top` but extends to it counts too.
        if (child->y() + child->height() >= top)
            return child;
    }
    return nullptr;
}

void MarkdownBlockRange::buildQueued(double budgetMs)
{
    QElapsedTimer timer;
    timer.start();
    QList<Queued> queue = m_queue;
    // The first block is built whatever it is expected to cost; otherwise one dearer than the
    // whole budget would hold up the queue for good.
    bool builtAny = false;
    while (!queue.isEmpty()) {
        const int block = queue.takeFirst().block;
        const int row = rowOf(block);
        // A block can be queued twice or be built by reach() after it was queued; such entries
        // simply drop out.
        if (row < 0 || m_rows.at(row).built)
            continue;
        const int kind = int(m_blocks->index(block).data(MarkdownBlockModel::KindRole).value<MarkdownBlockModel::Kind>());
        const double before = double(timer.nsecsElapsed()) / 1e6;
        // A slice under way stops short of a block that would take it past its budget.
        if (builtAny && before + m_costMs.value(kind, 0) > budgetMs) {
            // Distance 0 keeps the block in front even if reach() sorts the queue again before the
            // next slice.
            queue.prepend(Queued{0, block});
            break;
        }
        buildRun(block, block + 1);
        builtAny = true;
        const double took = double(timer.nsecsElapsed()) / 1e6 - before;
        // Half the old figure and half the new, so recent costs weigh most: 4 ms, then 2 ms, gives
        // 3, and a further 1 ms gives 2.
        m_costMs[kind] = m_costMs.contains(kind) ? 0.5 * (m_costMs.value(kind) + took) : took;
        if (double(timer.nsecsElapsed()) / 1e6 >= budgetMs)
            break;
    }
    setQueue(queue);
}

void MarkdownBlockRange::clearQueue()
{
    setQueue({});
}

void MarkdownBlockRange::setQueue(QList<Queued> queue)
{
    const bool was = building();
    m_queue = std::move(queue);
    if (m_queue.isEmpty())
        m_slicer.stop();
    else if (!m_slicer.isActive())
        m_slicer.start();
    // Only a change between empty and not empty is announced, not each change in length.
    if (was != building())
        emit buildingChanged();
}

void MarkdownBlockRange::buildRun(int from, int to)
{
    const int row = rowOf(from);
    if (row < 0 || from >= to)
        return;
    const Segment segment = m_rows.at(row);
    Q_ASSERT(!segment.built && segment.first <= from && to <= segment.last);
    QList<Segment> inserted;
    for (int block = from; block < to; ++block)
        inserted.append(Segment{block, block + 1, true});
    // A stand-in's view stays what it is: the part of the run before the built blocks keeps the
    // row, or else the part after it; a stand-in left with nothing goes.
    int insertAt = row;
    if (segment.first < from) {
        m_rows[row].last = from;
        // The row shrinks before the new ones go in, so while this signal runs the blocks being
        // built have no row yet.
        emit dataChanged(index(row), index(row), {StandInHeightRole});
        insertAt = row + 1;
        if (to < segment.last)
            inserted.append(Segment{to, segment.last, false});
    } else if (to < segment.last) {
        m_rows[row].first = to;
        emit dataChanged(index(row), index(row), {StandInHeightRole});
    } else {
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
    beginInsertRows({}, insertAt, insertAt + int(inserted.size()) - 1);
    for (qsizetype i = 0; i < inserted.size(); ++i)
        m_rows.insert(insertAt + i, inserted.at(i));
    endInsertRows();
    m_built += to - from;
    emit builtChanged();
}

int MarkdownBlockRange::linesOf(const QString& text, qreal width) const
{
    // A width of 300 at 7 per character gives 42 characters, so a line of 100 counts as 3. The
    // lower bounds keep the division valid while the width is still 0 or an inset makes it
    // negative.
    const qreal perLine = std::max<qreal>(1, std::floor(std::max<qreal>(width, 1) / std::max<qreal>(m_characterWidth, 1)));
    int lines = 0;
    for (const QStringView line : QStringView(text).split(u'\n'))
        lines += std::max(1, int(std::ceil(qreal(line.size()) / perLine)));
    return lines;
}

qreal MarkdownBlockRange::continuedInset(const QModelIndex& index) const
{
    // A continued block's view draws into the space above it.
    return index.data(MarkdownBlockModel::ContinuedRole).toBool() ? m_spacing : 0;
}

qreal MarkdownBlockRange::estimatedHeight(int row) const
{
    return estimate(row, Words::Shown);
}

qreal MarkdownBlockRange::estimate(int row, Words words) const
{
    const QModelIndex index = m_blocks->index(row);
    const bool shown = words == Words::Shown;
    const QString text = shown ? index.data(MarkdownBlockModel::PlainTextRole).toString()
                               : withoutLinkTargets(index.data(MarkdownBlockModel::TextRole).toString());
    switch (index.data(MarkdownBlockModel::KindRole).value<MarkdownBlockModel::Kind>()) {
    case MarkdownBlockModel::Kind::Paragraph: return linesOf(text, m_width) * m_lineHeight - continuedInset(index);
    case MarkdownBlockModel::Kind::Heading: return linesOf(text, m_width * 0.8) * m_lineHeight * 1.2 + 2 - continuedInset(index);
    case MarkdownBlockModel::Kind::Quote: return linesOf(text, m_width - 35) * m_lineHeight + 18;
    case MarkdownBlockModel::Kind::UnorderedList:
    case MarkdownBlockModel::Kind::OrderedList: {
        const QStringList items = index.data(shown ? MarkdownBlockModel::PlainItemsRole : MarkdownBlockModel::ItemsRole).toStringList();
        // Gaps lie between items only; the bound keeps an empty list from getting a negative
        // height.
        qreal height = 9 * std::max<qreal>(0, qreal(items.size()) - 1);
        for (const QString& item : items)
            height += linesOf(shown ? item : withoutLinkTargets(item), m_width - 29) * m_lineHeight;
        return height;
    }
    // The same for both kinds of words: at a line height of 20, code with two newlines comes to 36
    // + 20 + 3 * 17 = 107.
    case MarkdownBlockModel::Kind::Code:
        // The header, then one unwrapped line per line of code in a smaller face.
        return 36 + 20 + qreal(index.data(MarkdownBlockModel::TextRole).toString().count(u'\n') + 1) * m_lineHeight * 0.85;
    case MarkdownBlockModel::Kind::Divider: return 2;
    case MarkdownBlockModel::Kind::Table:
        return qreal(index.data(MarkdownBlockModel::RowsRole).toList().size() + 1) * (m_lineHeight * 0.85 + 19);
    }
    return m_lineHeight;
}

qreal MarkdownBlockRange::estimatedTotal() const
{
    ensureEstimates();
    return standInHeight(Segment{0, count(), false});
}

void MarkdownBlockRange::ensureEstimates() const
{
    // The size is the only test, so the cache relies on blocks that no longer change; new measures
    // or a new model clear it explicitly.
    if (m_estimates.size() != count()) {
        m_estimates.resize(count());
        // The stand-ins are estimated from the texts as written, less their link targets: their
        // words would style every block of a long reply at its end.
        for (int row = 0; row < count(); ++row)
            m_estimates[row] = estimate(row, Words::Written);
    }
}

qreal MarkdownBlockRange::standInHeight(const Segment& segment) const
{
    if (segment.first >= segment.last)
        return 0;
    ensureEstimates();
    // Only the spaces inside the run count: three blocks have two.
    qreal height = m_spacing * (segment.last - segment.first - 1);
    for (int row = segment.first; row < segment.last; ++row)
        height += m_estimates.at(row);
    return height;
}

int MarkdownBlockRange::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MarkdownBlockRange::data(const QModelIndex& index, int role) const
{
    // m_blocks turns null by itself if the model is destroyed, while m_rows still holds its rows.
    if (!m_blocks || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Segment& segment = m_rows.at(index.row());
    if (!segment.built) {
        if (role == MarkdownBlockModel::KindRole)
            return int(StandIn);
        if (role == StandInHeightRole)
            return standInHeight(segment);
        return {};
    }
    if (role == StandInHeightRole)
        return 0;
    return m_blocks->data(m_blocks->index(segment.first), role);
}

QHash<int, QByteArray> MarkdownBlockRange::roleNames() const
{
    // Before a model is set, an empty one supplies the same role names.
    QHash<int, QByteArray> names = m_blocks ? m_blocks->roleNames() : MarkdownBlockModel(QString()).roleNames();
    names.insert(StandInHeightRole, "standInHeight");
    return names;
}
