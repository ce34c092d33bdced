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
#include "AppWindowSupport.h"
#include "BenchSupport.h"
#include "QuickBenchEnvironment.h"
#include "ReplyText.h"

#include "chat/SavedConversation.h"
#include "engine/AgentEngine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The window's own module; AppStartup brings the screens' modules.
Q_IMPORT_QML_PLUGIN(QuorspanPlugin)

namespace {
constexpr int DefaultTokens = 20000;
constexpr int KeyIntervalMs = 50;
constexpr int RestSeconds = 5;
constexpr int WelcomeQuietSeconds = 10;
constexpr int AfterReplyQuietSeconds = 3;
constexpr int SettledQuietMs = 1000;
constexpr int ReplyTimeoutMs = 120000;
const QByteArray ModelID = "bench-model";

QElapsedTimer clock_;
double nowMs() { return double(clock_.nsecsElapsed()) / 1e6; }

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QList<QByteArray> parts = file.readAll().split(' ');
    return parts.size() >= 3 ? QString::fromLatin1(parts[0] + ' ' + parts[1] + ' ' + parts[2]) : QStringLiteral("?");
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[size_t(double(values.size() - 1) * p + 0.5)];
}

// ---------------------------------------------------------------------------------------------
// The parent: the X server, the bus, the provider, the fresh home, then one process after another.

QByteArray sseEvent(const QJsonObject& delta, const QJsonValue& finishReason = QJsonValue::Null)
{
    const QJsonObject choice{{"index", 0}, {"delta", delta}, {"finish_reason", finishReason}};
    const QJsonObject body{{"id", "bench"}, {"object", "chat.completion.chunk"}, {"model", QString::fromLatin1(ModelID)},
                           {"choices", QJsonArray{choice}}};
    return "data: " + QJsonDocument(body).toJson(QJsonDocument::Compact) + "\n\n";
}

// An OpenAI-compatible provider on 127.0.0.1 with plain blocking sockets, a thread per
// connection: a stream request gets one event per token, each in a write of its own (no Nagle
// delay), as fast as the reader takes them; the model list and the title request get small JSON
// answers. Every answer closes its connection.
class LocalProvider {
public:
    explicit LocalProvider(const QStringList& tokens)
    {
        m_events.push_back(sseEvent(QJsonObject{{"role", "assistant"}, {"content", ""}}));
        for (const QString& token : tokens)
            m_events.push_back(sseEvent(QJsonObject{{"content", token}}));
        m_events.push_back(sseEvent(QJsonObject{}, QStringLiteral("stop")) + "data: [DONE]\n\n");
        for (const QByteArray& e : m_events)
            m_bytes += e.size();
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listen, 16) != 0)
            qFatal("the local provider cannot listen: %s", std::strerror(errno));
        socklen_t length = sizeof address;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }
    ~LocalProvider()
    {
        m_stop = true;
        m_acceptor.join();
        ::close(m_listen);
        for (std::thread& t : m_connections)
            t.join();
    }
    int port() const { return m_port; }
    qsizetype streamBytes() const { return m_bytes; }
    size_t eventCount() const { return m_events.size(); }

private:
    void acceptLoop()
    {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            m_connections.emplace_back([this, fd] { serve(fd); });
        }
    }
    static bool writeAll(int fd, const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }
    void serve(int fd)
    {
        const int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        QByteArray request;
        char buffer[16384];
        qsizetype headerEnd = -1;
        qsizetype contentLength = 0;
        while (true) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, n);
            if (headerEnd < 0 && (headerEnd = request.indexOf("\r\n\r\n")) >= 0) {
                for (const QByteArray& line : request.left(headerEnd).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        contentLength = line.mid(15).trimmed().toLongLong();
            }
            if (headerEnd >= 0 && request.size() >= headerEnd + 4 + contentLength)
                break;
        }
        if (headerEnd < 0) {
            ::close(fd);
            return;
        }
        const QByteArray body = request.mid(headerEnd + 4);
        if (request.startsWith("GET")) {
            const QJsonObject list{{"object", "list"}, {"data", QJsonArray{QJsonObject{{"id", QString::fromLatin1(ModelID)}, {"object", "model"}}}}};
            json(fd, QJsonDocument(list).toJson(QJsonDocument::Compact));
        } else if (!QJsonDocument::fromJson(body).object().value(QStringLiteral("stream")).toBool()) {
            // The conversation's title, asked once the first reply is in.
            const QJsonObject message{{"role", "assistant"}, {"content", "Bench chat"}};
            const QJsonObject answer{{"id", "bench"}, {"object", "chat.completion"}, {"model", QString::fromLatin1(ModelID)},
                                     {"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}, {"finish_reason", "stop"}}}}};
            json(fd, QJsonDocument(answer).toJson(QJsonDocument::Compact));
        } else {
            const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n"
                                    "Connection: close\r\n\r\n";
            if (writeAll(fd, head.constData(), size_t(head.size())))
                for (const QByteArray& e : m_events)
                    if (!writeAll(fd, e.constData(), size_t(e.size())))
                        break;
        }
        ::shutdown(fd, SHUT_WR);
        while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(fd);
    }
    static void json(int fd, const QByteArray& body)
    {
        const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        writeAll(fd, answer.constData(), size_t(answer.size()));
    }

    std::vector<QByteArray> m_events;
    qsizetype m_bytes = 0;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections; // touched by the acceptor alone until it has ended
};

