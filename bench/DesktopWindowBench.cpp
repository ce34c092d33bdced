// The whole application window as a person on a desktop meets it: the real shell (`AppStartup`,
// the splash, the gate, the workspace with its drawer and the chat) on `xcb` with OpenGL under an
// X server of the bench's own (Xvfb, Mesa's llvmpipe: no GPU, as on virtual machines and remote
// desktops), in a private D-Bus session with fresh home folders, talking to a local provider on
// 127.0.0.1 that writes a 20,000-token reply as one small server-sent event per token, each in its
// own socket write, as fast as the socket takes them. The window is left as a user leaves it: active,
// the composer clicked (so focused, with the pointer resting on it), with the caret blinking (the
// desktop's default) and, in other processes, not blinking (a flash time of 0, an accessibility
// setting). Keys are pressed through the X server (XTest) on a fixed schedule.
//
// Each measured process is a fresh start of this program (`--child`), so its first reply is a
// fresh process's; its later replies are warm ones. Per process, in order:
//   - at rest on the empty chat: frames per second and CPU (the process's, and the X server's
//     beside it) over 5 s, from 10 s after the last input (the click on the composer).
//   - each reply (new empty chat, then a send): request (the engine's send) to the run's end (the
//     engine stops running), beside `curl` reading the same stream in a process of its own, start
//     to exit; the run's end to the visible switch (the first frame drawn after it, showing the
//     reply's Markdown) and to settled (the first frame drawn after the last change: every block
//     view of the reply built, the action bar in, the transcript's height unchanged for a second
//     after). Keys pressed every 50 ms from the request until settled: press (the XTest request
//     leaving this process) to the first frame drawn after the composer's text took it, median and
//     95th percentile. The longest main-thread stall from the request until settled: the longest
//     single event delivery on the window's thread, a wait on the render thread inside it included
//     (frame sync, expose). The longest gap between frames over the same span.
//   - at rest 3 s after the reply (3 s after its last key, which comes with settling): frames per
//     second and CPU over 5 s.
//   - "Open chats": a click on the history button to the drawer at rest, the longest gap between
//     frames (the click counting as the start of the first) and the longest stall.
// Aims: at rest 0 frames/s and at most 2 % of a core; request to the run's end at most 4x curl; run's
// end to settled at most 600 ms; key to frame p95 at most 50 ms; longest stall at most 100 ms;
// longest gap while the drawer slides at most 100 ms. The machine's load average is printed at the
// start and end of the run and by each process.
//
// Run: taskset -c 2-7 build/bench/DesktopWindowBench [--processes=N] [--replies=N] [--tokens=N]
//      [--blink=on|off|both] [--explain] [--log=FILE]
// (--explain: for each key whose frame came 40 ms or more after its press, the deliveries of 4 ms or
// more on the window's thread in between; --log: the children's output is appended to FILE rather
// than to a log in the temporary home, which goes with it;
// two processes for each caret setting and three replies each by default, after one unmeasured
// start that fills the fresh home's caches; Xvfb, dbus-daemon and curl on PATH)
#include "DesktopBench.h"
#include "ReplyText.h"

#include "chat/SavedConversation.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QStyleHints>
#include <QtQml/qqmlextensionplugin.h>

// The window's own module; AppStartup brings the screens' modules.
Q_IMPORT_QML_PLUGIN(QuorspanPlugin)

