#pragma once

#include "ui/composer/QuickModelChoice.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The model entries of one section of the quick model menu. The menu is built afresh at every
// opening, so the list is replaced whole.
class QuickModelChoiceModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the composer's menus")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { ChoiceIDRole = Qt::UserRole + 1, ProviderIDRole, ModelIDRole, FriendlyNameRole, IsSelectedRole };

    explicit QuickModelChoiceModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    const QList<QuickModelChoice>& choices() const { return m_choices; }
    void setChoices(QList<QuickModelChoice> choices);
    int count() const { return int(m_choices.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<QuickModelChoice> m_choices;
};
