// The chat window while a long reply streams in: the real `ChatView` in a real window, the real
// engine reading a 20,000-token reply from a local OpenAI-compatible server (on its own thread, on
// 127.0.0.1), every frame drawn by the window's own render loop. A key is posted to the composer
// every 50 ms while the reply streams.
//
// Measured per run, from the request (the engine's send) on:
//   - request to final frame: to the first frame drawn after the reply has finished, showing its
//     Markdown; beside the same stream read by `curl` in a process of its own (start to exit) and
//     by a bare QNetworkAccessManager (request to its last byte), in the same run. Aim: at most
//     3x curl. The bare read is the floor of the reading itself: warm, 3 MB from this machine's
//     loopback take it a few milliseconds, less than one frame of the window, so its ratio says
//     how much of the time is the window's own. Both sides are warmed first: a process's first
//     few reads of a 3 MB stream take 5-15 times as long as later ones (threads, heap and
//     connection set-up), and a floor taken cold flatters the window several times over.
//     Also printed: the CPU time the window's thread spent over the same span, which a busy
//     machine stretches less than the time on the clock.
//   - the longest gap between two frames (the window frozen). Aim: at most 100 ms.
//   - key to frame: from a key event posted to the composer to the first frame drawn after the
//     composer's text took it (the frame's sync ran after the change). Aim: 95th percentile at
//     most 50 ms.
// Two streams: at full speed (the server writes the whole reply at once), and paced at 2,000
// tokens a second (ten seconds of streaming, so refreshes meet a long reply many times).
// Also printed: when the finished reply settled (every block view it builds without scrolling
// built), where that happens later.
//
// Run: build/bench/WindowStreamBench [--runs=N] [--tokens=N] [--full-speed-only] (the last for a profile)
// (five runs of each stream by default, after the warming ones)
// Under X (DISPLAY set, e.g. xvfb-run) the window uses the platform's own scene graph (OpenGL);
// without a display it runs offscreen with Qt Quick's software scene graph.
#include "BenchSupport.h"
#include "FakeProviderServer.h"
#include "QuickBenchEnvironment.h"
#include "ReplyText.h"

#include "chat/SavedConversation.h"
#include "engine/AgentEngine.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <cstdio>
#include <memory>
#include <pthread.h>
#include <time.h>
#include <vector>

Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ComposerPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ChatPlugin)

