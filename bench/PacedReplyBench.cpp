// A long reply as a real model writes it, in the whole application window as a person meets it
// (the real shell on `xcb` with OpenGL under an X server of the bench's own, a fresh home, keys
// through XTest), beside the same reply at socket speed and beside a floor, all in one run.
//
// The local provider on 127.0.0.1 sends a reply of `--kb` kilobytes (100 by default, about 20,000
// tokens) as events of one to five words, 30 to 60 events a second (about three minutes), as a
// hosted model streams; the same events at socket speed; and, for the stream limit, an endless
// stream at socket speed. `--text=markdown` (the default) writes headings, paragraphs, lists,
// fenced code and tables; `--text=flat` the same words with no line break at all.
//
// Each figure comes from a fresh start of this program (`--child`), the window left as a user
// leaves it (active, the composer clicked), a key typed every 50 ms from the request to the run's
// end, the follow-up they write cleared every 100 characters. Per process:
//   - paced and socket speed: the process's RSS at the start (the chat at rest, after the same
//     release the window makes after a run), at the run's end and 10 s after; its CPU from the
//     request to the run's end, in % of a core, and the frames a second it drew meanwhile; key
//     press to the first frame showing it, 95th percentile.
//   - five replies at socket speed in one conversation, then another conversation opened: RSS
//     10 s after the first reply, and 10 s after the other conversation opened.
//   - the stream limit: an endless stream at socket speed, with and without line breaks: the
//     highest RSS until the run ends (sampled every 100 ms), what the server had written into the
//     connection when it ended (a bounded read buffer makes a fast server wait), the error shown,
//     keys p95, and the next message answered; and "Stop generating" clicked 3 s into another such
//     stream: click to the run's end.
// The floor (bench/peers/PacedTextFloor): a bare Qt Quick window on the same X server that reads
// the same paced stream and shows its text as a plain list of paragraphs, the last one growing,
// refreshed at the transcript's rate (30 a second), with the same keys typed into a text field:
// its CPU and frames a second over the stream.
// Aims: the paced reply's RSS growth at its end at most 1.2x the socket-speed one's, and 10 s later
// within 10 % of it; five replies then another conversation within 10 % of one reply's RSS; CPU
// while the paced reply streams at most 1.5x the floor's; keys p95 at most 50 ms at the real pace,
// 100 ms at the limit; at the limit RSS under the start + 300 MB and a stop within 200 ms.
//
// Run: taskset -c 2-7 build/bench/PacedReplyBench [--kb=N] [--text=markdown|flat] [--follow-up=N]
//      [--pairs=N] [--only=paced|fast|five|limit|floor[,...]] [--log=FILE] [--check]
// `--pairs=N` runs socket speed and paced N times in turn and weighs the aims on the medians (of
// the pairs' RSS ratios, of the paced runs' CPU and keys p95): one pair's RSS moves by a few MB
// between runs of one build, as much as the gap the aims weigh.
// `--check` runs socket speed and paced only and fails (exit 1) when the paced growth passes
// 1.2x the socket-speed growth + 60 MB, at the end or 10 s later: the regression test
// `paced_reply_memory` (label `memory`) runs it on a 20 KB reply.
// (Xvfb and dbus-daemon on PATH; every stream ends by itself within two minutes)
#include "DesktopBench.h"
#include "ReplyText.h"

#include "app/RendererRelease.h"
#include "chat/SavedConversation.h"

#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

#include <random>

// The window's own module; AppStartup brings the screens' modules.
Q_IMPORT_QML_PLUGIN(QuorspanPlugin)

namespace {
using namespace DesktopBench;

constexpr int KeyIntervalMs = 50;
// The typed follow-up is cleared after this many characters and started again (`--follow-up=N`,
// 0: never), in every run and in the floor. A draft costs memory and time by its length (a
// 2,000-character one about 5 MB, typed or pasted) and the paced run types for minutes where
// socket speed types for a moment, so a draft left to grow would weigh its own length against
// the reply's pace.
int followUpLength = 100;
constexpr int AfterRunSeconds = 10;
constexpr int RunTimeoutMs = 6 * 60 * 1000;
constexpr int StopAfterMs = 3000;
const QByteArray PacedMarker = "[paced]";
const QByteArray FastMarker = "[fast]";
const QByteArray EndlessMarker = "[endless]";
const QByteArray EndlessFlatMarker = "[endless-flat]";

// `text` as a model's deltas: one to five words each (a word with the spaces and line breaks
// after it), from a fixed seed.
QStringList wordDeltas(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("\\S+\\s*"));
    std::mt19937 random(5);
    QStringList deltas;
    QString delta;
    int words = 0, wanted = 1 + int(random() % 5);
    for (auto it = word.globalMatch(text); it.hasNext();) {
        delta += it.next().captured();
        if (++words == wanted) {
            deltas.append(std::exchange(delta, QString()));
            words = 0;
            wanted = 1 + int(random() % 5);
        }
    }
    if (!delta.isEmpty())
        deltas.append(delta);
    return deltas;
}

