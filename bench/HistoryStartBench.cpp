// Starting the real window over 10,000 saved conversations (about 53 MB) beside the same with an
// empty history, in the same run. Each start is a fresh process (this program again, with
// `--child`), so neither page caches of Qt nor the heap carry over: the parent times the start
// until the child's window swaps its first frame; the child then passes the launch splash, sits
// idle and reads its RSS, presses "Open chats" and notes every frame until the drawer has come to
// rest with the sidebar's rows published, and reads its RSS again.
//
// Aims: first frame within 1.2 times the empty history's; RSS after opening the drawer within 1.5
// times the empty history's; no gap between frames over 100 ms while the drawer opens.
// Offscreen with Qt Quick's software scene graph unless the environment says otherwise.
//
// Run: build/bench/HistoryStartBench [--runs=N]
#include "AppWindowSupport.h"
#include "BenchSupport.h"
#include "QuickBenchEnvironment.h"
#include "SavedChatFiles.h"

#include "engine/AgentEngine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

// The window's own module; AppStartup brings the screens' modules.
Q_IMPORT_QML_PLUGIN(QuorspanPlugin)

namespace {
constexpr int ConversationCount = 10000;
// Sentences per turn: four turns of this many make the history about 53 MB.
constexpr int SentencesPerTurn = 18;
constexpr int TimeoutMs = 60000;

// The resident set of this process, in MB.
double residentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

QQuickItem* visibleItem(QQuickWindow* window, const QString& name)
{
    QList<QQuickItem*> queue{window->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem* at = queue.takeFirst();
        if (at->objectName() == name && at->isVisible())
            return at;
        queue.append(at->childItems());
    }
    return nullptr;
}

bool spinUntil(const std::function<bool()>& done, int ms = TimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void spinFor(int ms)
{
    spinUntil([] { return false; }, ms);
}

void click(QQuickWindow* window, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// The child: the window over the history in `chats`, as the application builds it. Prints
// "first-frame" as soon as the first frame is swapped, then one line of figures.
int child(const QString& chats, int expectedRows)
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QuickBenchEnvironment environment;
    AppWindowSupport::passFirstRun(environment.preferences);
    AppWindowSupport::InstalledAppLock lock(environment.preferences);
    // The saved chats where the store looks for them, read from the parent's folder.
    QDir().mkpath(AppPaths::documents());
    if (!QFile::link(chats, ConversationStore::defaultLocalFolder()))
        qFatal("cannot link the saved chats");

    std::unique_ptr<RootState> root = AppStartup::prepare(environment.preferences, [] { return std::make_unique<AgentEngine>(); });
    QQmlApplicationEngine qml;
    QQuickWindow* window = AppWindowSupport::loadMainWindow(qml, *root);

    QElapsedTimer clock;
    clock.start();
    std::vector<double> frames;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (frames.empty()) {
            std::printf("first-frame\n");
            std::fflush(stdout);
        }
        frames.push_back(double(clock.nsecsElapsed()) / 1e6);
    });
    if (!spinUntil([&] { return !frames.empty(); }))
        qFatal("no first frame");

    // Past the splash to the chat, then left alone until the start-up's work is done.
    spinUntil([&] { return visibleItem(window, QStringLiteral("quorspanSplash")) != nullptr; }, 5000);
    click(window, window->contentItem());
    if (!spinUntil([&] { return visibleItem(window, QStringLiteral("historyButton")) != nullptr; }))
        qFatal("the chat did not show its history button");
    spinFor(3000);
    const double idleMB = residentMB();

    QQuickItem* container = visibleItem(window, QStringLiteral("workspaceContainer"));
    QObject* drawer = container ? container->property("drawer").value<QObject*>() : nullptr;
    if (!drawer)
        qFatal("no drawer");
    frames.clear();
    const double pressed = double(clock.nsecsElapsed()) / 1e6;
    click(window, visibleItem(window, QStringLiteral("historyButton")));
    int rows = 0;
    const bool rested = spinUntil([&] {
        QQuickItem* sidebar = visibleItem(window, QStringLiteral("historySidebar"));
        auto* model = sidebar ? sidebar->property("sidebarModel").value<QAbstractItemModel*>() : nullptr;
        rows = model ? model->rowCount() : 0;
        return drawer->property("progress").toDouble() >= 1 && !drawer->property("isSettling").toBool()
            && rows >= expectedRows;
    });
    if (!rested)
        qFatal("the drawer did not come to rest with every row (%d rows)", rows);
    const double restedAt = double(clock.nsecsElapsed()) / 1e6;
    // The longest wait for a frame from the press until the drawer rests, the press counting as
    // the start of the first wait and the rest as the end of the last.
    double longestGap = 0;
    double last = pressed;
    for (double frame : frames) {
        longestGap = std::max(longestGap, frame - last);
        last = frame;
    }
    if (frames.empty() || frames.back() < restedAt - 1)
        longestGap = std::max(longestGap, restedAt - last);
    const int openingFrames = int(frames.size());
    spinFor(2000);
    std::printf("figures %.1f %.1f %.1f %.1f %d %d\n", idleMB, residentMB(), longestGap, restedAt - pressed,
                openingFrames, rows);
    std::fflush(stdout);
    window->close();
    return 0;
}

