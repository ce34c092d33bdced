/*
 * Maps each role to one field of a tool switch row held by the keyed list base, and names the
 * roles for QML.
 */
#include "ui/settings/ToolSwitchesModel.h"

QVariant ToolSwitchesModel::data(const QModelIndex& index, int role) const
{
    // itemAt() gets a bare row number, so an invalid index or one below a parent is turned away
    // first.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ToolSwitch& row = itemAt(index.row());
    switch (role) {
    case KeyRole:
        return row.toolKey;
    case TitleRole:
    case Qt::DisplayRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case SystemImageRole:
        return row.systemImage;
    case OnRole:
        return row.on;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToolSwitchesModel::roleNames() const
{
    return {{KeyRole, "toolKey"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {SystemImageRole, "systemImage"},
            {OnRole, "on"}};
}
