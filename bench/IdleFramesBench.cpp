// Frames the window draws while nobody does anything: the real chat view (transcript, composer,
// empty state) over its engine in a real QQuickWindow, its frames counted as the scene graph
// renders them (QQuickWindow::afterRendering), for 5 s each, left on a finished reply and on the
// empty chat, with the window active and then inactive (another window takes the focus).
//
// Aim: no frames at all, except the decorative motion an active window keeps (the brand mark's
// breathing, stepped ten times a second, and the composer's border sweep, at most 24 paints a
// second and only turns that change a pixel);
// nothing while inactive, and nothing at all under Reduce Motion. Offscreen with Qt Quick's software scene graph unless the environment
// says otherwise (e.g. QT_QPA_PLATFORM=xcb under Xvfb, QT_QUICK_BACKEND unset for OpenGL).
//
// Run: build/bench/IdleFramesBench [--seconds=N]  (IDLE_BENCH_REDUCE_MOTION=1: with Reduce Motion)
#include "chat/ChatMessage.h"
#include "chat/SavedConversation.h"
#include "engine/AgentEngine.h"
#include "BenchSupport.h"
#include "QuickBenchEnvironment.h"
#include "platform/AppPaths.h"
#include "platform/FakeSystemAppearance.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneStateStore.h"
#include "ui/kit/QuorTheme.h"

#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ComposerPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ChatPlugin)

namespace {
const QSize WindowSize(900, 700);
constexpr double DisplayRate = 60;

ChatMessage message(ChatRole role, const QString& text)
{
    ChatMessage m;
    m.role = role;
    m.text = text;
    return m;
}

// Sleeps in the event loop, so that the process's CPU time is the window's alone.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Figures {
    int active = 0;
    int inactive = 0;
    double activeCpu = 0;   // the process's CPU time over the span, % of one core
    double inactiveCpu = 0;
};

double processCpuMs() { return BenchSupport::cpuMs(CLOCK_PROCESS_CPUTIME_ID); }

// The chat view in its own window over `conversation`, left alone: frames drawn while the window
// is active, then while another window is.
Figures idleFrames(const SavedConversation& conversation, int seconds)
{
    AgentEngine engine;
    // A connected provider, so the empty chat shows its welcome (with the breathing mark) rather
    // than the still "connect a provider" panel.
    engine.setProviderAPIKey(QStringLiteral("bench-key"), QStringLiteral("openai"));
    engine.load(conversation);
    QQmlEngine qml;
    qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(WindowSize);
    QQmlComponent component(&qml);
    component.setData(R"(
        import QtQuick
        import Quorspan.Chat
        ChatView {}
    )", QUrl(QStringLiteral("file:///idle-frames-bench.qml")));
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("engine"), QVariant::fromValue<QObject*>(&engine)}})));
    if (!view)
        qFatal("%s", qPrintable(component.errorString()));
    view->setParentItem(window.contentItem());
    view->setSize(WindowSize);
    window.show();
    window.requestActivate();

    // Every frame the render loop renders counts, whether or not the software renderer then finds
    // pixels to flush (it swaps only those).
    int frames = 0;
    QObject::connect(&window, &QQuickWindow::afterRendering, [&] { ++frames; });
    // The entrance animations and the first layout settle first.
    wait(2500);
    if (!window.isActive())
        std::printf("note: the window did not become active\n");
    frames = 0;
    double cpuBefore = processCpuMs();
    wait(seconds * 1000);
    Figures figures;
    figures.active = frames;
    figures.activeCpu = (processCpuMs() - cpuBefore) / (10.0 * seconds);

    QWindow other;
    other.resize(200, 200);
    other.show();
    other.requestActivate();
    wait(500);
    if (window.isActive())
        std::printf("note: the window stayed active\n");
    frames = 0;
    cpuBefore = processCpuMs();
    wait(seconds * 1000);
    figures.inactive = frames;
    figures.inactiveCpu = (processCpuMs() - cpuBefore) / (10.0 * seconds);

    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figures;
}

SavedConversation finishedReply()
{
    SavedConversation conversation;
    conversation.transcript.append(message(ChatRole::User, QStringLiteral("How does the request cache behave under load?")));
    conversation.transcript.append(message(ChatRole::Assistant, QStringLiteral(
        "Under load the cache keeps **recent** answers and drops the oldest first.\n\n"
        "- Entries expire after five minutes.\n- A miss goes to the origin once.\n\n"
        "```\ncache.get(key)\n```\n\nThat is all it does.")));
    return conversation;
}

int secondsArgument(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seconds=", 10) == 0)
            return std::max(1, std::atoi(argv[i] + 10));
    }
    return 5;
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    const int seconds = secondsArgument(argc, argv);
    QuickBenchEnvironment environment;
    if (qEnvironmentVariableIsSet("IDLE_BENCH_REDUCE_MOTION"))
        environment.appearance->setReduceMotion(true);
    const Figures reply = idleFrames(finishedReply(), seconds);
    const Figures empty = idleFrames(SavedConversation{}, seconds);
    const double display = DisplayRate * seconds;
    std::printf("idle frames in %d s: finished reply %d active, %d inactive; empty chat %d active, %d inactive; "
                "inactive %.1f%% of %.0f Hz (aim: 0), active at most %.1f%% (aim: only the composer's border "
                "sweep, at most 24 paints a second, and the breathing's 10 steps; 0 under Reduce Motion)\n",
                seconds, reply.active, reply.inactive, empty.active, empty.inactive,
                100.0 * std::max(reply.inactive, empty.inactive) / display, DisplayRate,
                100.0 * std::max(reply.active, empty.active) / display);
    std::printf("CPU while idle, %% of one core: finished reply %.1f active, %.1f inactive; empty chat %.1f active, "
                "%.1f inactive (aim: the finished reply at most 2 either way; the empty chat at most 15 active, 2 inactive)\n",
                reply.activeCpu, reply.inactiveCpu, empty.activeCpu, empty.inactiveCpu);
    return 0;
}