QString flattened(QString text) { return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")); }

double rssMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

// ---------------------------------------------------------------------------------------------
// The parent.

struct Figures {
    std::map<QString, double> values;
    double at(const QString& key) const
    {
        const auto found = values.find(key);
        return found == values.end() ? -1 : found->second;
    }
};

bool runFigures(const QStringList& arguments, const Desktop& desktop, const QString& log, Figures& into)
{
    Aggregate aggregate;
    const bool reported = runChild(arguments, desktop.environment, log, &aggregate);
    for (const auto& [key, v] : aggregate.values)
        into.values[key] = v.back();
    return reported;
}

// The floor's own output: "floor <key> <number>" lines.
bool runFloor(const QString& program, int port, const Desktop& desktop, const QString& log, Figures& into)
{
    QProcess floor;
    floor.setProcessEnvironment(desktop.environment);
    floor.setStandardErrorFile(log, QIODevice::Append);
    floor.start(program, {QStringLiteral("--url=http://127.0.0.1:%1/v1/chat/completions").arg(port),
                          QStringLiteral("--marker=%1").arg(QString::fromLatin1(PacedMarker))});
    if (!floor.waitForStarted(10000))
        return false;
    // The parent types into the floor's field as the child types into the composer.
    qputenv("DISPLAY", desktop.display.toLocal8Bit());
    XInput input;
    bool typing = false;
    QMutex mutex;
    std::vector<XInput::Press> presses;
    QByteArray pending;
    while (floor.state() != QProcess::NotRunning) {
        floor.waitForReadyRead(200);
        pending += floor.readAllStandardOutput();
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> parts = pending.left(newline).split(' ');
            std::printf("    %s\n", pending.left(newline).constData());
            pending.remove(0, newline + 1);
            if (parts.size() >= 2 && parts[0] == "field") {
                // "field <x> <y>": where to click to focus its text field; typing starts with the stream.
                input.click(QPoint(parts[1].toInt(), parts[2].toInt()));
            } else if (parts.size() >= 1 && parts[0] == "streaming" && !typing) {
                input.startTyping(KeyIntervalMs, 0, &mutex, &presses, followUpLength);
                typing = true;
            } else if (parts.size() >= 3 && parts[0] == "floor") {
                into.values[QString::fromLatin1(parts[1])] = parts[2].toDouble();
            } else if (parts.size() >= 1 && parts[0] == "ended") {
                input.stopTyping();
            }
        }
    }
    input.stopTyping();
    return into.values.count(QStringLiteral("cpu%")) > 0;
}

void printAim(const char* what, double value, const char* comparison, double aim, bool met)
{
    // Ratios to two places: a 1.15x printed as 1.1 would read as an aim of 1.1 met.
    std::printf(aim < 10 ? "  %-58s %9.2f  %s %.1f  %s\n" : "  %-58s %9.1f  %s %.1f  %s\n", what, value, comparison, aim,
                value < 0 ? "(not measured)" : met ? "met" : "NOT MET");
}