namespace {
using namespace DesktopBench;

constexpr int DefaultTokens = 20000;
constexpr int KeyIntervalMs = 50;
constexpr int RestSeconds = 5;
constexpr int WelcomeQuietSeconds = 10;
constexpr int AfterReplyQuietSeconds = 3;
constexpr int SettledQuietMs = 1000;
constexpr int ReplyTimeoutMs = 120000;

int parent(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int processes = 2;
    int replies = 3;
    int tokenCount = DefaultTokens;
    QStringList blinks{QStringLiteral("on"), QStringLiteral("off")};
    bool explain = false;
    QString keptLog;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (BenchSupport::numberOption(argv[i], "--processes=", processes) || BenchSupport::numberOption(argv[i], "--replies=", replies)
            || BenchSupport::numberOption(argv[i], "--tokens=", tokenCount))
            continue;
        if (a == "--blink=on" || a == "--blink=off")
            blinks = {QString::fromLatin1(a.mid(8))};
        else if (a == "--explain")
            explain = true;
        else if (a.startsWith("--log="))
            keptLog = QString::fromLocal8Bit(a.mid(6));
    }
    std::srand(unsigned(getpid()) ^ unsigned(time(nullptr)));
    clock_.start();
    std::printf("load average at the start: %s (%d cores this bench may use)\n", qPrintable(loadAverage()), QThread::idealThreadCount());

    Desktop desktop;
    if (!desktop.start()) {
        std::fprintf(stderr, "DesktopWindowBench: Xvfb did not start\n");
        return 1;
    }
    const QStringList tokens = ReplyText::tokens(ReplyText::atLeast(qsizetype(tokenCount) * 7), tokenCount);
    LocalProvider provider(tokens);
    const QProcessEnvironment& environment = desktop.environment;
    const QString log = keptLog.isEmpty() ? desktop.home.path() + QStringLiteral("/children.log") : keptLog;

    std::printf("the whole window on xcb with OpenGL under Xvfb %s (1440x900), a fresh home, %s; a %d-token reply "
                "(%lld bytes) as %zu events, one socket write each, from 127.0.0.1:%d\n",
                qPrintable(desktop.display), !desktop.hasBus() ? "no session bus" : "a private D-Bus session", tokenCount,
                qlonglong(provider.streamBytes()), provider.eventCount(), provider.port());
    QStringList common{QStringLiteral("--port=%1").arg(provider.port()), QStringLiteral("--tokens=%1").arg(tokenCount)};
    if (explain)
        common << QStringLiteral("--explain");
    std::printf("  an unmeasured start first, to fill the fresh home's caches (as a person's second start finds them)\n");
    runChild(QStringList{QStringLiteral("--child")} << common << QStringLiteral("--replies=1") << QStringLiteral("--blink=on")
                                                   << QStringLiteral("--warm-up"),
             environment, log, nullptr);
    std::map<QString, Aggregate> results;
    for (int p = 0; p < processes; ++p) {
        for (const QString& blink : blinks) {
            std::printf("  process %d of %d, caret blinking %s:\n", p + 1, processes, qPrintable(blink));
            std::fflush(stdout);
            runChild(QStringList{QStringLiteral("--child")} << common << QStringLiteral("--replies=%1").arg(replies)
                                                           << QStringLiteral("--blink=%1").arg(blink),
                     environment, log, &results[blink]);
        }
    }

    std::printf("\nsummary (median over processes, range in brackets; key latencies pooled), load average at the end: %s\n",
                qPrintable(loadAverage()));
    for (const QString& blink : blinks) {
        const Aggregate& a = results[blink];
        std::printf("  caret blinking %s:\n", qPrintable(blink));
        for (const QString& key : a.order) {
            const std::vector<double>& v = a.values.at(key);
            std::printf("    %-44s %9.1f  [%.1f .. %.1f]\n", qPrintable(key), median(v), *std::min_element(v.begin(), v.end()),
                        *std::max_element(v.begin(), v.end()));
        }
        for (const auto& [key, v] : a.samples)
            std::printf("    %-44s p50 %.1f ms, p95 %.1f ms, max %.1f ms over %zu presses\n", qPrintable(key),
                        percentile(v, 0.5), percentile(v, 0.95), percentile(v, 1.0), v.size());
    }
    std::printf("aims: rest 0 frames/s and CPU <= 2 %% of a core; request to run's end <= 4x curl; run's end to settled "
                "<= 600 ms; key to frame p95 <= 50 ms; longest stall <= 100 ms; drawer's longest frame gap <= 100 ms\n");

    return 0;
}


