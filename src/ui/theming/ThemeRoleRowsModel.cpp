/*
 * Answers a view's questions about colour rows: key and section come from the row's role, while
 * the editor comes from a fixed array indexed by that role.
 */
#include "ui/theming/ThemeRoleRowsModel.h"

#include "theme/ThemeEditorSection.h"
#include "ui/theming/ThemeColorEditorRowModel.h"

ThemeRoleRowsModel::ThemeRoleRowsModel(Editors editors, QObject* parent)
    : KeyedListModel<ThemeRoleRow>(parent), m_editors(editors)
{
}

QVariant ThemeRoleRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ThemeRoleRow& row = itemAt(index.row());
    switch (role) {
    case RoleKeyRole: return rawValue(row.role);
    case SectionTitleRole: return title(section(row.role));
    case StartsSectionRole:
        // Compares with the row above, so roles of one section must be adjacent or its title would
        // start twice.
        return index.row() == 0 || section(itemAt(index.row() - 1).role) != section(row.role);
    case EditorRole: return QVariant::fromValue<QObject*>(m_editors[std::size_t(row.role)]);
    default: return {};
    }
}

QHash<int, QByteArray> ThemeRoleRowsModel::roleNames() const
{
    return {{RoleKeyRole, "roleKey"}, {SectionTitleRole, "sectionTitle"}, {StartsSectionRole, "startsSection"},
            {EditorRole, "editor"}};
}