// An X server of our own, on a display number picked at random and reported on -displayfd (as
// scripts/e2e.sh starts it); 0 when none started.
pid_t startXvfb(QString& display)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return 0;
        const QByteArray number = QByteArray::number(1000 + std::rand() % 20000);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(pipeFds[1], 3); // dup2 clears close-on-exec on the copy
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const QByteArray colon = ':' + number;
            execlp("Xvfb", "Xvfb", colon.constData(), "-displayfd", "3", "-screen", "0", "1440x900x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(pipeFds[1]);
        QByteArray got;
        char c;
        pollfd p{pipeFds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            got += c;
        ::close(pipeFds[0]);
        if (!got.isEmpty()) {
            display = QStringLiteral(":") + QString::fromLatin1(got);
            return pid;
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    return 0;
}

struct Aggregate {
    std::map<QString, std::vector<double>> values;  // one figure per process or reply
    std::map<QString, std::vector<double>> samples; // pooled samples (key latencies)
    QStringList order;
    void note(const QString& key)
    {
        if (!order.contains(key))
            order << key;
    }
};

// Reads a child's lines: "value <key> <number>" and "samples <key> <numbers...>" are kept;
// everything is echoed.
bool runChild(const QStringList& arguments, const QProcessEnvironment& environment, const QString& log, Aggregate* into)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(log, QIODevice::Append);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    QByteArray pending;
    bool reported = false;
    const auto take = [&](bool all) {
        pending += process.readAllStandardOutput();
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0 || (all && !pending.isEmpty())) {
            const QByteArray line = newline >= 0 ? pending.left(newline) : pending;
            pending = newline >= 0 ? pending.mid(newline + 1) : QByteArray();
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() >= 3 && parts[0] == "value") {
                if (into) {
                    into->values[QString::fromLatin1(parts[1])].push_back(parts[2].toDouble());
                    into->note(QString::fromLatin1(parts[1]));
                }
            } else if (parts.size() >= 2 && parts[0] == "samples") {
                if (into)
                    for (qsizetype i = 2; i < parts.size(); ++i)
                        into->samples[QString::fromLatin1(parts[1])].push_back(parts[i].toDouble());
            } else {
                if (line == "done")
                    reported = true;
                std::printf("    %s\n", line.constData());
                std::fflush(stdout);
            }
        }
    };
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 15 * 60 * 1000) {
        process.waitForReadyRead(200);
        take(false);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    take(true);
    if (!reported)
        std::printf("    (the process ended without its figures: exit %d; its log is %s)\n", process.exitCode(), qPrintable(log));
    return reported;
}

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

    QString display;
    const pid_t xvfb = startXvfb(display);
    if (!xvfb) {
        std::fprintf(stderr, "DesktopWindowBench: Xvfb did not start\n");
        return 1;
    }
    QTemporaryDir home;
    for (const char* folder : {"config", "cache", "data", "state", "runtime"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QByteArray busAddress;
    for (int i = 0; i < 50 && !busAddress.contains('\n'); ++i) {
        bus.waitForReadyRead(100);
        busAddress += bus.readAllStandardOutput();
    }
    busAddress = busAddress.trimmed();
    if (busAddress.isEmpty())
        std::printf("note: no private D-Bus session (dbus-daemon did not start); the app runs without a session bus\n");

    const QStringList tokens = ReplyText::tokens(ReplyText::atLeast(qsizetype(tokenCount) * 7), tokenCount);
    LocalProvider provider(tokens);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.path() + QStringLiteral("/state"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!busAddress.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(busAddress));
    environment.insert(QStringLiteral("QUORSPAN_BENCH_XVFB_PID"), QString::number(xvfb));
    const QString log = keptLog.isEmpty() ? home.path() + QStringLiteral("/children.log") : keptLog;

    std::printf("the whole window on xcb with OpenGL under Xvfb %s (1440x900), a fresh home, %s; a %d-token reply "
                "(%lld bytes) as %zu events, one socket write each, from 127.0.0.1:%d\n",
                qPrintable(display), busAddress.isEmpty() ? "no session bus" : "a private D-Bus session", tokenCount,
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

    bus.terminate();
    bus.waitForFinished(3000);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The child: the application's window in this process, measured from inside.

// The longest single event delivery on the window's thread while a span is being measured.
class MeasuredApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        // Other threads' events pass untouched: the depth is the window thread's alone.
        if (QThread::currentThread() != thread())
            return QGuiApplication::notify(receiver, event);
        if (m_depth > 0) {
            ++m_depth;
            const bool handled = QGuiApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        ++m_depth;
        const qint64 start = clock_.nsecsElapsed();
        const int type = int(event->type());
        // Named before it is delivered: a deferred delete ends the receiver.
        const char* name = m_explaining && receiver ? receiver->metaObject()->className() : "?";
        const bool handled = QGuiApplication::notify(receiver, event);
        const double spent = double(clock_.nsecsElapsed() - start) / 1e6;
        --m_depth;
        if (m_measuring && spent > m_longest) {
            m_longest = spent;
            m_longestType = type;
        }
        if (m_measuring && m_explaining && spent >= 4)
            m_deliveries.push_back({double(start) / 1e6, spent, type, name});
        return handled;
    }
    // A delivery of 4 ms or more while measuring, kept with --explain.
    struct Delivery {
        double at;
        double spent;
        int type;
        const char* receiver;
    };
    void explain(bool on) { m_explaining = on; }
    std::vector<Delivery> takeDeliveries() { return std::exchange(m_deliveries, {}); }
    void startMeasuring()
    {
        m_longest = 0;
        m_longestType = 0;
        m_measuring = true;
    }
    // The longest delivery since startMeasuring, and its event type.
    std::pair<double, int> stopMeasuring()
    {
        m_measuring = false;
        return {m_longest, m_longestType};
    }

private:
    int m_depth = 0;
    bool m_measuring = false;
    bool m_explaining = false;
    double m_longest = 0;
    int m_longestType = 0;
    std::vector<Delivery> m_deliveries;
};

// Input through the X server, as a person's keyboard and mouse give it.
class XInput {
public:
    XInput()
    {
        XInitThreads();
        m_display = XOpenDisplay(nullptr);
        int event, error, major, minor;
        if (!m_display || !XTestQueryExtension(m_display, &event, &error, &major, &minor))
            qFatal("no X display with the XTEST extension");
    }
    ~XInput()
    {
        stopTyping();
        XCloseDisplay(m_display);
    }
    void moveTo(QPoint global)
    {
        XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), 0);
        XFlush(m_display);
    }
    void click(QPoint global)
    {
        moveTo(global);
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XFlush(m_display);
    }
    void key(KeySym symbol, KeySym modifier = NoSymbol)
    {
        const KeyCode mod = modifier == NoSymbol ? 0 : XKeysymToKeycode(m_display, modifier);
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        if (mod)
            XTestFakeKeyEvent(m_display, mod, True, 0);
        XTestFakeKeyEvent(m_display, code, True, 0);
        XTestFakeKeyEvent(m_display, code, False, 0);
        if (mod)
            XTestFakeKeyEvent(m_display, mod, False, 0);
        XFlush(m_display);
    }
    struct Press {
        double at = 0;
        int length = 0; // the composer's text length once it took the key
        double changedAt = -1;
        bool synced = false;
        double shownAt = -1;
    };
    // A letter or a space every `intervalMs` from now, on a thread of its own, until stopTyping;
    // the n-th press leaves the composer `baseLength + n` long.
    void startTyping(int intervalMs, int baseLength, QMutex* mutex, std::vector<Press>* presses)
    {
        m_typing = true;
        m_typist = std::thread([=, this] {
            const auto start = std::chrono::steady_clock::now();
            for (int n = 0; m_typing; ++n) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(intervalMs) * n);
                if (!m_typing)
                    break;
                const KeySym symbol = n % 6 == 5 ? XK_space : KeySym(XK_a + n % 26);
                const KeyCode code = XKeysymToKeycode(m_display, symbol);
                {
                    QMutexLocker lock(mutex);
                    presses->push_back(Press{nowMs(), baseLength + n + 1});
                }
                XTestFakeKeyEvent(m_display, code, True, 0);
                XTestFakeKeyEvent(m_display, code, False, 0);
                XFlush(m_display);
            }
        });
    }
    void stopTyping()
    {
        m_typing = false;
        if (m_typist.joinable())
            m_typist.join();
    }

