#pragma once

#include "theme/ThemeColor.h"
#include "theme/ThemeRole.h"
#include "ui/models/KeyedListModel.h"

#include <array>

class ThemeColorEditorRowModel;

// One colour row of the theme studio: what the row shows, so a change of the edited palette
// updates exactly the rows whose colour or contrast background changed.
struct ThemeRoleRow {
    ThemeRole role = ThemeRole::chatBackground;
    ThemeColor color;
    ThemeColor against;

    int key() const { return int(role); }
    friend bool operator==(const ThemeRoleRow&, const ThemeRoleRow&) = default;
};

// The studio's nineteen colour rows in role order, each with its section and its editor.
class ThemeRoleRowsModel : public KeyedListModel<ThemeRoleRow> {
    Q_OBJECT
public:
    enum Roles { RoleKeyRole = Qt::UserRole + 1, SectionTitleRole, StartsSectionRole, EditorRole };
    using Editors = std::array<ThemeColorEditorRowModel*, themeRoleCount>;

    explicit ThemeRoleRowsModel(Editors editors, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    Editors m_editors;
};