// The regression check: the paced reply's RSS growth, at its end and 10 s later, against the
// same reply's at socket speed, with a margin wide enough for any machine. A window whose memory
// follows its refreshes (hundreds of MB for a 20 KB reply) fails it; one whose memory follows the
// text passes on a busy two-core machine as on a quiet one.
int checkMemory(const Figures& fast, const Figures& paced)
{
    constexpr double FactorAllowed = 1.2;
    constexpr double MarginMb = 60;
    const QString start = QStringLiteral("rss-start-mb");
    if (fast.values.count(start) == 0 || paced.values.count(start) == 0 || fast.values.count(QStringLiteral("rss-after-mb")) == 0
        || paced.values.count(QStringLiteral("rss-after-mb")) == 0) {
        std::printf("\ncheck: FAILED, a run did not report its figures\n");
        return 1;
    }
    bool met = true;
    for (const QString& when : {QStringLiteral("rss-end-mb"), QStringLiteral("rss-after-mb")}) {
        const double fastGrowth = fast.at(when) - fast.at(start);
        const double pacedGrowth = paced.at(when) - paced.at(start);
        const double allowed = FactorAllowed * std::max(0.0, fastGrowth) + MarginMb;
        const bool ok = pacedGrowth <= allowed;
        std::printf("check: %s paced growth %.1f MB, socket speed %.1f MB, allowed %.1f MB: %s\n", qPrintable(when), pacedGrowth,
                    fastGrowth, allowed, ok ? "ok" : "FAILED");
        met = met && ok;
    }
    return met ? 0 : 1;
}