namespace {
constexpr int DefaultTokens = 20000;
constexpr int WarmingBareReads = 6;
constexpr int PacedTokensPerSecond = 2000;
constexpr int PacketMs = 20; // the paced server writes every 20 ms
constexpr int KeyIntervalMs = 50;
const QByteArray ModelID = "bench-model";

QElapsedTimer clock_;
double nowMs() { return double(clock_.nsecsElapsed()) / 1e6; }


QByteArray event(const QJsonObject& delta, const QJsonValue& finishReason = QJsonValue::Null)
{
    const QJsonObject choice{{"index", 0}, {"delta", delta}, {"finish_reason", finishReason}};
    const QJsonObject body{{"id", "bench"}, {"object", "chat.completion.chunk"}, {"model", QString::fromLatin1(ModelID)},
                           {"choices", QJsonArray{choice}}};
    return "data: " + QJsonDocument(body).toJson(QJsonDocument::Compact) + "\n\n";
}

// The reply as server-sent events: at full speed in one write, or paced in 20 ms packets.
FakeProviderServer::Reply streamOf(const QStringList& tokens, bool paced)
{
    FakeProviderServer::Reply reply;
    reply.header("Content-Type", "text/event-stream");
    QByteArray packet = event(QJsonObject{{"role", "assistant"}, {"content", ""}});
    const int perPacket = paced ? std::max(1, PacedTokensPerSecond * PacketMs / 1000) : int(tokens.size());
    for (int i = 0; i < tokens.size(); ++i) {
        packet += event(QJsonObject{{"content", tokens.at(i)}});
        if ((i + 1) % perPacket == 0 || i + 1 == tokens.size()) {
            reply.chunks.append({packet, paced ? PacketMs : 0});
            packet.clear();
        }
    }
    reply.chunks.append({event(QJsonObject{}, QStringLiteral("stop")) + "data: [DONE]\n\n", 0});
    return reply;
}

// The local provider on a thread of its own, so its writing never waits on the window's thread.
class ServerThread {
public:
    ServerThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_context, [this] {
            m_server = new FakeProviderServer;
            m_server->setHandler([this](const FakeProviderServer::Request& request) { return answer(request); });
            m_server->start();
        }, Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(&m_context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QUrl baseUrl() const { return m_server->baseUrl(); }
    void setStream(const FakeProviderServer::Reply& reply)
    {
        QMutexLocker lock(&m_mutex);
        m_stream = reply;
    }

private:
    FakeProviderServer::Reply answer(const FakeProviderServer::Request& request)
    {
        if (request.method == "GET") {
            const QJsonObject list{{"object", "list"}, {"data", QJsonArray{QJsonObject{{"id", QString::fromLatin1(ModelID)}, {"object", "model"}}}}};
            return FakeProviderServer::Reply::json(200, QJsonDocument(list).toJson(QJsonDocument::Compact));
        }
        if (!QJsonDocument::fromJson(request.body).object().value(QStringLiteral("stream")).toBool()) {
            // The conversation's title, asked once the first reply is in.
            const QJsonObject message{{"role", "assistant"}, {"content", "Bench chat"}};
            const QJsonObject body{{"id", "bench"}, {"object", "chat.completion"}, {"model", QString::fromLatin1(ModelID)},
                                   {"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}, {"finish_reason", "stop"}}}}};
            return FakeProviderServer::Reply::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
        }
        QMutexLocker lock(&m_mutex);
        return m_stream;
    }

    QThread m_thread;
    QObject m_context;
    FakeProviderServer* m_server = nullptr;
    QMutex m_mutex;
    FakeProviderServer::Reply m_stream;
};

// The same stream read by `curl` in a process of its own, start to exit; -1 when there is no curl.
double curlRead(const QUrl& base)
{
    static const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty())
        return -1;
    QProcess process;
    const double start = nowMs();
    process.start(curl, {QStringLiteral("-sS"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                         QStringLiteral("-H"), QStringLiteral("Content-Type: application/json"),
                         QStringLiteral("-H"), QStringLiteral("Authorization: Bearer sk-bench-key"),
                         QStringLiteral("--data-binary"),
                         QStringLiteral(R"({"model":"bench-model","stream":true,"messages":[{"role":"user","content":"Write the long guide."}]})"),
                         base.toString() + QStringLiteral("/v1/chat/completions")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::printf("note: the curl read failed: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    return nowMs() - start;
}

// Request to the last byte with nothing but a network access manager reading the stream.
double bareReadHere(QNetworkAccessManager& network, const QUrl& base)
{
    QNetworkRequest request(QUrl(base.toString() + QStringLiteral("/v1/chat/completions")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer sk-bench-key");
    const QByteArray body = R"({"model":"bench-model","stream":true,"messages":[{"role":"user","content":"Write the long guide."}]})";
    QEventLoop loop;
    qint64 bytes = 0;
    const double start = nowMs();
    QNetworkReply* reply = network.post(request, body);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, &bytes] { bytes += reply->readAll().size(); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    bytes += reply->readAll().size();
    const double elapsed = nowMs() - start;
    if (reply->error() != QNetworkReply::NoError || bytes == 0)
        std::printf("note: the bare read failed: %s\n", qPrintable(reply->errorString()));
    reply->deleteLater();
    return elapsed;
}

// The same stream read by a bare QNetworkAccessManager on a thread of its own, as a program with
// no window would read it: on the window's thread, frames the window draws meanwhile would be
// charged to the floor.
double bareRead(const QUrl& base)
{
    double elapsed = 0;
    QThread reader;
    QObject* context = new QObject;
    context->moveToThread(&reader);
    reader.start();
    QMetaObject::invokeMethod(context, [&] {
        QNetworkAccessManager network;
        elapsed = bareReadHere(network, base);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }, Qt::BlockingQueuedConnection);
    reader.quit();
    reader.wait();
    delete context;
    return elapsed;
}

struct RunFigures {
    double requestToFinal = 0;   // ms
    double windowThreadCpu = 0;   // CPU time of the window's thread over the same span, ms
    double requestToComplete = 0; // every block view built, ms
    double switchMs = 0;          // the window's thread handling the run's end (views switch to Markdown)
    double switchToFrameMs = 0;   // from then to the frame that shows it
    double longestGap = 0;
    double longestGapEnd = 0; // when the frame that ended it came, ms after the request
    int frames = 0;
    std::vector<double> keyLatencies;
};

// A string-based signal (a QML item's notify signal) to a function.
class Relay : public QObject {
    Q_OBJECT
public:
    std::function<void()> onFire;
public slots:
    void fire() { onFire(); }
};

// Something that happens on the window's thread and the first frame that shows it: the frame
// whose sync ran after it.
struct Shown {
    std::atomic<int> state {0}; // 0 not yet, 1 happened, 2 synced
    double at = -1;             // when that frame was presented
    double cpuAt = -1;          // the window thread's CPU time then
};

// The chat screen in a window of its own, and what its frames record.
class Window {
public:
    explicit Window(AgentEngine& engine) : m_engine(engine)
    {
        pthread_getcpuclockid(pthread_self(), &m_windowThreadClock);
        // Before the views connect: when the run's end reaches the window's thread.
        QObject::connect(&engine, &AgentEngine::isRunningChanged, &m_relay, [this] {
            if (!m_engine.isRunning())
                m_endedAt = nowMs();
        });
        m_qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_qml);
        component.setData(R"(
            import QtQuick
            import Quorspan.Chat
            Window {
                id: window
                required property QtObject engine
                width: 1000
                height: 760
                visible: true
                ChatView { anchors.fill: parent; engine: window.engine }
            }
        )", QUrl(QStringLiteral("file:///window-stream-bench.qml")));
        m_window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties({{QStringLiteral("engine"), QVariant::fromValue<QObject*>(&engine)}})));
        if (!m_window)
            qFatal("%s", qPrintable(component.errorString()));
        // As in the app, whose application engine hands its window's controller to the engine:
        // objects made asynchronously are made between frames.
        m_qml.setIncubationController(m_window->incubationController());
        m_window->requestActivate();
        QObject::connect(m_window.get(), &QQuickWindow::afterSynchronizing, m_window.get(), [this] { synced(); }, Qt::DirectConnection);
        QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, m_window.get(), [this] { presented(); }, Qt::DirectConnection);
        // The composer is built once the window has shown its first frames.
        for (int i = 0; i < 100 && !m_field; ++i) {
            wait(50);
            m_field = m_window->findChild<QQuickItem*>(QStringLiteral("composerField"));
        }
        if (!m_field)
            qFatal("no composer field in the chat view");
        m_relay.onFire = [this] { look(); };
        QObject::connect(m_field, SIGNAL(textChanged()), &m_relay, SLOT(fire()));
    }
    ~Window()
    {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RunFigures stream()
    {
        m_engine.load(SavedConversation{});
        wait(400);
        m_field->forceActiveFocus();
        {
            QMutexLocker lock(&m_mutex);
            m_swaps.clear();
            m_keys.clear();
        }
        m_finished.state = 0;
        m_finished.at = -1;
        m_complete.state = 0;
        m_complete.at = -1;
        m_messages.clear();
        const int typedBefore = int(m_field->property("text").toString().size());
        int posted = 0;

        QTimer keys;
        keys.setInterval(KeyIntervalMs);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            if (m_finished.state.load() != 0)
                return;
            const QChar letter = posted % 6 == 5 ? QChar(u' ') : QChar(char16_t(u'a' + posted % 26));
            {
                QMutexLocker lock(&m_mutex);
                m_keys.push_back(Key{nowMs(), typedBefore + posted + 1});
            }
            ++posted;
            const int code = letter == u' ' ? Qt::Key_Space : Qt::Key_A + (letter.unicode() - u'a');
            QCoreApplication::postEvent(m_window.get(), new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, letter));
            QCoreApplication::postEvent(m_window.get(), new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, letter));
        });

        const double start = nowMs();
        const double startCpu = BenchSupport::cpuMs(m_windowThreadClock);
        QEventLoop loop;
        QObject::connect(&m_engine, &AgentEngine::isRunningChanged, &loop, [&] {
            if (!m_engine.isRunning() && m_finished.state.load() == 0) {
                m_switchedAt = nowMs();
                look();
                m_finished.state = 1;
            }
        });
        keys.start();
        if (!m_engine.send(QStringLiteral("Write the long guide.")))
            qFatal("the engine did not send");
        QTimer done;
        done.setInterval(5);
        QObject::connect(&done, &QTimer::timeout, [&] {
            look();
            if (m_complete.at >= 0 || nowMs() - start > 180000)
                loop.quit();
        });
        done.start();
        loop.exec();
        keys.stop();
        if (m_complete.at < 0)
            std::printf("note: the reply did not finish within 3 minutes\n");

        RunFigures figures;
        QMutexLocker lock(&m_mutex);
        figures.requestToFinal = m_finished.at - start;
        figures.windowThreadCpu = m_finished.cpuAt - startCpu;
        figures.switchMs = m_switchedAt - m_endedAt;
        figures.switchToFrameMs = m_finished.at - m_switchedAt;
        figures.requestToComplete = m_complete.at - start;
        double previous = start;
        for (double swap : m_swaps) {
            if (swap < start || swap > m_complete.at)
                continue;
            if (swap - previous > figures.longestGap) {
                figures.longestGap = swap - previous;
                figures.longestGapEnd = swap - start;
            }
            previous = swap;
            ++figures.frames;
        }
        for (const Key& key : m_keys) {
            if (key.shownAt >= 0)
                figures.keyLatencies.push_back(key.shownAt - key.postedAt);
        }
        return figures;
    }

private:
    struct Key {
        double postedAt = 0;
        int length = 0;          // the composer's text length once it took the key
        double changedAt = -1;
        bool synced = false;
        double shownAt = -1;
    };

    static void wait(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // On the window's thread: keys the composer took, and whether the finished reply is built.
    void look()
    {
        const int length = int(m_field->property("text").toString().size());
        {
            QMutexLocker lock(&m_mutex);
            for (Key& key : m_keys) {
                if (key.changedAt < 0 && length >= key.length)
                    key.changedAt = nowMs();
            }
        }
        if (m_finished.state.load() != 0 && m_complete.state.load() == 0 && replyComplete())
            m_complete.state = 1;
    }
    // Delegates of a list view are no QObject children of the window: the items' own tree.
    static void itemsNamed(QQuickItem* item, const QString& name, QList<QPointer<QQuickItem>>& found)
    {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == name)
                found.append(child);
            itemsNamed(child, name, found);
        }
    }
    // The last reply shows its Markdown and every block view of it is built.
    bool replyComplete()
    {
        if (m_messages.isEmpty())
            itemsNamed(m_window->contentItem(), QStringLiteral("markdownMessage"), m_messages);
        for (const QPointer<QQuickItem>& message : std::as_const(m_messages)) {
            if (!message)
                continue;
            if (message->property("streaming").toBool())
                return false;
            // Blocks far from the viewport wait for it: built is what settles without scrolling.
            const QVariant settled = message->property("settled");
            if (settled.isValid() && !settled.toBool())
                return false;
        }
        return true;
    }
    // On the render thread (or the window's, for a loop without one), with the window's thread
    // waiting: what happened before now is in this frame.
    void synced()
    {
        QMutexLocker lock(&m_mutex);
        for (Key& key : m_keys) {
            if (key.changedAt >= 0)
                key.synced = true;
        }
        for (Shown* shown : {&m_finished, &m_complete}) {
            int happened = 1;
            shown->state.compare_exchange_strong(happened, 2);
        }
    }
    void presented()
    {
        const double now = nowMs();
        QMutexLocker lock(&m_mutex);
        m_swaps.push_back(now);
        for (Key& key : m_keys) {
            if (key.synced && key.shownAt < 0)
                key.shownAt = now;
        }
        for (Shown* shown : {&m_finished, &m_complete}) {
            if (shown->state.load() == 2 && shown->at < 0) {
                shown->at = now;
                shown->cpuAt = BenchSupport::cpuMs(m_windowThreadClock);
            }
        }
    }

