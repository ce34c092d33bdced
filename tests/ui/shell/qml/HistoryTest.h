#pragma once

#include "engine/AgentEngine.h"
#include "engine/ConversationStore.h"
#include "platform/Clock.h"
#include "platform/FakeSyncFolder.h"
#include "platform/Haptics.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>
#include <memory>

// The history sidebar's Qt Quick tests reach, through the `HistoryTest` singleton, a conversation
// store in a fresh folder and an engine over it, with a clock that moves only when told.
class HistoryTest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* engine READ engine CONSTANT)
public:
    // Installs its clock and keyring; the preferences and haptics are the harness's.
    HistoryTest(PreferenceStore* preferences, RecordingHaptics* haptics) : m_preferences(preferences), m_haptics(haptics)
    {
        Clock::install(&m_clock);
        KeychainStore::install(&m_keychain);
        reset();
        m_engine = std::make_unique<AgentEngine>();
    }
    ~HistoryTest() override
    {
        m_engine.reset();
        ConversationStore::install(nullptr);
        m_store.reset();
        KeychainStore::install(nullptr);
        Clock::install(nullptr);
    }

    QObject* engine() const { return m_engine.get(); }

    // An empty store in a fresh folder, installed as the shared one; haptics forgotten.
    Q_INVOKABLE void reset()
    {
        ConversationStore::install(nullptr);
        m_store.reset();
        m_folder = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<ConversationStore>(QDir(m_folder->path()).filePath(QStringLiteral("chats")),
                                                      m_preferences, &m_sync);
        ConversationStore::install(m_store.get());
        m_haptics->clear();
    }
    // Saves a conversation `hoursAgo` old; returns its id.
    Q_INVOKABLE QString add(const QString& title, double hoursAgo, bool pinned = false, bool archived = false)
    {
        SavedConversation c;
        c.title = title;
        c.date = m_clock.now().addSecs(qint64(-hoursAgo * 3600));
        c.isPinned = pinned;
        if (pinned)
            c.pinnedAt = c.date;
        c.isArchived = archived;
        m_store->save(c);
        return c.id.toString(QUuid::WithoutBraces);
    }
    Q_INVOKABLE bool exists(const QString& id) const { return m_store->conversation(QUuid::fromString(id)).has_value(); }
    Q_INVOKABLE QString storedTitle(const QString& id) const
    {
        const auto c = m_store->conversation(QUuid::fromString(id));
        return c ? c->title : QString();
    }
    Q_INVOKABLE bool isPinned(const QString& id) const
    {
        const auto c = m_store->conversation(QUuid::fromString(id));
        return c && c->isPinned;
    }
    Q_INVOKABLE QString openID() const { return m_engine->conversationID().toString(QUuid::WithoutBraces); }
    Q_INVOKABLE int haptics(const QString& pattern) const
    {
        return int(m_haptics->count(pattern == u"alignment" ? Haptics::Pattern::Alignment : Haptics::Pattern::Generic));
    }

private:
    ManualClock m_clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    PreferenceStore* m_preferences;
    RecordingHaptics* m_haptics;
    MemoryKeychainStore m_keychain;
    FakeSyncFolder m_sync;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ConversationStore> m_store;
    std::unique_ptr<AgentEngine> m_engine;
};
