#pragma once

#include "routing/RoutingPreferenceStore.h"
#include "ui/models/KeyedListModel.h"

#include <QtQml/qqmlregistration.h>
#include <optional>

struct LearnedRuleRow {
    RoutingPreferenceStore::LearnedRule rule;

    QString key() const { return rule.id; }
    friend bool operator==(const LearnedRuleRow&, const LearnedRuleRow&) = default;
};

// The learned rules in the store's order, keyed by rule id: a removed or new rule is one row
// removed or inserted, never a reset.
class LearnedRulesModel : public KeyedListModel<LearnedRuleRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rules come from LearnedPreferencesModel.")
public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, DetailRole };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rule shown under this id, if any.
    std::optional<RoutingPreferenceStore::LearnedRule> rule(const QString& id) const;
};