    AgentEngine& m_engine;
    clockid_t m_windowThreadClock {};
    QQmlEngine m_qml;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_field = nullptr;
    Relay m_relay;
    QMutex m_mutex;
    std::vector<double> m_swaps;
    std::vector<Key> m_keys;
    Shown m_finished;
    double m_endedAt = 0;
    double m_switchedAt = 0;
    Shown m_complete;
    QList<QPointer<QQuickItem>> m_messages; // the reply views, found once the run ended
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(double(values.size() - 1) * p)];
}
} // namespace

int main(int argc, char** argv)
{
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !display)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    int runs = 5;
    int tokenCount = DefaultTokens;
    bool pacedToo = true;
    for (int i = 1; i < argc; ++i) {
        if (BenchSupport::numberOption(argv[i], "--runs=", runs) || BenchSupport::numberOption(argv[i], "--tokens=", tokenCount))
            continue;
        if (std::strcmp(argv[i], "--full-speed-only") == 0)
            pacedToo = false;
    }
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    clock_.start();
    QuickBenchEnvironment environment;
    environment.preferences.setValue(QStringLiteral("customModel"), QString::fromLatin1(ModelID));
    environment.preferences.setValue(QStringLiteral("smartRoutingEnabled"), false);

    ServerThread server;
    const QStringList tokens = ReplyText::tokens(ReplyText::atLeast(qsizetype(tokenCount) * 7), tokenCount);
    qsizetype characters = 0;
    for (const QString& token : tokens)
        characters += token.size();

    AgentEngine engine;
    engine.setCustomBaseURL(server.baseUrl().toString() + QStringLiteral("/v1"));
    engine.setProviderAPIKey(QStringLiteral("sk-bench-key"), QStringLiteral("custom"));
    engine.setActiveProviderID(QStringLiteral("custom"));
    Window window(engine);

    std::printf("%d-token reply (%lld characters), window 1000x760 on %s, %d runs of each stream\n", tokenCount,
                qlonglong(characters), qPrintable(QGuiApplication::platformName()), runs);
    double worstGap = 0;
    std::vector<double> allKeys;
    double fullRatio = 0;
    double fullCurlRatio = -1;
    for (const bool paced : {false, true}) {
        if (paced && !pacedToo)
            break;
        server.setStream(streamOf(tokens, paced));
        // Unmeasured: the process's first reads and the window's first reply (its first block
        // views, the first save) cost several times what later ones do.
        for (int warm = 0; warm < WarmingBareReads; ++warm)
            bareRead(server.baseUrl());
        curlRead(server.baseUrl());
        window.stream();
        std::vector<double> finals, finalCpus, completes, bares, curls, gaps, switches, switchFrames;
        QStringList gapTexts;
        std::vector<double> keys;
        int frames = 0;
        for (int run = 0; run < runs; ++run) {
            bares.push_back(bareRead(server.baseUrl()));
            if (const double curl = curlRead(server.baseUrl()); curl >= 0)
                curls.push_back(curl);
            const RunFigures figures = window.stream();
            finals.push_back(figures.requestToFinal);
            finalCpus.push_back(figures.windowThreadCpu);
            switches.push_back(figures.switchMs);
            switchFrames.push_back(figures.switchToFrameMs);
            completes.push_back(figures.requestToComplete);
            gaps.push_back(figures.longestGap);
            gapTexts << QStringLiteral("%1 ending %2 ms in, final frame at %3 ms").arg(figures.longestGap, 0, 'f', 0)
                            .arg(figures.longestGapEnd, 0, 'f', 0).arg(figures.requestToFinal, 0, 'f', 0);
            frames += figures.frames;
            keys.insert(keys.end(), figures.keyLatencies.begin(), figures.keyLatencies.end());
        }
        const double ratio = median(finals) / median(bares);
        if (!paced) {
            fullRatio = ratio;
            fullCurlRatio = curls.empty() ? -1 : median(finals) / median(curls);
        }
        worstGap = std::max(worstGap, *std::max_element(gaps.begin(), gaps.end()));
        allKeys.insert(allKeys.end(), keys.begin(), keys.end());
        std::printf("  %-10s the run's end: the window's thread switches the reply in %.0f ms, its frame %.0f ms later\n",
                    paced ? "paced" : "full speed", median(switches), median(switchFrames));
        const QString curlText = curls.empty() ? QString()
            : QStringLiteral(", curl %1 ms (%2x)").arg(median(curls), 0, 'f', 0).arg(median(finals) / median(curls), 0, 'f', 2);
        std::printf("  %-10s request to final frame %.0f ms (window thread CPU %.0f ms; every block view built %.0f ms), bare read %.0f ms, ratio %.2f%s; "
                    "longest frame gap %.0f ms (runs: %s); %d frames; key to frame p50 %.0f ms, p95 %.0f ms, max %.0f ms over %zu keys\n",
                    paced ? "paced" : "full speed", median(finals), median(finalCpus), median(completes), median(bares), ratio,
                    qPrintable(curlText),
                    *std::max_element(gaps.begin(), gaps.end()),
                    qPrintable(gapTexts.join(QStringLiteral("; "))),
                    frames / runs, percentile(keys, 0.5), percentile(keys, 0.95), percentile(keys, 1.0), keys.size());
        std::fflush(stdout);
    }
    const QString curlSummary = fullCurlRatio < 0 ? QStringLiteral("no curl here to compare with (aim: at most 3x curl)")
                                                  : QStringLiteral("%1x a curl read (aim: at most 3)").arg(fullCurlRatio, 0, 'f', 2);
    // At full speed alone a reply can end before the first key is posted.
    const QString keySummary = allKeys.empty() ? QStringLiteral("no key was posted while a reply streamed")
        : QStringLiteral("key to frame p95 %1 ms (aim: at most 50)").arg(percentile(allKeys, 0.95), 0, 'f', 0);
    std::printf("summary: request to final frame at full speed %s, %.2fx a bare QNetworkAccessManager read; "
                "longest frame gap %.0f ms (aim: at most 100); %s\n",
                qPrintable(curlSummary), fullRatio, worstGap, qPrintable(keySummary));
    return 0;
}

#include "WindowStreamBench.moc"