// ---------------------------------------------------------------------------------------------
// The child: the application's window in this process, measured from inside.

class Child {
public:
    Child(MeasuredApplication& app, QQuickWindow* window, RootState& root, XInput& input)
        : m_app(app), m_window(window), m_root(root), m_input(input)
    {
        QObject::connect(window, &QQuickWindow::afterAnimating, window, [this] { look(); }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [this] { synced(); }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { presented(); }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::afterRendering, window, [this] { describeRenderer(); }, Qt::DirectConnection);
    }

    bool firstFrameShown()
    {
        QMutexLocker lock(&m_mutex);
        return !m_swaps.empty();
    }

    // Past the splash to the chat, then the composer clicked (focused, the pointer left on it).
    void reachChat()
    {
        m_field = DesktopBench::reachChat(m_window, m_input, [&] { return firstFrameShown(); });
        m_transcript = findItem(m_window->contentItem(), QStringLiteral("transcript"));
        if (!m_transcript)
            qFatal("no transcript in the chat");
        std::printf("window %dx%d %s, render loop %s, %s\n", m_window->width(), m_window->height(),
                    m_window->isActive() ? "active" : "NOT active", m_renderThreaded ? "threaded" : "on the window's thread",
                    qPrintable(m_renderer));
    }

    // Frames per second and CPU over `seconds`, left alone.
    void rest(const QString& what, int seconds)
    {
        const double from = nowMs();
        const double cpu = processCpuMs();
        const double xCpu = xServerCpuMs();
        waitFor(seconds * 1000);
        const double to = nowMs();
        const double cpuPercent = (processCpuMs() - cpu) / (to - from) * 100;
        const double xPercent = xCpu < 0 ? -1 : (xServerCpuMs() - xCpu) / (to - from) * 100;
        int frames = 0;
        {
            QMutexLocker lock(&m_mutex);
            for (double swap : m_swaps)
                frames += swap >= from && swap < to;
        }
        const double fps = frames * 1000.0 / (to - from);
        std::printf("%s: %.1f frames/s, CPU %.1f %% of a core (X server %.1f %%) over %d s\n", qPrintable(what), fps,
                    cpuPercent, xPercent, seconds);
        value(what + QStringLiteral(".fps"), fps);
        value(what + QStringLiteral(".cpu%"), cpuPercent);
        value(what + QStringLiteral(".xserver-cpu%"), xPercent);
    }