private:
    Display* m_display = nullptr;
    std::atomic<bool> m_typing{false};
    std::thread m_typist;
};

QQuickItem* findItem(QQuickItem* from, const QString& name, bool visibleOnly = true)
{
    QList<QQuickItem*> queue{from};
    while (!queue.isEmpty()) {
        QQuickItem* at = queue.takeFirst();
        if (at->objectName() == name && (!visibleOnly || at->isVisible()))
            return at;
        queue.append(at->childItems());
    }
    return nullptr;
}

QPoint centreOf(QQuickItem* item)
{
    return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

double processCpuMs() { return BenchSupport::cpuMs(CLOCK_PROCESS_CPUTIME_ID); }

// The X server's CPU time so far, in ms (user and system), from /proc; -1 when unknown.
double xServerCpuMs()
{
    static const QByteArray pid = qgetenv("QUORSPAN_BENCH_XVFB_PID");
    if (pid.isEmpty())
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Runs the event loop for `ms` without waking it for anything of ours.
void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` (asked every 20 ms) or `ms` have passed.
bool waitUntil(const std::function<bool()>& done, int ms)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    const double until = nowMs() + ms;
    bool reached = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            reached = true;
            loop.quit();
        } else if (nowMs() > until) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    return reached;
}

// A frame that is to show something: set on the window's thread when it happened, taken by the
// next sync, and shown by the swap after that sync.
struct Shown {
    int state = 0; // 0 idle, 1 happened, 2 synced
    double at = -1;
    void arm()
    {
        state = 1;
        at = -1;
    }
};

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
        waitUntil([&] { return firstFrameShown(); }, 30000);
        waitUntil([&] { return findItem(m_window->contentItem(), QStringLiteral("quorspanSplash")) != nullptr; }, 5000);
        const double splashUntil = nowMs() + 30000;
        while (!findItem(m_window->contentItem(), QStringLiteral("historyButton")) && nowMs() < splashUntil) {
            // A click anywhere passes the splash.
            m_input.click(m_window->mapToGlobal(QPoint(m_window->width() / 2, 40)));
            waitFor(500);
        }
        if (!findItem(m_window->contentItem(), QStringLiteral("historyButton")))
            qFatal("the chat did not show its history button");
        waitFor(1500);
        m_field = findItem(m_window->contentItem(), QStringLiteral("composerField"));
        m_transcript = findItem(m_window->contentItem(), QStringLiteral("transcript"));
        if (!m_field || !m_transcript)
            qFatal("no composer field or transcript in the chat");
        m_input.click(centreOf(m_field));
        if (!waitUntil([&] { return m_window->isActive() && m_field->hasActiveFocus(); }, 5000))
            std::printf("note: the window is %s and the composer %s\n", m_window->isActive() ? "active" : "not active",
                        m_field->hasActiveFocus() ? "focused" : "not focused");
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
            for (XInput::Press& press : m_presses)
                if (press.changedAt < 0 && length >= press.length)
                    press.changedAt = now;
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
        for (XInput::Press& press : m_presses)
            if (press.changedAt >= 0)
                press.synced = true;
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
        for (XInput::Press& press : m_presses)
            if (press.synced && press.shownAt < 0)
                press.shownAt = now;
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
    QuickBenchEnvironment environment;
    AppWindowSupport::passFirstRun(environment.preferences);
    environment.preferences.setValue(QStringLiteral("customModel"), QString::fromLatin1(ModelID));
    environment.preferences.setValue(QStringLiteral("smartRoutingEnabled"), false);
    AppWindowSupport::InstalledAppLock lock(environment.preferences);

    const QString base = QStringLiteral("http://127.0.0.1:%1/v1").arg(port);
    std::unique_ptr<RootState> root = AppStartup::prepare(environment.preferences, [base] {
        auto engine = std::make_unique<AgentEngine>();
        engine->setCustomBaseURL(base);
        engine->setProviderAPIKey(QStringLiteral("sk-bench-key"), QStringLiteral("custom"));
        engine->setActiveProviderID(QStringLiteral("custom"));
        return engine;
    });
    QQmlApplicationEngine qml;
    QQuickWindow* window = AppWindowSupport::loadMainWindow(qml, *root);
    XInput input;
    Child bench(app, window, *root, input);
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

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--child") == 0)
            return child(argc, argv);
    return parent(argc, argv);
}
