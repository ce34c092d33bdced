#pragma once

// What the benches of the whole application window on a desktop share: an X server of their own
// (Xvfb) with a private D-Bus session and a fresh home, a local OpenAI-compatible provider on
// 127.0.0.1 that streams a reply at socket speed or at a model's pace, the child processes that
// each start the window afresh and report figures as "value <key> <number>" lines, input through
// the X server (XTest), and the window thread's longest event delivery.

#include "AppWindowSupport.h"
#include "BenchSupport.h"
#include "QuickBenchEnvironment.h"

#include "engine/AgentEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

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
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace DesktopBench {
inline const QByteArray ModelID = "bench-model";

inline QElapsedTimer clock_;
inline double nowMs() { return double(clock_.nsecsElapsed()) / 1e6; }

inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QList<QByteArray> parts = file.readAll().split(' ');
    return parts.size() >= 3 ? QString::fromLatin1(parts[0] + ' ' + parts[1] + ' ' + parts[2]) : QStringLiteral("?");
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[size_t(double(values.size() - 1) * p + 0.5)];
}

// ---------------------------------------------------------------------------------------------
// The parent: the X server, the bus, the provider, the fresh home, then one process after another.

// A stream the provider can answer with: the content deltas of one reply, each its own event in a
// socket write of its own, either as fast as the reader takes them (`minGapMs` 0) or paced, each
// event `minGapMs`..`maxGapMs` after the one before (from a fixed seed, the same every run). An
// `endless` stream writes its deltas again and again until the reader closes the connection, or
// `EndlessBytes` have gone, or `EndlessSeconds` have passed. A request is answered with the first
// stream whose `marker` its body holds, else the first stream.
struct ReplyStream {
    QByteArray marker;
    QStringList deltas;
    int minGapMs = 0;
    int maxGapMs = 0;
    bool endless = false;
};

// An OpenAI-compatible provider on 127.0.0.1 with plain blocking sockets, a thread per
// connection: a stream request gets one of the provider's streams (no Nagle delay); the model list
// and the title request get small JSON answers. Every answer closes its connection.
class LocalProvider {
public:
    static constexpr qint64 EndlessBytes = 512LL * 1024 * 1024;
    static constexpr int EndlessSeconds = 120;

