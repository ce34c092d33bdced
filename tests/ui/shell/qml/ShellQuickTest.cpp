// The shell's Qt Quick tests: the theme over a desktop of the tests' own, a conversation store
// in a temporary folder, recording haptics, a clock that moves only when a test moves it, and the
// app lock over a scripted authenticator, all reached through the `ShellTest` singleton; the
// history sidebar's `HistoryTest` singleton with a store and an engine of its own.
#include "LoopbackOnly.h"
#include "HistoryTest.h"

#include "engine/AppLock.h"
#include "engine/ConversationStore.h"
#include "platform/Clock.h"
#include "platform/FakeDeviceAuthenticator.h"
#include "platform/FakeSyncFolder.h"
#include "platform/FakeSystemAppearance.h"
#include "platform/Haptics.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneStateStore.h"
#include "ui/shell/AccessibleSeal.h"
#include "ui/kit/QuorTheme.h"

#include <QAccessible>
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
    ShellTest(RecordingHaptics* haptics, FakeSystemAppearance* appearance, ManualClock* clock,
              PreferenceStore* preferences, FakeDeviceAuthenticator* authenticator)
        : m_haptics(haptics), m_appearance(appearance), m_clock(clock), m_preferences(preferences),
          m_authenticator(authenticator)
    {
    }
    Q_INVOKABLE int genericHaptics() const { return int(m_haptics->count(Haptics::Pattern::Generic)); }
    Q_INVOKABLE void setReduceMotion(bool on) { m_appearance->setReduceMotion(on); }
    // Our own "accessibility.reduceMotion" preference, which turns the flag on without the desktop.
    Q_INVOKABLE void setStoredReduceMotion(bool on) { m_preferences->setValue(SystemAppearance::ReduceMotionKey, on); }
    Q_INVOKABLE void setDark(bool dark)
    {
        m_appearance->setColorScheme(dark ? SystemAppearance::ColorScheme::dark : SystemAppearance::ColorScheme::light);
    }
    // While on, time moves only through advanceClock (the other suites keep the system clock).
    Q_INVOKABLE void useManualClock(bool on) { Clock::install(on ? m_clock : nullptr); }
    Q_INVOKABLE void advanceClock(int ms) { m_clock->advanceMs(ms); }

    // The app lock's switch, and the authenticator's answers: "success", "failed",
    // "unavailable" or "error", one per request in turn (the last one repeats).
    Q_INVOKABLE void setLockSwitch(bool on) { m_preferences->setValue(AppLock::defaultsKey, on); }
    Q_INVOKABLE void scriptAnswers(const QStringList& outcomes)
    {
        using Outcome = DeviceAuthResult::Outcome;
        QList<DeviceAuthResult> results;
        for (const QString& outcome : outcomes) {
            if (outcome == QLatin1String("success"))
                results.append({Outcome::Success, {}});
            else if (outcome == QLatin1String("failed"))
                results.append({Outcome::Failed, {}});
            else if (outcome == QLatin1String("unavailable"))
                results.append({Outcome::Unavailable, QStringLiteral("Module is unknown")});
            else
                results.append({Outcome::Error, QStringLiteral("Conversation error")});
        }
        m_authenticator->script(results);
    }
    // What the system says with each request: "info:<text>" or "error:<text>", in order.
    Q_INVOKABLE void scriptMessages(const QStringList& messages)
    {
        QList<DeviceAuthMessage> list;
        for (const QString& message : messages) {
            const bool error = message.startsWith(QLatin1String("error:"));
            list.append({error ? DeviceAuthMessage::Kind::Error : DeviceAuthMessage::Kind::Info,
                         message.section(QLatin1Char(':'), 1)});
        }
        m_authenticator->scriptMessages(list);
    }
    Q_INVOKABLE void holdAnswers(bool holding) { m_authenticator->setHolding(holding); }
    Q_INVOKABLE void releaseAnswers() { m_authenticator->release(); }
    Q_INVOKABLE int authenticationRequests() const { return m_authenticator->requestCount(); }
    Q_INVOKABLE QString lastPassword() const
    {
        return m_authenticator->passwords().isEmpty() ? QString() : m_authenticator->passwords().last();
    }

    // As a screen reader reaches the window: one listening, an item's accessible id (what a
    // program holds on to), and an action done through an id the way the AT-SPI bridge does it
    // ("Press", "Toggle", "Increase", "Decrease"; the last two through the value where the item
    // has no such action). False when nothing answers to the id or the item has no such action.
    Q_INVOKABLE void setScreenReaderListening(bool on) { AccessibleSeal::assumeListening(on); }
    Q_INVOKABLE quint32 accessibleId(QObject* object) const
    {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
        return interface ? QAccessible::uniqueId(interface) : 0;
    }
    Q_INVOKABLE bool accessibleAction(quint32 id, const QString& action) const
    {
        QAccessibleInterface* interface = id ? QAccessible::accessibleInterface(id) : nullptr;
        if (!interface || !interface->isValid())
            return false;
        const QString name = action.toLower();
        if (QAccessibleActionInterface* actions = interface->actionInterface()) {
            for (const QString& offered : actions->actionNames()) {
                if (offered.toLower() == name) {
                    actions->doAction(offered);
                    return true;
                }
            }
        }
        QAccessibleValueInterface* value = interface->valueInterface();
        if (!value || (name != QLatin1String("increase") && name != QLatin1String("decrease")))
            return false;
        const double step = value->minimumStepSize().toDouble() > 0 ? value->minimumStepSize().toDouble() : 1;
        value->setCurrentValue(value->currentValue().toDouble() + (name == QLatin1String("increase") ? step : -step));
        return true;
    }

private:
    RecordingHaptics* m_haptics;
    FakeSystemAppearance* m_appearance;
    ManualClock* m_clock;
    PreferenceStore* m_preferences;
    FakeDeviceAuthenticator* m_authenticator;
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
        m_lock = std::make_unique<AppLock>(&m_preferences, &m_authenticator);
        AppLock::install(m_lock.get());
        m_helper = std::make_unique<ShellTest>(&m_haptics, m_appearance.get(), &m_clock, &m_preferences, &m_authenticator);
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
        AppLock::install(nullptr);
        Clock::install(nullptr);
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
    ManualClock m_clock;
    FakeDeviceAuthenticator m_authenticator;
    std::unique_ptr<AppLock> m_lock;
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    std::unique_ptr<QuorTheme> m_theme;
    std::unique_ptr<ConversationStore> m_store;
    std::unique_ptr<ShellTest> m_helper;
    std::unique_ptr<HistoryTest> m_history;
};

QUICK_TEST_MAIN_WITH_SETUP(shell, ShellQuickTestSetup)

#include "ShellQuickTest.moc"
