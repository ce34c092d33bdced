#pragma once

#include "chat/StableDisplayValue.h"
#include "ui/models/KeyedListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

struct RouteBulletRow {
    StableDisplayValue<QString> bullet;

    StableDisplayValue<QString>::ID key() const { return bullet.id; }
    friend bool operator==(const RouteBulletRow& a, const RouteBulletRow& b)
    {
        return a.bullet.id == b.bullet.id && a.bullet.index == b.bullet.index;
    }
};

// The reasons of a route explanation, each keyed by its text and how many equal texts came
// before it, so two equal reasons stay two rows.
class RouteBulletsModel : public KeyedListModel<RouteBulletRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The bullets come from RouteExplanationModel.")
public:
    enum Role { TextRole = Qt::UserRole + 1 };

    using KeyedListModel::KeyedListModel;

    void setBullets(const QStringList& bullets);
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{TextRole, "text"}}; }
};
