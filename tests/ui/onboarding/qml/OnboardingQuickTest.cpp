// The onboarding module's Qt Quick tests: the theme without a manager on a light desktop.
#include "platform/FakeSystemAppearance.h"
#include "platform/PreferenceStore.h"
#include "ui/kit/QuorTheme.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

// Runs the onboarding QML tests with a light theme that has no manager behind it. The setup object
// installs a preference store and a theme built on a fake light appearance, gives the QML engine
// its import path, and uninstalls both at the end. The QML plugins are linked statically, so they
// have to be imported by name.
Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_OnboardingPlugin)

class OnboardingQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        PreferenceStore::install(&m_preferences);
        m_appearance = std::make_unique<FakeSystemAppearance>(&m_preferences);
        m_appearance->setColorScheme(SystemAppearance::ColorScheme::light);
        m_theme = std::make_unique<QuorTheme>(nullptr, m_appearance.get());
        QuorTheme::install(m_theme.get());
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR)); }
    void cleanupTestCase()
    {
        QuorTheme::install(nullptr);
        PreferenceStore::install(nullptr);
    }

private:
    // Declared in order of dependence: destruction runs backwards, so the theme goes before the
    // appearance it was given.
    PreferenceStore m_preferences;
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    std::unique_ptr<QuorTheme> m_theme;
};

QUICK_TEST_MAIN_WITH_SETUP(onboarding, OnboardingQuickTestSetup)

#include "OnboardingQuickTest.moc"
