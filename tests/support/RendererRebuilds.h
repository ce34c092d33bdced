#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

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