    void reply(const QString& kind)
    {
        AgentEngine* engine = m_root.engine();
        engine->load(SavedConversation{});
        // The composer emptied as a person empties it.
        m_input.key(XK_a, XK_Control_L);
        m_input.key(XK_BackSpace);
        waitUntil([&] { return m_field->property("length").toInt() == 0; }, 3000);
        m_input.moveTo(centreOf(m_field));
        waitFor(700);
        const double curl = curlRead();

        {
            QMutexLocker lock(&m_mutex);
            m_presses.clear();
            m_switched = Shown{};
            m_settleShown = Shown{};
        }
        m_message = nullptr;
        m_actionSlot = nullptr;
        m_runEnd = -1;
        m_signature.clear();
        m_lastChange = -1;
        QMetaObject::Connection ended = QObject::connect(engine, &AgentEngine::isRunningChanged, m_window, [&, engine] {
            if (!engine->isRunning() && m_runEnd < 0) {
                m_runEnd = nowMs();
                QMutexLocker lock(&m_mutex);
                m_switched.arm();
            }
        });
        m_input.startTyping(KeyIntervalMs, 0, &m_mutex, &m_presses);
        m_app.startMeasuring();
        const double start = nowMs();
        if (!engine->send(QStringLiteral("Write the long guide.")))
            qFatal("the engine did not send");
        // Until settled: run ended, every block built, the action bar in, and nothing changed for a second.
        const bool settled = waitUntil([&] {
            look();
            return m_runEnd >= 0 && m_lastChange >= 0 && settledNow() && nowMs() - m_lastChange > SettledQuietMs;
        }, ReplyTimeoutMs);
        const auto [stall, stallType] = m_app.stopMeasuring();
        m_input.stopTyping();
        const double lastPress = nowMs();
        QObject::disconnect(ended);
        waitFor(100); // the last presses' frames

        QMutexLocker lock(&m_mutex);
        const double settledAt = m_settleShown.at >= 0 ? m_settleShown.at : m_lastChange;
        double longestGap = 0, previous = start;
        for (double swap : m_swaps) {
            if (swap < start || swap > settledAt)
                continue;
            longestGap = std::max(longestGap, swap - previous);
            previous = swap;
        }
        const std::vector<MeasuredApplication::Delivery> deliveries = m_app.takeDeliveries();
        for (const XInput::Press& press : m_presses) {
            if (press.shownAt < 0 || press.shownAt - press.at < 40 || deliveries.empty())
                continue;
            // A late key: what the window's thread did between the press and its frame.
            std::printf("  late key %.0f ms, pressed %+.0f ms from the run's end, taken %+.0f ms after the press:", press.shownAt - press.at,
                        press.at - m_runEnd, press.changedAt - press.at);
            for (const auto& d : deliveries)
                if (d.at + d.spent > press.at && d.at < press.shownAt)
                    std::printf(" [%+.0f %.0f ms %s/%d]", d.at - press.at, d.spent, d.receiver, d.type);
            std::printf("\n");
        }
        std::vector<double> latencies;
        int unseen = 0;
        for (const XInput::Press& press : m_presses) {
            if (press.shownAt >= 0)
                latencies.push_back(press.shownAt - press.at);
            else if (press.at < settledAt)
                ++unseen;
        }
        const double toEnd = m_runEnd - start;
        std::printf("%s reply: request to run's end %.0f ms beside curl %.0f ms (%.2fx); run's end to visible switch %.0f ms, "
                    "to settled %.0f ms%s; %zu key presses, to frame p50 %.0f ms, p95 %.0f ms, max %.0f ms%s; "
                    "longest stall %.0f ms (event type %d), longest frame gap %.0f ms; load %s\n",
                    qPrintable(kind), toEnd, curl, curl > 0 ? toEnd / curl : -1, m_switched.at - m_runEnd, settledAt - m_runEnd,
                    settled ? "" : " (NOT settled within the time-out)", m_presses.size(), percentile(latencies, 0.5),
                    percentile(latencies, 0.95), percentile(latencies, 1.0),
                    unseen ? qPrintable(QStringLiteral(" (%1 presses never shown)").arg(unseen)) : "", stall, stallType,
                    longestGap, qPrintable(loadAverage()));
        value(kind + QStringLiteral(".request-to-run-end-ms"), toEnd);
        value(kind + QStringLiteral(".curl-ms"), curl);
        if (curl > 0)
            value(kind + QStringLiteral(".ratio-to-curl"), toEnd / curl);
        value(kind + QStringLiteral(".run-end-to-visible-switch-ms"), m_switched.at - m_runEnd);
        value(kind + QStringLiteral(".run-end-to-settled-ms"), settledAt - m_runEnd);
        value(kind + QStringLiteral(".longest-stall-ms"), stall);
        value(kind + QStringLiteral(".longest-frame-gap-ms"), longestGap);
        value(kind + QStringLiteral(".key-to-frame-p95-ms"), percentile(latencies, 0.95));
        QByteArray line = "samples " + kind.toLatin1() + ".key-to-frame-ms";
        for (double l : latencies)
            line += ' ' + QByteArray::number(l, 'f', 2);
        std::printf("%s\n", line.constData());
        lock.unlock();
        // At rest 3 s after the last input.
        waitFor(std::max(0, int(lastPress + AfterReplyQuietSeconds * 1000 - nowMs())));
        rest(kind + QStringLiteral(".rest-after-reply"), RestSeconds);
    }

