/*
 * Exposes each label and value row to QML by role, on top of the keyed list that holds the rows.
 */
#include "ui/settings/LabeledRowsModel.h"

QVariant LabeledRowsModel::data(const QModelIndex& index, int role) const
{
    // An invalid, out-of-range or nested index gets an empty value, so itemAt() sees only existing
    // rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LabeledRow& row = itemAt(index.row());
    switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
        return row.label;
    case ValueRole:
        return row.value;
    case MonospacedRole:
        return row.monospaced;
    default:
        return {};
    }
}

QHash<int, QByteArray> LabeledRowsModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}, {MonospacedRole, "monospaced"}};
}
