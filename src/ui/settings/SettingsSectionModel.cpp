/*
 * Serves the settings sections as a flat, read-only list that stores nothing itself: each count or
 * value is looked up in the section list at the moment a view asks, and the role names let QML
 * reach the values.
 */
#include "ui/settings/SettingsSectionModel.h"

#include "ui/settings/QuorSettingsSection.h"

int SettingsSectionModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(QuorSettingsSections::allCases().size());
}

QVariant SettingsSectionModel::data(const QModelIndex& index, int role) const
{
    const QList<QuorSettingsSection> sections = QuorSettingsSections::allCases();
    if (!index.isValid() || index.row() < 0 || index.row() >= sections.size())
        return {};
    const QuorSettingsSection section = sections.at(index.row());
    switch (role) {
    case RawValueRole:
        return QuorSettingsSections::rawValue(section);
    case Qt::DisplayRole:
    case LabelRole:
        return QuorSettingsSections::label(section);
    case SystemImageRole:
        return QuorSettingsSections::systemImage(section);
    default:
        return {};
    }
}

QHash<int, QByteArray> SettingsSectionModel::roleNames() const
{
    return {{RawValueRole, "rawValue"}, {LabelRole, "label"}, {SystemImageRole, "systemImage"}};
}