    void openChats()
    {
        QQuickItem* button = findItem(m_window->contentItem(), QStringLiteral("historyButton"));
        QQuickItem* container = findItem(m_window->contentItem(), QStringLiteral("workspaceContainer"));
        QObject* drawer = container ? container->property("drawer").value<QObject*>() : nullptr;
        if (!button || !drawer) {
            std::printf("note: no history button or drawer\n");
            return;
        }
        m_input.moveTo(centreOf(button));
        waitFor(1000);
        m_app.startMeasuring();
        const double pressed = nowMs();
        m_input.click(centreOf(button));
        const bool rested = waitUntil([&] {
            return drawer->property("progress").toDouble() >= 1 && !drawer->property("isSettling").toBool();
        }, 10000);
        const double restedAt = nowMs();
        const auto [stall, stallType] = m_app.stopMeasuring();
        QMutexLocker lock(&m_mutex);
        double longestGap = 0, last = pressed;
        int frames = 0;
        for (double swap : m_swaps) {
            if (swap < pressed || swap > restedAt)
                continue;
            longestGap = std::max(longestGap, swap - last);
            last = swap;
            ++frames;
        }
        std::printf("\"Open chats\": click to the drawer at rest %.0f ms%s, %d frames, longest frame gap %.0f ms, longest "
                    "stall %.0f ms (event type %d)\n",
                    restedAt - pressed, rested ? "" : " (NOT at rest)", frames, longestGap, stall, stallType);
        value(QStringLiteral("open-chats.longest-frame-gap-ms"), longestGap);
        value(QStringLiteral("open-chats.longest-stall-ms"), stall);
    }

private:
    static void value(const QString& key, double v) { std::printf("value %s %.2f\n", qPrintable(key), v); }

