// The shell's Qt Quick tests: the sidebar over a conversation store and an engine of the tests'
// own (fresh folder, in-memory keyring, a clock that moves only when told), reached through the
// `ShellTest` singleton.
#include "engine/AgentEngine.h"
#include "engine/ConversationStore.h"
#include "platform/Clock.h"
#include "platform/FakeSyncFolder.h"
#include "platform/Haptics.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "ui/kit/QuorTheme.h"

#include <QDir>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ShellPlugin)

class ShellTest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* engine READ engine CONSTANT)
public:
    ShellTest()
    {
        Clock::install(&m_clock);
        PreferenceStore::install(&m_preferences);
        KeychainStore::install(&m_keychain);
        Haptics::install(&m_haptics);
        reset();
        m_engine = std::make_unique<AgentEngine>();
    }
    ~ShellTest() override
    {
        m_engine.reset();
        ConversationStore::install(nullptr);
        m_store.reset();
        Haptics::install(nullptr);
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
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
                                                      &m_preferences, &m_sync);
        ConversationStore::install(m_store.get());
        m_haptics.clear();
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
        return int(m_haptics.count(pattern == u"alignment" ? Haptics::Pattern::Alignment : Haptics::Pattern::Generic));
    }

private:
    ManualClock m_clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    PreferenceStore m_preferences;
    MemoryKeychainStore m_keychain;
    FakeSyncFolder m_sync;
    RecordingHaptics m_haptics;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ConversationStore> m_store;
    std::unique_ptr<AgentEngine> m_engine;
};

class ShellQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { m_helper = std::make_unique<ShellTest>(); }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR));
        qmlRegisterSingletonInstance("Quorspan.ShellTest", 1, 0, "ShellTest", m_helper.get());
    }
    void cleanupTestCase() { m_helper.reset(); }

private:
    std::unique_ptr<ShellTest> m_helper;
};

QUICK_TEST_MAIN_WITH_SETUP(shell, ShellQuickTestSetup)

#include "ShellQuickTest.moc"
