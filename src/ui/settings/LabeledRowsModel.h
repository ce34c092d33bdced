#pragma once

#include "ui/models/KeyedListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// One read-only line of a settings page: a label and its value.
struct LabeledRow {
    QString label;
    QString value;
    // A machine-like value (a policy id) set in a monospaced face.
    bool monospaced = false;

    QString key() const { return label; }
    friend bool operator==(const LabeledRow&, const LabeledRow&) = default;
};

// Label and value rows keyed by their label, so a row that comes or goes (or changes its value)
// is one precise change in the view. Labels are unique within a list.
class LabeledRowsModel : public KeyedListModel<LabeledRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from a page's model.")
public:
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole, MonospacedRole };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
