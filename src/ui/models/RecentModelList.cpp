/*
 * Serves the recent choices as list rows and keeps them ordered, free of repeats of the placed
 * entry and within a limit. placeFirst() wraps each change in the matching begin and end calls,
 * which attached views need to follow along.
 */
#include "ui/models/RecentModelList.h"

int RecentModelList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

QVariant RecentModelList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RecentModel& entry = m_entries.at(index.row());
    switch (role) {
    case IdRole:
    case Qt::DisplayRole: return entry.id();
    case ProviderIDRole: return entry.providerID;
    case ModelIDRole: return entry.modelID;
    default: return {};
    }
}

QHash<int, QByteArray> RecentModelList::roleNames() const
{
    return {{IdRole, "id"}, {ProviderIDRole, "providerID"}, {ModelIDRole, "modelID"}};
}

void RecentModelList::placeFirst(const RecentModel& entry, int limit)
{
    QList<int> matches;
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row) == entry)
            matches.append(row);
    }
    if (matches.isEmpty()) {
        beginInsertRows({}, 0, 0);
        m_entries.prepend(entry);
        endInsertRows();
    } else {
        // A list written by another tool may repeat a pair; only the first copy survives.
        for (qsizetype k = matches.size() - 1; k >= 1; --k) {
            // Goes from the back so the earlier row numbers in matches stay valid. Placing A in B,
            // A, C, A removes row 3, then moves row 1 to the front: A, B, C.
            beginRemoveRows({}, matches.at(k), matches.at(k));
            m_entries.removeAt(matches.at(k));
            endRemoveRows();
        }
        // A move from row 0 to row 0 is not a valid model move, so it is skipped.
        if (const int row = matches.first(); row != 0) {
            beginMoveRows({}, row, row, {}, 0);
            m_entries.move(row, 0);
            endMoveRows();
        }
    }
    if (m_entries.size() > limit) {
        beginRemoveRows({}, limit, int(m_entries.size()) - 1);
        m_entries.resize(limit);
        endRemoveRows();
    }
}
