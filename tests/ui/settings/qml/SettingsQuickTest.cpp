// The settings module's Qt Quick tests: the theme without a manager on a light desktop, and the
// learning stores over in-memory preferences.
#include "platform/FakeSystemAppearance.h"
#include "platform/PreferenceStore.h"
#include "routing/ReliabilityStore.h"
#include "routing/RoutingObservationStore.h"
#include "routing/RoutingPreferenceStore.h"
#include "ui/kit/QuorTheme.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_SettingsPlugin)

class SettingsQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        PreferenceStore::install(&m_preferences);
        m_appearance = std::make_unique<FakeSystemAppearance>(&m_preferences);
        m_appearance->setColorScheme(SystemAppearance::ColorScheme::light);
        m_theme = std::make_unique<QuorTheme>(nullptr, m_appearance.get());
        QuorTheme::install(m_theme.get());
        m_observation = std::make_unique<RoutingObservationStore>();
        RoutingObservationStore::install(m_observation.get());
        m_routingPreferences = std::make_unique<RoutingPreferenceStore>();
        RoutingPreferenceStore::install(m_routingPreferences.get());
        m_reliability = std::make_unique<ReliabilityStore>();
        ReliabilityStore::install(m_reliability.get());
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR)); }
    void cleanupTestCase()
    {
        ReliabilityStore::install(nullptr);
        RoutingPreferenceStore::install(nullptr);
        RoutingObservationStore::install(nullptr);
        QuorTheme::install(nullptr);
        PreferenceStore::install(nullptr);
    }

private:
    PreferenceStore m_preferences;
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    std::unique_ptr<QuorTheme> m_theme;
    std::unique_ptr<RoutingObservationStore> m_observation;
    std::unique_ptr<RoutingPreferenceStore> m_routingPreferences;
    std::unique_ptr<ReliabilityStore> m_reliability;
};

QUICK_TEST_MAIN_WITH_SETUP(settings, SettingsQuickTestSetup)

#include "SettingsQuickTest.moc"