int parent(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int kilobytes = 100;
    bool flat = false;
    QString only;
    QString keptLog;
    bool check = false;
    int pairs = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (BenchSupport::numberOption(argv[i], "--kb=", kilobytes) || BenchSupport::numberOption(argv[i], "--follow-up=", followUpLength, 0)
            || BenchSupport::numberOption(argv[i], "--pairs=", pairs))
            continue;
        if (a == "--text=flat")
            flat = true;
        else if (a == "--check")
            check = true;
        else if (a.startsWith("--only="))
            only = QString::fromLatin1(a.mid(7));
        else if (a.startsWith("--log="))
            keptLog = QString::fromLocal8Bit(a.mid(6));
    }
    const auto wanted = [&](const char* part) {
        if (check)
            return qstrcmp(part, "fast") == 0 || qstrcmp(part, "paced") == 0;
        return only.isEmpty() || only.split(u',').contains(QLatin1String(part));
    };
    std::srand(unsigned(getpid()) ^ unsigned(time(nullptr)));
    clock_.start();
    std::printf("load average at the start: %s (%d cores this bench may use)\n", qPrintable(loadAverage()), QThread::idealThreadCount());

    Desktop desktop;
    if (!desktop.start()) {
        std::fprintf(stderr, "PacedReplyBench: Xvfb did not start\n");
        return 1;
    }
    QString text = ReplyText::atLeast(qsizetype(kilobytes) * 1024);
    text.truncate(qsizetype(kilobytes) * 1024);
    if (flat)
        text = flattened(text);
    const QStringList deltas = wordDeltas(text);
    const QString limitText = ReplyText::atLeast(256 * 1024, 9);
    std::vector<ReplyStream> streams{
        ReplyStream{PacedMarker, deltas, 1000 / 60, 1000 / 30},
        ReplyStream{FastMarker, deltas},
        ReplyStream{EndlessMarker, wordDeltas(limitText), 0, 0, true},
        ReplyStream{EndlessFlatMarker, wordDeltas(flattened(limitText)), 0, 0, true},
    };
    LocalProvider provider(streams);
    const QString log = keptLog.isEmpty() ? desktop.home.path() + QStringLiteral("/children.log") : keptLog;
    std::printf("the whole window on xcb with OpenGL under Xvfb %s, %s; a %d KB %s reply (%lld characters) as %lld events of "
                "1-5 words, paced at 30-60 events/s and at socket speed, from 127.0.0.1:%d\n",
                qPrintable(desktop.display), desktop.hasBus() ? "a private D-Bus session" : "no session bus", kilobytes,
                flat ? "flat (no line breaks)" : "Markdown", qlonglong(text.size()), qlonglong(deltas.size()), provider.port());
    const QStringList common{QStringLiteral("--child"), QStringLiteral("--port=%1").arg(provider.port()),
                             QStringLiteral("--follow-up=%1").arg(followUpLength)};

    std::printf("  an unmeasured start first, to fill the fresh home's caches\n");
    Figures ignored;
    runFigures(QStringList(common) << QStringLiteral("--marker=%1").arg(QString::fromLatin1(FastMarker)), desktop, log, ignored);

    // Socket speed and paced in turn, `pairs` times.
    std::vector<Figures> fasts, paceds;
    for (int pair = 1; pair <= pairs; ++pair) {
        const QString which = pairs > 1 ? QStringLiteral(", pair %1 of %2").arg(pair).arg(pairs) : QString();
        if (wanted("fast")) {
            std::printf("  socket speed%s:\n", qPrintable(which));
            runFigures(QStringList(common) << QStringLiteral("--marker=%1").arg(QString::fromLatin1(FastMarker)), desktop, log,
                       fasts.emplace_back());
        }
        if (wanted("paced")) {
            std::printf("  paced%s:\n", qPrintable(which));
            runFigures(QStringList(common) << QStringLiteral("--marker=%1").arg(QString::fromLatin1(PacedMarker)), desktop, log,
                       paceds.emplace_back());
        }
    }
    // The summary shows the last pair; the aims weigh the medians over the pairs.
    const Figures fast = fasts.empty() ? Figures{} : fasts.back();
    const Figures paced = paceds.empty() ? Figures{} : paceds.back();
    Figures five, limit, floor;
    if (wanted("floor")) {
        std::printf("  the floor, paced:\n");
        const QString floorProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/PacedTextFloor");
        if (!runFloor(floorProgram, provider.port(), desktop, log, floor))
            std::printf("    (the floor did not report; its log is %s)\n", qPrintable(log));
    }
    if (wanted("five")) {
        std::printf("  five replies at socket speed in one conversation, then another conversation:\n");
        runFigures(QStringList(common) << QStringLiteral("--marker=%1").arg(QString::fromLatin1(FastMarker))
                                       << QStringLiteral("--replies=5"),
                   desktop, log, five);
    }
    if (wanted("limit")) {
        for (const QByteArray& marker : {EndlessMarker, EndlessFlatMarker}) {
            std::printf("  the stream limit at socket speed%s:\n", marker == EndlessFlatMarker ? ", no line breaks" : "");
            Figures figures;
            provider.takeEndlessWritten();
            runFigures(QStringList(common) << QStringLiteral("--limit") << QStringLiteral("--marker=%1").arg(QString::fromLatin1(marker)),
                       desktop, log, figures);
            figures.values[QStringLiteral("server-written-mb")] = double(provider.takeEndlessWritten()) / (1024.0 * 1024.0);
            for (const auto& [key, v] : figures.values)
                limit.values[QString::fromLatin1(marker == EndlessFlatMarker ? "flat." : "") + key] = v;
        }
    }

    std::printf("\nsummary, load average at the end: %s\n", qPrintable(loadAverage()));
    for (const auto& [name, figures] : std::map<QString, const Figures*>{
             {QStringLiteral("1 socket speed"), &fast}, {QStringLiteral("2 paced"), &paced}, {QStringLiteral("3 floor"), &floor},
             {QStringLiteral("4 five replies"), &five}, {QStringLiteral("5 limit"), &limit}})
        for (const auto& [key, v] : figures->values)
            std::printf("  %-16s %-44s %10.1f\n", qPrintable(name.mid(2)), qPrintable(key), v);

    std::printf("\naims:\n");
    const auto growth = [](const Figures& figures, const char* when) {
        return figures.at(QString::fromLatin1(when)) - figures.at(QStringLiteral("rss-start-mb"));
    };
    std::vector<double> endRatios, afterRatios, pacedCpu, pacedKeys;
    for (size_t pair = 0; pair < std::min(fasts.size(), paceds.size()); ++pair) {
        const double fastGrowth = growth(fasts[pair], "rss-end-mb"), fastAfter = growth(fasts[pair], "rss-after-mb");
        const double pacedGrowth = growth(paceds[pair], "rss-end-mb"), pacedAfter = growth(paceds[pair], "rss-after-mb");
        endRatios.push_back(pacedGrowth / std::max(1.0, fastGrowth));
        afterRatios.push_back(pacedAfter / std::max(1.0, fastAfter));
        std::printf("  RSS growth%s: socket speed %.1f MB at the end, %.1f MB 10 s after; paced %.1f MB, %.1f MB (%.2fx, %.2fx)\n",
                    pairs > 1 ? qPrintable(QStringLiteral(", pair %1").arg(pair + 1)) : "", fastGrowth, fastAfter, pacedGrowth,
                    pacedAfter, endRatios.back(), afterRatios.back());
    }
    std::vector<double> pacedFps;
    for (const Figures& figures : paceds) {
        pacedCpu.push_back(figures.at(QStringLiteral("cpu%")));
        if (figures.values.count(QStringLiteral("fps")))
            pacedFps.push_back(figures.at(QStringLiteral("fps")));
        pacedKeys.push_back(figures.at(QStringLiteral("key-to-frame-p95-ms")));
    }
    const char* over = pairs > 1 ? " (median)" : "";
    if (!endRatios.empty()) {
        printAim(qPrintable(QStringLiteral("paced RSS growth at the end / socket speed's%1").arg(QLatin1String(over))), median(endRatios),
                 "<=", 1.2, median(endRatios) <= 1.2);
        printAim(qPrintable(QStringLiteral("paced RSS growth 10 s after / socket speed's%1").arg(QLatin1String(over))),
                 median(afterRatios), "<=", 1.1, median(afterRatios) <= 1.1);
    }
    if (!pacedCpu.empty() && !floor.values.empty()) {
        const double ratio = median(pacedCpu) / std::max(0.1, floor.at(QStringLiteral("cpu%")));
        printAim(qPrintable(QStringLiteral("CPU while the paced reply streams / the floor's%1").arg(QLatin1String(over))), ratio, "<=",
                 1.5, ratio <= 1.5);
        // The floor refreshes as the window does; a window drawing more frames than the floor
        // would spend its CPU on frames, not on how it draws one.
        if (!pacedFps.empty() && floor.values.count(QStringLiteral("fps")))
            std::printf("  frames/s while it streams: the window %.1f%s, the floor %.1f\n", median(pacedFps), over,
                        floor.at(QStringLiteral("fps")));
    }
    if (!pacedKeys.empty())
        printAim(qPrintable(QStringLiteral("paced: key to frame p95 (ms)%1").arg(QLatin1String(over))), median(pacedKeys), "<=", 50,
                 median(pacedKeys) <= 50);
    if (!five.values.empty()) {
        const double one = five.at(QStringLiteral("rss-after-first-mb"));
        const double all = five.at(QStringLiteral("rss-after-other-mb"));
        printAim("five replies, another conversation: RSS / after one reply", all / one, "<=", 1.1, all <= 1.1 * one);
    }
    for (const QString& prefix : {QString(), QStringLiteral("flat.")}) {
        if (limit.values.empty())
            break;
        const double over = limit.at(prefix + QStringLiteral("rss-peak-mb")) - limit.at(prefix + QStringLiteral("rss-start-mb"));
        printAim(qPrintable(prefix + QStringLiteral("limit: highest RSS over the start (MB)")), over, "<=", 300, over <= 300);
        printAim(qPrintable(prefix + QStringLiteral("limit: key to frame p95 (ms)")), limit.at(prefix + QStringLiteral("key-to-frame-p95-ms")),
                 "<=", 100, limit.at(prefix + QStringLiteral("key-to-frame-p95-ms")) <= 100);
        printAim(qPrintable(prefix + QStringLiteral("limit: click on Stop to the run's end (ms)")),
                 limit.at(prefix + QStringLiteral("stop-to-end-ms")), "<=", 200, limit.at(prefix + QStringLiteral("stop-to-end-ms")) <= 200);
        std::printf("  %slimit: the server wrote %.1f MB before the run ended; the error %s; the next message %s\n", qPrintable(prefix),
                    limit.at(prefix + QStringLiteral("server-written-mb")),
                    limit.at(prefix + QStringLiteral("limit-error-shown")) > 0 ? "shows" : "DOES NOT SHOW",
                    limit.at(prefix + QStringLiteral("next-message-answered")) > 0 ? "was answered" : "WAS NOT ANSWERED");
    }
    if (check)
        return checkMemory(fast, paced);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The child: the application's window in this process.

