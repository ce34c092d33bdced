// The kit's Qt Quick tests: the theme without a manager over a desktop the tests control through
// the `KitTest` singleton (Reduce Motion, colour scheme).
#include "platform/FakeSystemAppearance.h"
#include "platform/PreferenceStore.h"
#include "ui/kit/QuorTheme.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)

class KitTest : public QObject {
    Q_OBJECT
public:
    explicit KitTest(FakeSystemAppearance* appearance) : m_appearance(appearance) {}
    Q_INVOKABLE void setReduceMotion(bool on) { m_appearance->setReduceMotion(on); }
    Q_INVOKABLE void setDark(bool dark)
    {
        m_appearance->setColorScheme(dark ? SystemAppearance::ColorScheme::dark : SystemAppearance::ColorScheme::light);
    }

private:
    FakeSystemAppearance* m_appearance;
};

class KitQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        m_appearance = std::make_unique<FakeSystemAppearance>(&m_preferences);
        m_appearance->setColorScheme(SystemAppearance::ColorScheme::light);
        m_theme = std::make_unique<QuorTheme>(nullptr, m_appearance.get());
        QuorTheme::install(m_theme.get());
        m_helper = std::make_unique<KitTest>(m_appearance.get());
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR));
        qmlRegisterSingletonInstance("Quorspan.KitTest", 1, 0, "KitTest", m_helper.get());
    }
    void cleanupTestCase() { QuorTheme::install(nullptr); }

private:
    PreferenceStore m_preferences;
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    std::unique_ptr<QuorTheme> m_theme;
    std::unique_ptr<KitTest> m_helper;
};

QUICK_TEST_MAIN_WITH_SETUP(kit, KitQuickTestSetup)

#include "KitQuickTest.moc"