    // The same stream read by `curl` in a process of its own, start to exit; -1 when there is no curl.
    double curlRead()
    {
        static const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
        if (curl.isEmpty())
            return -1;
        QProcess process;
        const double start = nowMs();
        process.start(curl, {QStringLiteral("-sS"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-H"),
                             QStringLiteral("Content-Type: application/json"), QStringLiteral("--data-binary"),
                             QStringLiteral(R"({"model":"bench-model","stream":true,"messages":[{"role":"user","content":"Write the long guide."}]})"),
                             QStringLiteral("http://127.0.0.1:%1/v1/chat/completions").arg(m_port)});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return -1;
        return nowMs() - start;
    }

public:
    int m_port = 0;

private:
    // On the window's thread, each frame before its sync and each poll: keys the composer took,
    // and whether the reply has changed.
    void look()
    {
        if (!m_field)
            return;
        const int length = m_field->property("length").toInt();
        const double now = nowMs();
        {
            QMutexLocker lock(&m_mutex);
            notePressesTaken(m_presses, length, now);
        }
        if (!m_message && m_transcript) {
            // The reply's view, looked for in the transcript's rows alone (a few items while it streams).
            // The streaming one: the last chat's views may still wait for their deletion.
            if (QQuickItem* found = streamingMessage(m_transcript)) {
                m_message = found;
                for (QQuickItem* up = found->parentItem(); up && !m_actionSlot; up = up->parentItem())
                    for (QQuickItem* child : up->childItems())
                        if (child->objectName() == QLatin1String("actionBarSlot"))
                            m_actionSlot = child;
            }
        }
        if (m_runEnd < 0)
            return;
        const QString signature = QStringLiteral("%1 %2 %3")
            .arg(m_transcript->property("contentHeight").toDouble(), 0, 'f', 1)
            .arg(m_message && m_message->property("settled").toBool())
            .arg(m_actionSlot ? m_actionSlot->property("shown").toDouble() : -1, 0, 'f', 3);
        if (signature != m_signature) {
            m_signature = signature;
            m_lastChange = now;
            QMutexLocker lock(&m_mutex);
            m_settleShown.arm();
        }
    }
    static QQuickItem* streamingMessage(QQuickItem* from)
    {
        for (QQuickItem* child : from->childItems()) {
            if (child->objectName() == QLatin1String("markdownMessage") && child->property("streaming").toBool())
                return child;
            if (QQuickItem* found = streamingMessage(child))
                return found;
        }
        return nullptr;
    }
    bool settledNow() const
    {
        // Settled, not complete: blocks far from the viewport are built only when it nears them.
        return m_message && m_message->property("settled").toBool() && !m_message->property("streaming").toBool()
            && (!m_actionSlot || m_actionSlot->property("shown").toDouble() >= 1);
    }
    // On the render thread with the window's thread waiting: what happened before is in this frame.
    void synced()
    {
        QMutexLocker lock(&m_mutex);
        notePressesSynced(m_presses);
        for (Shown* shown : {&m_switched, &m_settleShown})
            if (shown->state == 1)
                shown->state = 2;
    }
    void presented()
    {
        const double now = nowMs();
        QMutexLocker lock(&m_mutex);
        m_renderThreaded = QThread::currentThread() != m_window->thread();
        m_swaps.push_back(now);
        notePressesShown(m_presses, now);
        for (Shown* shown : {&m_switched, &m_settleShown})
            if (shown->state == 2 && shown->at < 0) {
                shown->at = now;
                shown->state = 0;
            }
    }
    void describeRenderer()
    {
        if (m_described.exchange(true))
            return;
        QOpenGLContext* context = QOpenGLContext::currentContext();
        QString text = QStringLiteral("no OpenGL context (not OpenGL)");
        if (context) {
            const auto* renderer = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
            text = QStringLiteral("OpenGL renderer %1").arg(QString::fromLatin1(renderer ? renderer : "?"));
        }
        QMutexLocker lock(&m_mutex);
        m_renderer = text;
    }

    MeasuredApplication& m_app;
    QQuickWindow* m_window;
    RootState& m_root;
    XInput& m_input;
    QPointer<QQuickItem> m_field;
    QPointer<QQuickItem> m_transcript;
    QPointer<QQuickItem> m_message;
    QPointer<QQuickItem> m_actionSlot;
    double m_runEnd = -1;
    QString m_signature;
    double m_lastChange = -1;

    QMutex m_mutex;
    std::vector<double> m_swaps;
    std::vector<XInput::Press> m_presses;
    Shown m_switched;
    Shown m_settleShown;
    bool m_renderThreaded = false;
    std::atomic<bool> m_described{false};
    QString m_renderer;
};

int child(int argc, char** argv)
{
    int port = 0, replies = 3;
    bool blink = true, warmUp = false, explain = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (BenchSupport::numberOption(argv[i], "--port=", port, 0) || BenchSupport::numberOption(argv[i], "--replies=", replies))
            continue;
        if (a == "--blink=off")
            blink = false;
        else if (a == "--warm-up")
            warmUp = true;
        else if (a == "--explain")
            explain = true;
    }
    clock_.start();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    MeasuredApplication app(argc, argv);
    app.explain(explain);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // A flash time of 0 is a steady caret, as a desktop's accessibility setting asks.
    if (!blink)
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    std::printf("load average at this start: %s; caret flash time %d ms\n", qPrintable(loadAverage()),
                QGuiApplication::styleHints()->cursorFlashTime());
    ChatWindowProcess process(port);
    QQuickWindow* window = process.window;
    XInput input;
    Child bench(app, window, *process.root, input);
    bench.m_port = port;
    bench.reachChat();
    if (!warmUp) {
        waitFor(WelcomeQuietSeconds * 1000);
        bench.rest(QStringLiteral("empty-chat.rest"), RestSeconds);
    }
    for (int r = 0; r < replies; ++r)
        bench.reply(r == 0 ? QStringLiteral("fresh-process") : QStringLiteral("warm"));
    if (!warmUp)
        bench.openChats();
    std::printf("done\n");
    std::fflush(stdout);
    window->close();
    return 0;
}
} // namespace

int main(int argc, char** argv) { return DesktopBench::parentOrChild(argc, argv, parent, child); }