class Child {
public:
    Child(QQuickWindow* window, RootState& root, XInput& input) : m_window(window), m_root(root), m_input(input)
    {
        QObject::connect(window, &QQuickWindow::afterAnimating, window, [this] { look(); }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [this] { synced(); }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { presented(); }, Qt::DirectConnection);
    }

    // Past the splash to the chat, the composer clicked, then a few seconds at rest.
    void reachChat()
    {
        m_field = DesktopBench::reachChat(m_window, m_input, [&] { return m_frames > 0; });
        waitFor(3000);
    }

    // One message sent with keys typed until its run ends; false when it did not end in time.
    bool run(const QString& message, double* cpuPercent, double* keyP95, const std::function<void()>& whileRunning = {},
             double* framesPerSecond = nullptr)
    {
        AgentEngine* engine = m_root.engine();
        m_input.key(XK_a, XK_Control_L);
        m_input.key(XK_BackSpace);
        waitUntil([&] { return m_field->property("length").toInt() == 0; }, 3000);
        {
            QMutexLocker lock(&m_mutex);
            m_presses.clear();
            m_round = 0;
            m_lastLength = 0;
        }
        bool ended = false;
        const QMetaObject::Connection connection =
            QObject::connect(engine, &AgentEngine::isRunningChanged, m_window, [&] { ended = ended || !engine->isRunning(); });
        m_input.startTyping(KeyIntervalMs, 0, &m_mutex, &m_presses, followUpLength);
        const double start = nowMs();
        const double cpu = processCpuMs();
        const int frames = m_frames;
        if (!engine->send(message))
            qFatal("the engine did not send");
        waitUntil([&] {
            if (whileRunning)
                whileRunning();
            return ended;
        }, RunTimeoutMs);
        const double end = nowMs();
        if (cpuPercent)
            *cpuPercent = (processCpuMs() - cpu) / (end - start) * 100;
        if (framesPerSecond)
            *framesPerSecond = (m_frames - frames) * 1000.0 / (end - start);
        m_input.stopTyping();
        QObject::disconnect(connection);
        waitFor(200); // the last presses' frames
        QMutexLocker lock(&m_mutex);
        std::vector<double> latencies;
        for (const XInput::Press& press : m_presses)
            if (press.shownAt >= 0)
                latencies.push_back(press.shownAt - press.at);
        if (keyP95)
            *keyP95 = percentile(latencies, 0.95);
        value(QStringLiteral("run-seconds"), (end - start) / 1000);
        return ended;
    }

