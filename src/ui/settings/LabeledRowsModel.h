#pragma once

#include "ui/models/KeyedListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// One read-only line of a settings page: a label and its value.
struct LabeledRow {
    QString label;
    QString value;
    // How the value is set, for the rows that differ: "monospaced" (a policy id), "caption"
    // (a longer note), "amount" (a cost estimate, over its "not exact" note), "pending" (a
    // value still to come). Empty: the page's usual style.
    QString style = QString();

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
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole, StyleRole };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
