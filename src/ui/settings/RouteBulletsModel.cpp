/*
 * Turns a list of texts into keyed rows, handed to sync as a whole, and serves each row's text
 * under both its own role and the display role.
 */
#include "ui/settings/RouteBulletsModel.h"

void RouteBulletsModel::setBullets(const QStringList& bullets)
{
    QList<RouteBulletRow> rows;
    for (const auto& bullet : stableDisplayValues(QList<QString>(bullets)))
        rows.append({bullet});
    sync(rows);
}

QVariant RouteBulletsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == TextRole || role == Qt::DisplayRole)
        return itemAt(index.row()).bullet.value;
    return {};
}
