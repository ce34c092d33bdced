/*
 * Serves the rows held by KeyedListModel to QML. Apart from the accessible label, joined on
 * request, each role hands out a string already stored in the row; the raw counters have no role.
 * data() and roleNames() go by the same enum, so a new role needs an entry in both, or it has no
 * QML name or reads as empty.
 */
#include "ui/settings/UsageProvidersModel.h"

QVariant UsageProvidersModel::data(const QModelIndex& index, int role) const
{
    // Keeps a row out of range from reaching itemAt(); such an index reads as an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const UsageProviderRow& row = itemAt(index.row());
    switch (role) {
    case ProviderIDRole:
        return row.providerID;
    case NameRole:
    case Qt::DisplayRole:
        return row.name;
    case HostRole:
        return row.host;
    case PromptTextRole:
        return row.promptText;
    case CompletionTextRole:
        return row.completionText;
    case EstimateTextRole:
        return row.estimateText;
    case AccessibleLabelRole:
        // The row is read as one element, its parts in the order they are shown.
        return QStringList{row.name, row.host, row.promptText, row.completionText, row.estimateText}.join(
            QStringLiteral(", "));
    default:
        return {};
    }
}

QHash<int, QByteArray> UsageProvidersModel::roleNames() const
{
    return {{ProviderIDRole, "providerID"},         {NameRole, "name"},
            {HostRole, "host"},                     {PromptTextRole, "promptText"},
            {CompletionTextRole, "completionText"}, {EstimateTextRole, "estimateText"},
            {AccessibleLabelRole, "accessibleLabel"}};
}