    QQuickItem* stopButton() const { return findItem(m_window->contentItem(), QStringLiteral("composerPrimaryButton")); }
    AgentEngine* engine() const { return m_root.engine(); }

    static void value(const QString& key, double v) { std::printf("value %s %.2f\n", qPrintable(key), v); }

private:
    void look()
    {
        if (!m_field)
            return;
        const int length = m_field->property("length").toInt();
        const double now = nowMs();
        QMutexLocker lock(&m_mutex);
        if (length < m_lastLength)
            ++m_round;
        m_lastLength = length;
        notePressesTaken(m_presses, length, now, m_round);
    }
    void synced()
    {
        QMutexLocker lock(&m_mutex);
        notePressesSynced(m_presses);
    }
    void presented()
    {
        const double now = nowMs();
        QMutexLocker lock(&m_mutex);
        ++m_frames;
        notePressesShown(m_presses, now);
    }

    QQuickWindow* m_window;
    RootState& m_root;
    XInput& m_input;
    QPointer<QQuickItem> m_field;
    QMutex m_mutex;
    std::vector<XInput::Press> m_presses;
    int m_round = 0; // the clears of the follow-up the composer has shown
    int m_lastLength = 0;
    std::atomic<int> m_frames{0};
};

// The RSS of the chat at rest, taken as the window leaves itself after a run: its renderer made
// again and the heap's free pages returned. The samples after a run come after those releases,
// which also give back what the splash's and the onboarding's frames left pooled; a start taken
// without one held that too (1.5 to 2.5 MB, more or less in each process), so each growth
// counted that much less than the reply cost, by a different amount in each child.
double settledStartMB()
{
    RendererRelease::releaseAll();
    waitFor(1500);
    return rssMB();
}

