#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <qqmlintegration.h>

class ConversationStore;

// The titles of the saved conversations in the store's order, for the sidebar's place-holder
// list. It follows the store's published list.
class ConversationTitlesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
public:
    enum Role { TitleRole = Qt::UserRole + 1 };

    explicit ConversationTitlesModel(QObject* parent = nullptr); // the shared store
    explicit ConversationTitlesModel(ConversationStore* store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void refresh();

    QPointer<ConversationStore> m_store;
    QStringList m_titles;
};
