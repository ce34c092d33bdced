/*
 * Serves the learned rules to QML by role and finds a listed rule by its id.
 */
#include "ui/settings/LearnedRulesModel.h"

QVariant LearnedRulesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& rule = itemAt(index.row()).rule;
    switch (role) {
    case IdRole:
        return rule.id;
    case TitleRole:
    case Qt::DisplayRole:
        return rule.title;
    case DetailRole:
        return rule.detail;
    default:
        return {};
    }
}

QHash<int, QByteArray> LearnedRulesModel::roleNames() const
{
    // The id is published as "ruleID" because a plain "id" has a special meaning in QML.
    return {{IdRole, "ruleID"}, {TitleRole, "title"}, {DetailRole, "detail"}};
}

std::optional<RoutingPreferenceStore::LearnedRule> LearnedRulesModel::rule(const QString& id) const
{
    for (const LearnedRuleRow& row : items())
        if (row.rule.id == id)
            return row.rule;
    // The match above is returned as a copy, so it stays valid if removing the rule resyncs these
    // rows.
    return std::nullopt;
}