// One reply (or `replies` in one conversation, then another conversation opened).
void measureReplies(Child& bench, const QString& marker, int replies)
{
    const double start = settledStartMB();
    Child::value(QStringLiteral("rss-start-mb"), start);
    for (int r = 0; r < replies; ++r) {
        double cpu = -1, p95 = -1, fps = -1;
        if (!bench.run(QStringLiteral("Write the long guide. ") + marker, &cpu, &p95, {}, &fps))
            std::printf("the run did not end within %d s\n", RunTimeoutMs / 1000);
        std::printf("reply %d: RSS %.1f MB at the run's end, CPU %.1f %% of a core at %.1f frames/s, keys p95 %.1f ms; load %s\n",
                    r + 1, rssMB(), cpu, fps, p95, qPrintable(loadAverage()));
        if (r == 0) {
            Child::value(QStringLiteral("rss-end-mb"), rssMB());
            Child::value(QStringLiteral("cpu%"), cpu);
            Child::value(QStringLiteral("fps"), fps);
            Child::value(QStringLiteral("key-to-frame-p95-ms"), p95);
            waitFor(AfterRunSeconds * 1000);
            Child::value(QStringLiteral("rss-after-mb"), rssMB());
            Child::value(QStringLiteral("rss-after-first-mb"), rssMB());
        }
    }
    if (replies > 1) {
        waitFor(AfterRunSeconds * 1000);
        Child::value(QStringLiteral("rss-after-all-mb"), rssMB());
        bench.engine()->load(SavedConversation{});
        waitFor(AfterRunSeconds * 1000);
        Child::value(QStringLiteral("rss-after-other-mb"), rssMB());
    }
}

// The endless stream to the limit, the next message, and another endless stream stopped.
void measureLimit(Child& bench, XInput& input, const QString& marker)
{
    const double start = settledStartMB();
    Child::value(QStringLiteral("rss-start-mb"), start);
    double peak = start, p95 = -1;
    bench.run(QStringLiteral("Go on forever. ") + marker, nullptr, &p95, [&] { peak = std::max(peak, rssMB()); });
    const QString error = bench.engine()->lastErrorText();
    std::printf("the run ended: \"%s\"; highest RSS %.1f MB\n", qPrintable(error), peak);
    Child::value(QStringLiteral("rss-peak-mb"), peak);
    Child::value(QStringLiteral("key-to-frame-p95-ms"), p95);
    Child::value(QStringLiteral("limit-error-shown"), error.contains(QLatin1String("limit")) ? 1 : 0);
    waitFor(1000);
    const int rows = bench.engine()->transcriptModel()->count();
    bench.run(QStringLiteral("Something short. ") + QString::fromLatin1(FastMarker), nullptr, nullptr);
    Child::value(QStringLiteral("next-message-answered"),
                 bench.engine()->transcriptModel()->count() > rows && bench.engine()->lastErrorText().isEmpty() ? 1 : 0);

    // Stopped after a few seconds by a click on the button, as a person stops it.
    double clickedAt = -1, endedAt = -1;
    AgentEngine* engine = bench.engine();
    const QMetaObject::Connection connection = QObject::connect(engine, &AgentEngine::isRunningChanged, engine, [&] {
        if (!engine->isRunning() && clickedAt >= 0 && endedAt < 0)
            endedAt = nowMs();
    });
    const double sent = nowMs();
    bench.run(QStringLiteral("Go on forever. ") + marker, nullptr, nullptr, [&] {
        if (clickedAt < 0 && nowMs() - sent > StopAfterMs) {
            QQuickItem* button = bench.stopButton();
            if (!button)
                return;
            clickedAt = nowMs();
            input.click(centreOf(button));
        }
    });
    QObject::disconnect(connection);
    if (clickedAt < 0)
        std::printf("the run to stop ended by itself %.1f s after it was sent: \"%s\"\n", (nowMs() - sent) / 1000,
                    qPrintable(engine->lastErrorText()));
    Child::value(QStringLiteral("stop-to-end-ms"), clickedAt >= 0 && endedAt >= 0 ? endedAt - clickedAt : -1);
}

int child(int argc, char** argv)
{
    int port = 0, replies = 1;
    bool limit = false;
    QString marker;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (BenchSupport::numberOption(argv[i], "--port=", port, 0) || BenchSupport::numberOption(argv[i], "--replies=", replies)
            || BenchSupport::numberOption(argv[i], "--follow-up=", followUpLength, 0))
            continue;
        if (a == "--limit")
            limit = true;
        else if (a.startsWith("--marker="))
            marker = QString::fromLatin1(a.mid(9));
    }
    clock_.start();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    ChatWindowProcess process(port);
    XInput input;
    Child bench(process.window, *process.root, input);
    bench.reachChat();
    if (limit)
        measureLimit(bench, input, marker);
    else
        measureReplies(bench, marker, replies);
    std::printf("done\n");
    std::fflush(stdout);
    process.window->close();
    return 0;
}
} // namespace

int main(int argc, char** argv) { return DesktopBench::parentOrChild(argc, argv, parent, child); }