    explicit LocalProvider(const QStringList& tokens) : LocalProvider(std::vector<ReplyStream>{ReplyStream{{}, tokens}}) {}
    explicit LocalProvider(std::vector<ReplyStream> streams) : m_streams(std::move(streams))
    {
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
    // The bytes of the first stream's events, start to [DONE], and how many events that is.
    qsizetype streamBytes() const
    {
        qsizetype bytes = 0;
        for (const QByteArray& e : events(m_streams.front()))
            bytes += e.size();
        return bytes;
    }
    size_t eventCount() const { return size_t(m_streams.front().deltas.size()) + 2; }
    // The most an endless stream has written into its connection before its reader closed it
    // (or it reached its own bounds), since the last call; 0 when none ran.
    qint64 takeEndlessWritten() { return m_endlessWritten.exchange(0); }

    static QByteArray event(const QJsonObject& delta, const QJsonValue& finishReason = QJsonValue::Null)
    {
        const QJsonObject choice{{"index", 0}, {"delta", delta}, {"finish_reason", finishReason}};
        const QJsonObject body{{"id", "bench"}, {"object", "chat.completion.chunk"}, {"model", QString::fromLatin1(ModelID)},
                               {"choices", QJsonArray{choice}}};
        return "data: " + QJsonDocument(body).toJson(QJsonDocument::Compact) + "\n\n";
    }

private:
    static std::vector<QByteArray> events(const ReplyStream& stream)
    {
        std::vector<QByteArray> all{event(QJsonObject{{"role", "assistant"}, {"content", ""}})};
        for (const QString& delta : stream.deltas)
            all.push_back(event(QJsonObject{{"content", delta}}));
        all.push_back(event(QJsonObject{}, QStringLiteral("stop")) + "data: [DONE]\n\n");
        return all;
    }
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
    void stream(int fd, const ReplyStream& stream)
    {
        const std::vector<QByteArray> all = events(stream);
        const auto start = std::chrono::steady_clock::now();
        auto due = start;
        std::mt19937 random(11);
        m_lastWritten = 0;
        const auto send = [&](const QByteArray& e) {
            if (stream.maxGapMs > 0) {
                due += std::chrono::milliseconds(stream.minGapMs + int(random() % unsigned(stream.maxGapMs - stream.minGapMs + 1)));
                std::this_thread::sleep_until(due);
            }
            if (!writeAll(fd, e.constData(), size_t(e.size())))
                return false;
            m_lastWritten += e.size();
            return !m_stop.load();
        };
        if (!send(all.front()))
            return;
        if (stream.endless) {
            for (size_t i = 1;; i = i + 1 < all.size() - 1 ? i + 1 : 1)
                if (!send(all[i]) || m_lastWritten > EndlessBytes
                    || std::chrono::steady_clock::now() - start > std::chrono::seconds(EndlessSeconds)) {
                    m_endlessWritten = std::max(m_endlessWritten.load(), m_lastWritten.load());
                    return;
                }
        }
        for (size_t i = 1; i < all.size(); ++i)
            if (!send(all[i]))
                return;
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
            // The latest message's marker: the conversation's earlier ones are in the body too.
            const ReplyStream* chosen = &m_streams.front();
            qsizetype chosenAt = -1;
            for (const ReplyStream& s : m_streams) {
                const qsizetype at = s.marker.isEmpty() ? -1 : body.lastIndexOf(s.marker);
                if (at > chosenAt) {
                    chosen = &s;
                    chosenAt = at;
                }
            }
            if (writeAll(fd, head.constData(), size_t(head.size())))
                stream(fd, *chosen);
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

    std::vector<ReplyStream> m_streams;
    std::atomic<qint64> m_lastWritten{0};
    std::atomic<qint64> m_endlessWritten{0};
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections; // touched by the acceptor alone until it has ended
};

// An X server of our own, on a display number picked at random and reported on -displayfd (as
// scripts/e2e.sh starts it); 0 when none started.
inline pid_t startXvfb(QString& display)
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
inline bool runChild(const QStringList& arguments, const QProcessEnvironment& environment, const QString& log, Aggregate* into)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(log, QIODevice::Append);
    // A profiler in front of each measured child, for example
    // QUORSPAN_BENCH_CHILD_WRAPPER="heaptrack -o /tmp/child" or "valgrind --tool=massif".
    const QStringList wrapper = QString::fromLocal8Bit(qgetenv("QUORSPAN_BENCH_CHILD_WRAPPER")).split(u' ', Qt::SkipEmptyParts);
    if (wrapper.isEmpty() || !into)
        process.start(QCoreApplication::applicationFilePath(), arguments);
    else
        process.start(wrapper.first(), wrapper.mid(1) << QCoreApplication::applicationFilePath() << arguments);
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


// The desktop the children run on: an X server, a private D-Bus session (when dbus-daemon
// starts) and a fresh home, and the environment that points a child at them.
struct Desktop {
    QString display;
    pid_t xvfb = 0;
    QTemporaryDir home;
    QProcess bus;
    QProcessEnvironment environment;

    // False when the X server did not start.
    bool start()
    {
        xvfb = startXvfb(display);
        if (!xvfb)
            return false;
        for (const char* folder : {"config", "cache", "data", "state", "runtime"})
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(home.path() + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        QByteArray busAddress;
        for (int i = 0; i < 50 && !busAddress.contains('\n'); ++i) {
            bus.waitForReadyRead(100);
            busAddress += bus.readAllStandardOutput();
        }
        busAddress = busAddress.trimmed();
        if (busAddress.isEmpty())
            std::printf("note: no private D-Bus session (dbus-daemon did not start); the app runs without a session bus\n");
        environment = QProcessEnvironment::systemEnvironment();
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
        return true;
    }
    bool hasBus() const { return environment.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")); }
    ~Desktop()
    {
        bus.terminate();
        bus.waitForFinished(3000);
        if (xvfb) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
    }
};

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
        int round = 0;  // how many times the field had been cleared before it
        double changedAt = -1;
        bool synced = false;
        double shownAt = -1;
    };
    // A letter or a space every `intervalMs` from now, on a thread of its own, until stopTyping;
    // the n-th press leaves the composer `baseLength + n` long. With `clearEvery`, the field is
    // emptied (Ctrl+A, Backspace) after that many presses, as someone writes a follow-up and
    // starts it again, and lengths count anew from the clear.
    void startTyping(int intervalMs, int baseLength, QMutex* mutex, std::vector<Press>* presses, int clearEvery = 0)
    {
        m_typing = true;
        m_typist = std::thread([=, this] {
            const auto start = std::chrono::steady_clock::now();
            int round = 0, inRound = 0;
            for (int n = 0; m_typing; ++n) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(intervalMs) * n);
                if (!m_typing)
                    break;
                if (clearEvery > 0 && inRound == clearEvery) {
                    key(XK_a, XK_Control_L);
                    key(XK_BackSpace);
                    ++round;
                    inRound = 0;
                }
                const KeySym symbol = n % 6 == 5 ? XK_space : KeySym(XK_a + n % 26);
                const KeyCode code = XKeysymToKeycode(m_display, symbol);
                {
                    QMutexLocker lock(mutex);
                    presses->push_back(Press{nowMs(), (round == 0 ? baseLength : 0) + ++inRound, round});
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

// A key press's way to the screen, on the presses typed so far (under their mutex): the composer
// took it once its text reached the press's length, the next frame's sync took that in, and the
// swap after that sync showed it. `round` is how many clears the composer has shown: a press the
// composer took in the same frame as the clear after it is never counted as shown.
inline void notePressesTaken(std::vector<XInput::Press>& presses, int length, double now, int round = 0)
{
    for (XInput::Press& press : presses)
        if (press.changedAt < 0 && press.round == round && length >= press.length)
            press.changedAt = now;
}
inline void notePressesSynced(std::vector<XInput::Press>& presses)
{
    for (XInput::Press& press : presses)
        if (press.changedAt >= 0)
            press.synced = true;
}
inline void notePressesShown(std::vector<XInput::Press>& presses, double now)
{
    for (XInput::Press& press : presses)
        if (press.synced && press.shownAt < 0)
            press.shownAt = now;
}

inline QQuickItem* findItem(QQuickItem* from, const QString& name, bool visibleOnly = true)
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

inline QPoint centreOf(QQuickItem* item)
{
    return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

inline double processCpuMs() { return BenchSupport::cpuMs(CLOCK_PROCESS_CPUTIME_ID); }

// The X server's CPU time so far, in ms (user and system), from /proc; -1 when unknown.
inline double xServerCpuMs()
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
inline void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` (asked every 20 ms) or `ms` have passed.
inline bool waitUntil(const std::function<bool()>& done, int ms)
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


// The application's window in this process as a person who has been through first run meets it,
// its custom endpoint on the local provider at `port` (its model the provider's), Vidod Urara off.
struct ChatWindowProcess {
    QuickBenchEnvironment environment;
    AppWindowSupport::InstalledAppLock lock{firstRunPassed(environment.preferences)};
    std::unique_ptr<RootState> root;
    QQmlApplicationEngine qml;
    QQuickWindow* window = nullptr;

    explicit ChatWindowProcess(int port)
    {
        const QString base = QStringLiteral("http://127.0.0.1:%1/v1").arg(port);
        root = AppStartup::prepare(environment.preferences, [base] {
            auto engine = std::make_unique<AgentEngine>();
            engine->setCustomBaseURL(base);
            engine->setProviderAPIKey(QStringLiteral("sk-bench-key"), QStringLiteral("custom"));
            engine->setActiveProviderID(QStringLiteral("custom"));
            return engine;
        });
        window = AppWindowSupport::loadMainWindow(qml, *root);
    }

private:
    static PreferenceStore& firstRunPassed(PreferenceStore& preferences)
    {
        AppWindowSupport::passFirstRun(preferences);
        preferences.setValue(QStringLiteral("customModel"), QString::fromLatin1(ModelID));
        preferences.setValue(QStringLiteral("smartRoutingEnabled"), false);
        return preferences;
    }
};

// Past the splash to the chat once `firstFrameShown`, then the composer clicked (focused, the
// pointer left on it); the composer field.
inline QQuickItem* reachChat(QQuickWindow* window, XInput& input, const std::function<bool()>& firstFrameShown)
{
    waitUntil(firstFrameShown, 30000);
    waitUntil([&] { return findItem(window->contentItem(), QStringLiteral("quorspanSplash")) != nullptr; }, 5000);
    const double splashUntil = nowMs() + 30000;
    while (!findItem(window->contentItem(), QStringLiteral("historyButton")) && nowMs() < splashUntil) {
        // A click anywhere passes the splash.
        input.click(window->mapToGlobal(QPoint(window->width() / 2, 40)));
        waitFor(500);
    }
    if (!findItem(window->contentItem(), QStringLiteral("historyButton")))
        qFatal("the chat did not show its history button");
    waitFor(1500);
    QQuickItem* field = findItem(window->contentItem(), QStringLiteral("composerField"));
    if (!field)
        qFatal("no composer field in the chat");
    input.click(centreOf(field));
    if (!waitUntil([&] { return window->isActive() && field->hasActiveFocus(); }, 5000))
        std::printf("note: the window is %s and the composer %s\n", window->isActive() ? "active" : "not active",
                    field->hasActiveFocus() ? "focused" : "not focused");
    return field;
}

// The parent when run by hand, a measured child when started with --child; a child reports its
// figures and ends with "done" (which the parent's runChild waits for).
inline int parentOrChild(int argc, char** argv, int (*parent)(int, char**), int (*child)(int, char**))
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--child") == 0)
            return child(argc, argv);
    return parent(argc, argv);
}

} // namespace DesktopBench
