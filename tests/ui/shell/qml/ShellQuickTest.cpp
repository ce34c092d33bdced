// The shell's Qt Quick tests: the theme without a manager, preferences and recording haptics of
// the tests' own, and the history sidebar's `HistoryTest` singleton.
#include "HistoryTest.h"

#include "platform/Haptics.h"
#include "platform/PreferenceStore.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ShellPlugin)

class ShellQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        PreferenceStore::install(&m_preferences);
        Haptics::install(&m_haptics);
        m_history = std::make_unique<HistoryTest>(&m_preferences, &m_haptics);
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR));
        qmlRegisterSingletonInstance("Quorspan.HistoryTest", 1, 0, "HistoryTest", m_history.get());
    }
    void cleanupTestCase()
    {
        m_history.reset();
        Haptics::install(nullptr);
        PreferenceStore::install(nullptr);
    }

private:
    PreferenceStore m_preferences;
    RecordingHaptics m_haptics;
    std::unique_ptr<HistoryTest> m_history;
};

QUICK_TEST_MAIN_WITH_SETUP(shell, ShellQuickTestSetup)

#include "ShellQuickTest.moc"
