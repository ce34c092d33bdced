#pragma once

#include "engine/ConversationStore.h"

#include <QList>
#include <QObject>
#include <QPointer>

// A page model's hold on the conversation store whose sync state it shows: following another
// store drops the connections to the one before. Main thread only.
class SyncStateFollower {
public:
    ConversationStore* store() const { return m_store; }

    // False (and nothing changes) when `store` is the one already followed; otherwise every
    // change of the new store's folder availability or sync switch calls `slot` while `context`
    // lives.
    template <typename Slot>
    bool follow(ConversationStore* store, QObject* context, Slot slot)
    {
        if (m_store == store)
            return false;
        for (const auto& connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
        m_store = store;
        if (store)
            for (auto change : {&ConversationStore::iCloudAvailableChanged, &ConversationStore::iCloudChatSyncEnabledChanged})
                m_connections.append(QObject::connect(store, change, context, slot));
        return true;
    }

private:
    QPointer<ConversationStore> m_store;
    QList<QMetaObject::Connection> m_connections;
};
