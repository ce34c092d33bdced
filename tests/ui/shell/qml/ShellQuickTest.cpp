// The shell's Qt Quick tests: the theme over a desktop of the tests' own, a conversation store
// in a temporary folder, and recording haptics the `ShellTest` singleton reports on; the history
// sidebar's `HistoryTest` singleton with a store and an engine of its own.
#include "LoopbackOnly.h"
#include "HistoryTest.h"

#include "engine/ConversationStore.h"
#include "platform/FakeSyncFolder.h"
#include "platform/FakeSystemAppearance.h"
#include "platform/Haptics.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneStateStore.h"
#include "ui/kit/QuorTheme.h"

#include <QDir>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ShellPlugin)

class ShellTest : public QObject {
    Q_OBJECT
public:
    ShellTest(RecordingHaptics* haptics, FakeSystemAppearance* appearance) : m_haptics(haptics), m_appearance(appearance) {}
    Q_INVOKABLE int genericHaptics() const { return int(m_haptics->count(Haptics::Pattern::Generic)); }
    Q_INVOKABLE void setReduceMotion(bool on) { m_appearance->setReduceMotion(on); }

private:
    RecordingHaptics* m_haptics;
    FakeSystemAppearance* m_appearance;
};

class ShellQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        keepNetworkOnLoopback();
        PreferenceStore::install(&m_preferences);
        SceneStateStore::install(&m_scene);
        m_appearance = std::make_unique<FakeSystemAppearance>(&m_preferences);
        m_appearance->setColorScheme(SystemAppearance::ColorScheme::light);
        m_theme = std::make_unique<QuorTheme>(nullptr, m_appearance.get());
        QuorTheme::install(m_theme.get());
        m_store = std::make_unique<ConversationStore>(QDir(m_folder.path()).filePath(QStringLiteral("chats")),
                                                      &m_preferences, &m_sync);
        ConversationStore::install(m_store.get());
        Haptics::install(&m_haptics);
        m_helper = std::make_unique<ShellTest>(&m_haptics, m_appearance.get());
        m_history = std::make_unique<HistoryTest>(&m_preferences, &m_haptics);
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR));
        qmlRegisterSingletonInstance("Quorspan.ShellTest", 1, 0, "ShellTest", m_helper.get());
        qmlRegisterSingletonInstance("Quorspan.HistoryTest", 1, 0, "HistoryTest", m_history.get());
    }
    void cleanupTestCase()
    {
        QThreadPool::globalInstance()->waitForDone();
        m_history.reset();
        Haptics::install(nullptr);
        ConversationStore::install(nullptr);
        QuorTheme::install(nullptr);
        SceneStateStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }

private:
    QTemporaryDir m_folder;
    PreferenceStore m_preferences;
    SceneStateStore m_scene;
    FakeSyncFolder m_sync;
    RecordingHaptics m_haptics;
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    std::unique_ptr<QuorTheme> m_theme;
    std::unique_ptr<ConversationStore> m_store;
    std::unique_ptr<ShellTest> m_helper;
    std::unique_ptr<HistoryTest> m_history;
};

QUICK_TEST_MAIN_WITH_SETUP(shell, ShellQuickTestSetup)

#include "ShellQuickTest.moc"
