#include "ui/chat/MarkdownBlockRange.h"

#include "markdown/MarkdownBlockModel.h"

#include <QElapsedTimer>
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
        const qsizetype opening = text.indexOf(u"](", from);
        const qsizetype closing = opening < 0 ? -1 : text.indexOf(u')', opening + 2);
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
    connect(this, &MarkdownBlockRange::measuresChanged, this, [this] {
        m_estimates.clear();
        emit heightsChanged();
    });
    connect(this, &MarkdownBlockRange::rangeChanged, this, &MarkdownBlockRange::heightsChanged);
}

void MarkdownBlockRange::setBlocks(MarkdownBlockModel* blocks)
{
    if (blocks == m_blocks)
        return;
    beginResetModel();
    m_blocks = blocks;
    m_first = 0;
    m_last = 0;
    m_fromEnd = false;
    m_estimates.clear();
    endResetModel();
    emit blocksChanged();
    emit rangeChanged();
}

int MarkdownBlockRange::count() const
{
    return m_blocks ? m_blocks->count() : 0;
}

void MarkdownBlockRange::showAll()
{
    extendTo(0, count());
}

void MarkdownBlockRange::showCovering(qreal height, bool fromEnd)
{
    const int total = count();
    if (total == 0)
        return;
    m_fromEnd = fromEnd;
    qreal covered = 0;
    if (fromEnd) {
        int first = total;
        while (first > 0 && covered < height)
            covered += estimatedHeight(--first) + m_spacing;
        extendTo(std::min(first, m_first == m_last ? total : m_first), total);
    } else {
        int last = 0;
        while (last < total && covered < height)
            covered += estimatedHeight(last++) + m_spacing;
        extendTo(0, std::max(last, m_last));
    }
}

void MarkdownBlockRange::grow(double budgetMs)
{
    QElapsedTimer timer;
    timer.start();
    do {
        const bool up = m_first > 0 && (m_fromEnd || m_last == count());
        if (up)
            extendTo(m_first - 1, m_last);
        else if (m_last < count())
            extendTo(m_first, m_last + 1);
        else
            return;
    } while (double(timer.nsecsElapsed()) / 1e6 < budgetMs);
}

void MarkdownBlockRange::extendTo(int first, int last)
{
    if (m_first == m_last) {
        // Nothing built yet: the run may start anywhere.
        if (first >= last)
            return;
        beginInsertRows({}, 0, last - first - 1);
        m_first = first;
        m_last = last;
        endInsertRows();
        emit rangeChanged();
        return;
    }
    first = std::min(first, m_first);
    last = std::max(last, m_last);
    if (first == m_first && last == m_last)
        return;
    if (first < m_first) {
        beginInsertRows({}, 0, m_first - first - 1);
        m_first = first;
        endInsertRows();
    }
    if (last > m_last) {
        const int rows = m_last - m_first;
        beginInsertRows({}, rows, rows + last - m_last - 1);
        m_last = last;
        endInsertRows();
    }
    emit rangeChanged();
}

int MarkdownBlockRange::linesOf(const QString& text, qreal width) const
{
    const qreal perLine = std::max<qreal>(1, std::floor(std::max<qreal>(width, 1) / std::max<qreal>(m_characterWidth, 1)));
    int lines = 0;
    for (const QStringView line : QStringView(text).split(u'\n'))
        lines += std::max(1, int(std::ceil(qreal(line.size()) / perLine)));
    return lines;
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
    case MarkdownBlockModel::Kind::Paragraph: return linesOf(text, m_width) * m_lineHeight;
    case MarkdownBlockModel::Kind::Heading: return linesOf(text, m_width * 0.8) * m_lineHeight * 1.2 + 2;
    case MarkdownBlockModel::Kind::Quote: return linesOf(text, m_width - 35) * m_lineHeight + 18;
    case MarkdownBlockModel::Kind::UnorderedList:
    case MarkdownBlockModel::Kind::OrderedList: {
        const QStringList items = index.data(shown ? MarkdownBlockModel::PlainItemsRole : MarkdownBlockModel::ItemsRole).toStringList();
        qreal height = 9 * std::max<qreal>(0, qreal(items.size()) - 1);
        for (const QString& item : items)
            height += linesOf(shown ? item : withoutLinkTargets(item), m_width - 29) * m_lineHeight;
        return height;
    }
    case MarkdownBlockModel::Kind::Code:
        // The header, then one unwrapped line per line of code in a smaller face.
        return 36 + 20 + qreal(index.data(MarkdownBlockModel::TextRole).toString().count(u'\n') + 1) * m_lineHeight * 0.85;
    case MarkdownBlockModel::Kind::Divider: return 2;
    case MarkdownBlockModel::Kind::Table:
        return qreal(index.data(MarkdownBlockModel::RowsRole).toList().size() + 1) * (m_lineHeight * 0.85 + 19);
    }
    return m_lineHeight;
}

qreal MarkdownBlockRange::estimatedHeight(int from, int to) const
{
    if (!m_blocks || from >= to)
        return 0;
    if (m_estimates.size() != count()) {
        m_estimates.resize(count());
        // The stand-ins are estimated from the texts as written, less their link targets: their
        // words would style every block of a long reply at its end.
        for (int row = 0; row < count(); ++row)
            m_estimates[row] = estimate(row, Words::Written);
    }
    qreal height = m_spacing * (to - from - 1);
    for (int row = from; row < to; ++row)
        height += m_estimates.at(row);
    return height;
}

qreal MarkdownBlockRange::heightAbove() const
{
    return estimatedHeight(0, m_first == m_last ? 0 : m_first);
}

qreal MarkdownBlockRange::heightBelow() const
{
    return estimatedHeight(m_first == m_last ? 0 : m_last, count());
}

int MarkdownBlockRange::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_last - m_first;
}

QVariant MarkdownBlockRange::data(const QModelIndex& index, int role) const
{
    if (!m_blocks || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_blocks->data(m_blocks->index(m_first + index.row()), role);
}

QHash<int, QByteArray> MarkdownBlockRange::roleNames() const
{
    return m_blocks ? m_blocks->roleNames() : MarkdownBlockModel(QString()).roleNames();
}
