// The composer's Qt Quick tests: the theme without a manager on a fake desktop, a helper that
// changes the application font (the desktop's text size) from a test, and a count of the frames in
// which Qt Quick's renderer rebuilt every batch of the window.
#include "LoopbackOnly.h"
#include "QuickTestTheme.h"
#include "RendererRebuilds.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ComposerPlugin)

class ApplicationFont : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void setPointSize(double size)
    {
        QFont font = QGuiApplication::font();
        font.setPointSizeF(size);
        QGuiApplication::setFont(font);
    }
    Q_INVOKABLE double pointSize() const { return QGuiApplication::font().pointSizeF(); }
};

class ComposerQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        keepNetworkOnLoopback();
        m_theme = std::make_unique<QuickTestTheme>();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR));
        qmlRegisterSingletonInstance("Quorspan.ComposerTest", 1, 0, "ApplicationFont", &m_font);
        qmlRegisterSingletonInstance("Quorspan.ComposerTest", 1, 0, "RendererRebuilds", &m_rebuilds);
    }
    void cleanupTestCase() { m_theme.reset(); }

private:
    std::unique_ptr<QuickTestTheme> m_theme;
    ApplicationFont m_font;
    RendererRebuilds m_rebuilds;
};

QUICK_TEST_MAIN_WITH_SETUP(composer, ComposerQuickTestSetup)

#include "ComposerQuickTest.moc"
