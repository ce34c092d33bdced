/*
 * Mirrors the titles of the store's saved conversations, copied at construction and again on each
 * savedConversationsChanged.
 */
#include "ui/shell/ConversationTitlesModel.h"

#include "engine/ConversationStore.h"

ConversationTitlesModel::ConversationTitlesModel(QObject* parent)
    : ConversationTitlesModel(ConversationStore::shared(), parent)
{
}

ConversationTitlesModel::ConversationTitlesModel(ConversationStore* store, QObject* parent)
    : QAbstractListModel(parent), m_store(store)
{
    // A null store is allowed: nothing is connected and the list stays empty.
    if (m_store)
        connect(m_store, &ConversationStore::savedConversationsChanged, this, &ConversationTitlesModel::refresh);
    refresh();
}

void ConversationTitlesModel::refresh()
{
    QStringList titles;
    if (m_store) {
        for (const SavedConversation& record : m_store->savedConversations())
            titles.append(record.title);
    }
    // A store change that leaves the titles and their order alone causes no reset, which would
    // make views drop their delegates and selection.
    if (titles == m_titles)
        return;
    beginResetModel();
    m_titles = std::move(titles);
    endResetModel();
}

int ConversationTitlesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_titles.size()); }

QVariant ConversationTitlesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != TitleRole)
        return {};
    // The copy is read, not the store, so rows match the last reset.
    return m_titles.at(index.row());
}

QHash<int, QByteArray> ConversationTitlesModel::roleNames() const { return {{TitleRole, "title"}}; }
