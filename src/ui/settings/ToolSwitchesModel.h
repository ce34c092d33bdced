#pragma once

#include "ui/models/KeyedListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// One built-in tool's switch: what the row says and whether the engine offers the tool.
struct ToolSwitch {
    QString toolKey; // "currentTime", "calculator", "webSearch", "urlReader"
    QString title;
    QString subtitle;
    QString systemImage;
    bool on = false;

    QString key() const { return toolKey; }
    friend bool operator==(const ToolSwitch&, const ToolSwitch&) = default;
};

// The four tool switches in their fixed order, keyed by tool; a flip is one row's change.
class ToolSwitchesModel : public KeyedListModel<ToolSwitch> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from the tools page's model.")
public:
    enum Role { KeyRole = Qt::UserRole + 1, TitleRole, SubtitleRole, SystemImageRole, OnRole };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
