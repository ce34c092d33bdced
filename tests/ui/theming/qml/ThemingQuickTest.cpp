// The theming module's Qt Quick tests: a theme manager on a temporary folder, the theme over it
// on a light desktop, and a scene object that changes the desktop's settings.
#include "ManualDebounceTimer.h"
#include "appearance/ThemeBackgroundStore.h"
#include "appearance/ThemeManager.h"
#include "appearance/ThemeStorageService.h"
#include "platform/FakeSystemAppearance.h"
#include "platform/PreferenceStore.h"
#include "ui/kit/QuorTheme.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

// Runs the theming QML tests against a theme stack built on a temporary folder and a fake desktop.
// Qt Quick Test calls the setup object's slots by name: the stack is built and installed once the
// application exists, then each QML engine gets the import path and the scene singleton. Test
// scripts change the desktop or provoke a manager error through that scene, which holds only a
// borrowed appearance pointer.
Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ThemingPlugin)

class ThemingTestScene : public QObject {
    Q_OBJECT
public:
    explicit ThemingTestScene(FakeSystemAppearance* appearance) : m_appearance(appearance) {}
    Q_INVOKABLE void setIncreaseContrast(bool on) { m_appearance->setIncreaseContrast(on); }
    // A failure of the theme manager's own: a photo that is no picture.
    Q_INVOKABLE void failPhotoImport() { ThemeManager::shared()->importBackgroundImage(QByteArrayLiteral("no picture")); }
    Q_INVOKABLE QString managerError() const { return ThemeManager::shared()->lastError(); }

private:
    FakeSystemAppearance* m_appearance;
};

class ThemingQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        // Order matters here: each object takes raw pointers to ones made before it, and the scene
        // needs the appearance to exist before an engine can register it.
        PreferenceStore::install(&m_preferences);
        m_appearance = std::make_unique<FakeSystemAppearance>(&m_preferences);
        m_appearance->setColorScheme(SystemAppearance::ColorScheme::light);
        m_storage = std::make_unique<ThemeStorageService>(m_dir.path() + QStringLiteral("/Themes"));
        m_backgrounds = std::make_unique<ThemeBackgroundStore>(m_dir.path() + QStringLiteral("/Themes/Backgrounds"));
        // The manager owns its debounce timer but only borrows the storage and background stores.
        m_manager = std::make_unique<ThemeManager>(m_storage.get(), m_backgrounds.get(),
                                                   std::make_unique<ManualDebounceTimer>());
        ThemeManager::install(m_manager.get());
        m_theme = std::make_unique<QuorTheme>(m_manager.get(), m_appearance.get());
        QuorTheme::install(m_theme.get());
        m_scene = std::make_unique<ThemingTestScene>(m_appearance.get());
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR));
        qmlRegisterSingletonInstance("ThemingTest", 1, 0, "ThemingTestScene", m_scene.get());
    }
    void cleanupTestCase()
    {
        // Uninstalls in reverse order of installation, while the objects are still alive as
        // members of this setup.
        QuorTheme::install(nullptr);
        ThemeManager::install(nullptr);
        PreferenceStore::install(nullptr);
    }

private:
    // Members are destroyed in reverse order, so the theme goes before the manager, the manager
    // before its stores, and the temporary folder last.
    QTemporaryDir m_dir;
    PreferenceStore m_preferences;
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    std::unique_ptr<ThemeStorageService> m_storage;
    std::unique_ptr<ThemeBackgroundStore> m_backgrounds;
    std::unique_ptr<ThemeManager> m_manager;
    std::unique_ptr<QuorTheme> m_theme;
    std::unique_ptr<ThemingTestScene> m_scene;
};

QUICK_TEST_MAIN_WITH_SETUP(theming, ThemingQuickTestSetup)

#include "ThemingQuickTest.moc"
