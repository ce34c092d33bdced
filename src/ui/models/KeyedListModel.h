#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

// A list model whose rows are values with a stable key. `sync` turns the current rows into the
// given ones with removals, moves, inserts and dataChanged, never a reset, so a view keeps its
// place (and its delegates) while the rows change under it. Keys must be unique in each list.
//
// `Item` needs `key()` and `operator==`. Subclasses that keep something beside each row (a child
// model per section) follow the rows through the hooks.
template <typename Item>
class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const QList<Item>& items() const { return m_items; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }

    void sync(const QList<Item>& next)
    {
        QSet<decltype(next.first().key())> nextKeys;
        for (const Item& item : next)
            nextKeys.insert(item.key());
        for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
            if (nextKeys.contains(m_items.at(i).key()))
                continue;
            beginRemoveRows({}, int(i), int(i));
            m_items.removeAt(i);
            rowRemoved(int(i));
            endRemoveRows();
        }
        for (qsizetype i = 0; i < next.size(); ++i) {
            const Item& wanted = next.at(i);
            if (i < m_items.size() && m_items.at(i).key() == wanted.key()) {
                update(int(i), wanted);
                continue;
            }
            qsizetype found = -1;
            for (qsizetype j = i + 1; j < m_items.size(); ++j)
                if (m_items.at(j).key() == wanted.key()) {
                    found = j;
                    break;
                }
            if (found >= 0) {
                beginMoveRows({}, int(found), int(found), {}, int(i));
                m_items.move(found, i);
                rowMoved(int(found), int(i));
                endMoveRows();
                update(int(i), wanted);
            } else {
                beginInsertRows({}, int(i), int(i));
                m_items.insert(i, wanted);
                rowInserted(int(i));
                endInsertRows();
            }
        }
    }

protected:
    const Item& itemAt(int row) const { return m_items.at(row); }

    // Called between the begin and end of each change, after `items()` changed.
    virtual void rowInserted(int row) { Q_UNUSED(row); }
    virtual void rowRemoved(int row) { Q_UNUSED(row); }
    virtual void rowMoved(int from, int to) { Q_UNUSED(from); Q_UNUSED(to); }
    // After a row took its new value; `before` is the old one.
    virtual void rowUpdated(int row, const Item& before) { Q_UNUSED(row); Q_UNUSED(before); }
    // Whether a view must redraw the row; by default any difference counts.
    virtual bool shownTheSame(const Item& a, const Item& b) const { return a == b; }

private:
    void update(int row, const Item& wanted)
    {
        if (m_items.at(row) == wanted)
            return;
        const Item before = m_items.at(row);
        m_items[row] = wanted;
        rowUpdated(row, before);
        if (!shownTheSame(before, wanted))
            emit dataChanged(index(row), index(row));
    }

    QList<Item> m_items;
};
