// The composer's Qt Quick tests: the theme without a manager on a fake desktop, a helper that
// changes the application font (the desktop's text size) from a test, and a count of the frames in
// which Qt Quick's renderer rebuilt every batch of the window.
#include "LoopbackOnly.h"
#include "QuickTestTheme.h"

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

// Counts the renderer's whole-window rebuilds from its own build log, which it writes when the
// program runs with QSG_RENDERER_DEBUG=build (only on a GPU scene graph); the rest of that log is
// dropped from the first reset on. `counting` is false without the log.
class RendererRebuilds : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool counting READ counting CONSTANT)
public:
    // Over the test framework's own handler, which gets every other message; that one is in place
    // once a test runs.
    void start()
    {
        if (!counting() || s_self)
            return;
        s_self = this;
        s_previous = qInstallMessageHandler(&RendererRebuilds::handle);
    }
    ~RendererRebuilds() override
    {
        if (s_self == this) {
            qInstallMessageHandler(s_previous);
            s_self = nullptr;
        }
    }
    static bool counting() { return qEnvironmentVariable("QSG_RENDERER_DEBUG").contains(QLatin1String("build")); }
    // Frames that rebuilt the window's render lists, and with them every batch, since the last reset.
    Q_INVOKABLE int whole() const { return m_whole; }
    Q_INVOKABLE void reset()
    {
        start();
        m_whole = 0;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type != QtDebugMsg) {
            s_previous(type, context, message);
            return;
        }
        if (message.startsWith(QLatin1String("Renderer::render()"))
            && (message.contains(QLatin1String("rebuild: full")) || message.contains(QLatin1String("rebuild: renderlists"))))
            ++s_self->m_whole;
    }
    static inline RendererRebuilds* s_self = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    int m_whole = 0;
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
