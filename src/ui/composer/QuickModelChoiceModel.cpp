/*
 * Serves a flat list of model choices to QML by named roles, replacing the whole list in one model
 * reset when it differs from the current one.
 */
#include "ui/composer/QuickModelChoiceModel.h"

#include "chat/ModelDisplayName.h"

void QuickModelChoiceModel::setChoices(QList<QuickModelChoice> choices)
{
    // The comparison covers order and the selection flag, so a moved check mark alone still causes
    // a reset.
    if (choices == m_choices)
        return;
    const bool countMoved = choices.size() != m_choices.size();
    beginResetModel();
    m_choices = std::move(choices);
    endResetModel();
    // Emitted after the reset, so listeners that read the rows already find the new ones.
    if (countMoved)
        emit countChanged();
}

int QuickModelChoiceModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_choices.size());
}

QVariant QuickModelChoiceModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QuickModelChoice& choice = m_choices.at(index.row());
    switch (role) {
    case ChoiceIDRole: return choice.id();
    case ProviderIDRole: return choice.providerID;
    case ModelIDRole: return choice.modelID;
    case Qt::DisplayRole:
    case FriendlyNameRole: return ModelDisplayName::friendly(choice.modelID);
    case IsSelectedRole: return choice.isSelected;
    default: return {};
    }
}

QHash<int, QByteArray> QuickModelChoiceModel::roleNames() const
{
    return {{ChoiceIDRole, "choiceID"},
            {ProviderIDRole, "providerID"},
            {ModelIDRole, "modelID"},
            {FriendlyNameRole, "friendlyName"},
            {IsSelectedRole, "isSelected"}};
}
