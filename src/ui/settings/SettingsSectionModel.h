#pragma once

#include <QAbstractListModel>
#include <qqmlintegration.h>

// The sidebar's rows: every settings section in order, with its raw value, label and symbol.
// Fixed for the life of the model.
class SettingsSectionModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
public:
    enum Role { RawValueRole = Qt::UserRole + 1, LabelRole, SystemImageRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