struct Start {
    double firstFrameMs = 0;
    double idleMB = 0;
    double openedMB = 0;
    double longestGapMs = 0;
    double openMs = 0;
    int openingFrames = 0;
};

// One start of this program as the child over `chats`; nullopt when it failed.
std::optional<Start> start(const QString& chats, int expectedRows)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child"), chats, QString::number(expectedRows)});
    Start figures;
    QByteArray seen;
    while (timer.elapsed() < TimeoutMs && !seen.contains("figures")) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
        seen += process.readAllStandardOutput();
        if (figures.firstFrameMs == 0 && seen.contains("first-frame"))
            figures.firstFrameMs = double(timer.nsecsElapsed()) / 1e6;
    }
    process.waitForFinished(10000);
    seen += process.readAllStandardOutput();
    if (process.state() != QProcess::NotRunning)
        process.kill();
    const qsizetype at = seen.indexOf("figures ");
    if (at < 0 || figures.firstFrameMs == 0)
        return std::nullopt;
    const QList<QByteArray> parts = seen.mid(at + 8).split('\n').first().split(' ');
    if (parts.size() < 6)
        return std::nullopt;
    figures.idleMB = parts[0].toDouble();
    figures.openedMB = parts[1].toDouble();
    figures.longestGapMs = parts[2].toDouble();
    figures.openMs = parts[3].toDouble();
    figures.openingFrames = parts[4].toInt();
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Field>
double medianOf(const std::vector<Start>& starts, Field field)
{
    std::vector<double> values;
    for (const Start& s : starts)
        values.push_back(s.*field);
    return median(values);
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QUICK_BACKEND", "software");
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        QGuiApplication app(argc, argv);
        return child(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    QCoreApplication app(argc, argv);
    int runs = 3;
    for (int i = 1; i < argc; ++i)
        BenchSupport::numberOption(argv[i], "--runs=", runs);

    QTemporaryDir many, none;
    qint64 bytes = 0;
    for (int n = 0; n < ConversationCount; ++n)
        bytes += SavedChatFiles::write(many.path(), SavedChatFiles::conversation(n, SentencesPerTurn));

    // Each once to warm the page cache, then alternating.
    start(many.path(), ConversationCount);
    start(none.path(), 0);
    std::vector<Start> withMany, withNone;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Start> a = start(many.path(), ConversationCount);
        const std::optional<Start> b = start(none.path(), 0);
        if (!a || !b) {
            std::fprintf(stderr, "HistoryStartBench: a start did not report its figures\n");
            return 1;
        }
        withMany.push_back(*a);
        withNone.push_back(*b);
    }
    const double frameMany = medianOf(withMany, &Start::firstFrameMs), frameNone = medianOf(withNone, &Start::firstFrameMs);
    const double idleMany = medianOf(withMany, &Start::idleMB), idleNone = medianOf(withNone, &Start::idleMB);
    const double openMany = medianOf(withMany, &Start::openedMB), openNone = medianOf(withNone, &Start::openedMB);
    double worstGap = 0;
    for (const Start& s : withMany)
        worstGap = std::max(worstGap, s.longestGapMs);
    std::printf("saved history: %d conversations, %.1f MB; medians of %d fresh starts each\n", ConversationCount,
                double(bytes) / 1e6, runs);
    std::printf("start to first frame: %d saved %.1f ms, empty history %.1f ms, ratio %.2f (aim: at most 1.2)\n",
                ConversationCount, frameMany, frameNone, frameMany / frameNone);
    std::printf("RSS idle: %d saved %.1f MB, empty history %.1f MB, ratio %.2f; after \"Open chats\": %.1f MB, "
                "empty history %.1f MB, ratio %.2f (aim: at most 1.5 after opening)\n",
                ConversationCount, idleMany, idleNone, idleMany / idleNone, openMany, openNone, openMany / openNone);
    std::printf("opening the drawer with %d saved: longest frame gap median %.1f ms, worst %.1f ms, press to rows "
                "published and at rest %.1f ms, %.0f frames; empty history longest gap %.1f ms (aim: no gap over 100 ms)\n",
                ConversationCount, medianOf(withMany, &Start::longestGapMs), worstGap, medianOf(withMany, &Start::openMs),
                medianOf(withMany, &Start::openingFrames), medianOf(withNone, &Start::longestGapMs));
    return 0;
}
