// The transcript view while a long reply streams, offscreen (Qt Quick's software scene graph).
//
// 1. A 20,000-token reply (reply-like Markdown, about four characters a token) streamed into the
//    last row through TranscriptModel::setText at the engine's throttle, 30 refreshes a second,
//    beside the same view showing the same reply still streaming but no longer growing (its whole
//    raw text, the cursor blinking) for the same simulated time and frame count, in the same run:
//    the baseline draws exactly what the streaming side ends with, so the difference is the cost
//    of the refreshes. The benchmark keeps the clock: frames follow a 60 Hz frame clock (the
//    animation driver advances 1/60 s a frame, so the cursor and the busy indicator move as they
//    would), every refresh due by a frame's time is applied before it, and frames are drawn back
//    to back as fast as the machine allows, so 11 minutes of reply take as long as their frames
//    cost. Neither side forces a repaint: the scene graph redraws what changed, as in the window.
//    A frame's time is the scene graph's sync plus render; the process CPU time covers
//    everything (refreshes, bindings, polish, sync, render, other threads). Aims: streaming CPU
//    within 2x of the static reply's, and its 95th-percentile frame under 16 ms.
// 2. One refresh (a token added to the streaming reply, then the frame it causes) at the end of a
//    100,000-token conversation beside the same refresh in a one-message conversation, in wall and
//    process CPU time. Aim: within 1.2x: a refresh must not grow with the conversation.
//
// Run: build/bench/TranscriptStreamBench [--tokens=N] [Google Benchmark flags for part 2]
// (--tokens shortens part 1's reply for a quick look; --tokens=0 skips it.)
#include "BenchSupport.h"
#include "QuickBenchEnvironment.h"
#include "ReplyText.h"

#include "chat/ChatMessage.h"
#include "chat/SavedConversation.h"
#include "engine/AgentEngine.h"
#include "ui/chat/TranscriptViewModel.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ComposerPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ChatPlugin)

namespace {
constexpr int ReplyTokens = 20000;
constexpr int ConversationTokens = 100000;
constexpr double RefreshesPerSecond = 30;
constexpr double FramesPerSecond = 60;
constexpr int RefreshRuns = 600; // part 2: refreshes per benchmark (20 s of streaming)
const QSize WindowSize(900, 700);

double processCpuSeconds() { return BenchSupport::cpuMs(CLOCK_PROCESS_CPUTIME_ID) / 1e3; }

ChatMessage message(ChatRole role, const QString& text)
{
    ChatMessage m;
    m.role = role;
    m.text = text;
    return m;
}

// A conversation of about `tokens` tokens: a short question and a long answer, over and over.
SavedConversation conversationOf(int tokens)
{
    SavedConversation conversation;
    const QString answers = ReplyText::atLeast(qsizetype(tokens) * 4, 11);
    for (qsizetype at = 0; at < answers.size();) {
        const qsizetype length = 3000 + (at * 7) % 2500;
        conversation.transcript.append(message(ChatRole::User, QStringLiteral("Could you explain how the request cache behaves under load?")));
        conversation.transcript.append(message(ChatRole::Assistant, answers.mid(at, length)));
        at += length;
    }
    return conversation;
}

// The clock the animations read: moved on by the benchmark, a frame at a time.
class FrameClock : public QAnimationDriver {
public:
    void step(double milliseconds)
    {
        m_elapsed += milliseconds;
        advance();
    }
    qint64 elapsed() const override { return qint64(m_elapsed); }

private:
    double m_elapsed = 0;
};

// The chat views' stores and theme, with the frame clock driving the animations.
struct Environment : QuickBenchEnvironment {
    FrameClock clock;
    Environment() { clock.install(); }
    ~Environment() { clock.uninstall(); }
};
Environment* environment = nullptr;

// The transcript view over its own engine, drawn by hand into an image.
class Scene {
public:
    Scene()
    {
        m_window.resize(WindowSize);
        m_window.contentItem()->setSize(WindowSize);
        m_window.setRenderTarget(QQuickRenderTarget::fromPaintDevice(&m_image));
        m_qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_qml);
        component.setData(R"(
            import QtQuick
            import Quorspan.Chat
            Rectangle {
                id: root
                required property QtObject engine
                ChatViewModel { id: chat; engine: root.engine }
                TranscriptView { objectName: "transcript"; anchors.fill: parent; engine: root.engine; viewModel: chat }
            }
        )", QUrl(QStringLiteral("file:///transcript-bench.qml")));
        m_root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties({{QStringLiteral("engine"), QVariant::fromValue<QObject*>(&m_engine)}})));
        if (!m_root)
            qFatal("%s", qPrintable(component.errorString()));
        m_root->setParentItem(m_window.contentItem());
        m_root->setSize(WindowSize);
        m_list = m_root->findChild<QQuickItem*>(QStringLiteral("transcript"));
        m_rows = m_list->property("rows").value<TranscriptViewModel*>();
    }
    ~Scene()
    {
        m_root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    AgentEngine& engine() { return m_engine; }
    TranscriptModel& transcript() { return *m_engine.transcriptModel(); }
    // The engine here never runs: the rows learn of the run from the benchmark.
    void setStreaming(bool streaming) { m_rows->setRunning(streaming); }
    int blocksBuilt() const { return m_rows->blocksBuilt(); }

    struct FrameTimes {
        double polish = 0; // milliseconds
        double syncAndRender = 0;
        double syncAndRenderCpu = 0; // the same on this thread's CPU clock, whatever else the machine runs
    };
    // One frame at the next tick of the frame clock.
    FrameTimes frame()
    {
        environment->clock.step(1000.0 / FramesPerSecond);
        QCoreApplication::sendPostedEvents(); // Qt.callLater: the list keeps its end in view
        FrameTimes times;
        QElapsedTimer timer;
        timer.start();
        m_control.polishItems();
        times.polish = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const double cpu = BenchSupport::cpuMs(CLOCK_THREAD_CPUTIME_ID);
        m_control.beginFrame();
        m_control.sync();
        m_control.render();
        m_control.endFrame();
        times.syncAndRender = double(timer.nsecsElapsed()) / 1e6;
        times.syncAndRenderCpu = BenchSupport::cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu;
        return times;
    }
    void settle(int frames = 30)
    {
        for (int i = 0; i < frames; ++i)
            frame();
    }
    void scrollToEnd()
    {
        QMetaObject::invokeMethod(m_list, "scrollToEnd", Q_ARG(QVariant, false));
        settle();
    }
    bool atEnd() const { return m_list->property("atYEnd").toBool(); }

private:
    QImage m_image {WindowSize, QImage::Format_ARGB32_Premultiplied};
    QQuickRenderControl m_control;
    QQuickWindow m_window {&m_control};
    QQmlEngine m_qml;
    AgentEngine m_engine;
    std::unique_ptr<QQuickItem> m_root;
    QQuickItem* m_list = nullptr;
    TranscriptViewModel* m_rows = nullptr;
};

struct RunFigures {
    int frames = 0;
    double meanFrame = 0; // sync + render, ms
    double p95Frame = 0;
    double meanFrameCpu = 0; // sync + render on the thread's CPU clock, ms
    double p95FrameCpu = 0;
    double meanPolish = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
};

RunFigures summarise(std::vector<Scene::FrameTimes>& frames, double cpu, double wall)
{
    RunFigures figures;
    figures.frames = int(frames.size());
    figures.cpuSeconds = cpu;
    figures.wallSeconds = wall;
    std::vector<double> wallTimes;
    std::vector<double> cpuTimes;
    for (const Scene::FrameTimes& times : frames) {
        figures.meanPolish += times.polish / double(frames.size());
        wallTimes.push_back(times.syncAndRender);
        cpuTimes.push_back(times.syncAndRenderCpu);
    }
    auto meanAndP95 = [](std::vector<double>& values, double& mean, double& p95) {
        mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
        const auto at = values.begin() + qsizetype(double(values.size() - 1) * 0.95);
        std::nth_element(values.begin(), at, values.end());
        p95 = *at;
    };
    meanAndP95(wallTimes, figures.meanFrame, figures.p95Frame);
    meanAndP95(cpuTimes, figures.meanFrameCpu, figures.p95FrameCpu);
    return figures;
}

// Streams `tokens` into a new reply at 30 refreshes a second of the frame clock.
RunFigures streamReply(const QStringList& tokens, int& parses)
{
    Scene scene;
    scene.engine().load(SavedConversation{});
    scene.transcript().append(message(ChatRole::User, QStringLiteral("Write me the long guide we talked about.")));
    scene.setStreaming(true);
    scene.transcript().append(message(ChatRole::Assistant, QString()));
    scene.settle();
    const int row = scene.transcript().count() - 1;
    const int before = scene.blocksBuilt();

    std::vector<Scene::FrameTimes> frames;
    frames.reserve(size_t(double(tokens.size()) * FramesPerSecond / RefreshesPerSecond) + 2);
    QString text;
    int applied = 0;
    QElapsedTimer wall;
    wall.start();
    const double cpu = processCpuSeconds();
    for (int frame = 1; applied < tokens.size(); ++frame) {
        // Every refresh due by this frame's time; the engine's throttle sends the text so far.
        const double now = frame / FramesPerSecond;
        bool changed = false;
        while (applied < tokens.size() && (applied + 1) / RefreshesPerSecond <= now) {
            text += tokens.at(applied++);
            changed = true;
        }
        if (changed)
            scene.transcript().setText(row, text);
        frames.push_back(scene.frame());
    }
    const RunFigures figures = summarise(frames, processCpuSeconds() - cpu, double(wall.nsecsElapsed()) / 1e9);
    parses = scene.blocksBuilt() - before;
    if (!scene.atEnd())
        std::printf("note: the streaming view was not at its end when the reply finished\n");
    scene.setStreaming(false);
    return figures;
}

// The same reply, streaming but no longer growing, drawn for the same number of frames.
RunFigures showStaticReply(const QString& text, int frameCount)
{
    Scene scene;
    scene.engine().load(SavedConversation{});
    scene.transcript().append(message(ChatRole::User, QStringLiteral("Write me the long guide we talked about.")));
    scene.setStreaming(true);
    scene.transcript().append(message(ChatRole::Assistant, text));
    scene.scrollToEnd();

    std::vector<Scene::FrameTimes> frames;
    frames.reserve(size_t(frameCount));
    QElapsedTimer wall;
    wall.start();
    const double cpu = processCpuSeconds();
    for (int frame = 0; frame < frameCount; ++frame)
        frames.push_back(scene.frame());
    return summarise(frames, processCpuSeconds() - cpu, double(wall.nsecsElapsed()) / 1e9);
}

void compareStreamingWithStatic(int tokenCount)
{
    const QStringList tokens = ReplyText::tokens(ReplyText::atLeast(qsizetype(tokenCount) * 7), tokenCount);
    const QString reply = tokens.join(QString());
    int parses = 0;
    const RunFigures streaming = streamReply(tokens, parses);
    const RunFigures still = showStaticReply(reply, streaming.frames);
    const double simulated = streaming.frames / FramesPerSecond;
    std::printf("reply of %d tokens (%lld characters), %d refreshes at %.0f/s over %.0f s of frame-clock time, "
                "%d frames at %.0f Hz each, drawn back to back\n",
                tokenCount, qlonglong(reply.size()), tokenCount, RefreshesPerSecond, simulated, streaming.frames, FramesPerSecond);
    auto line = [](const char* name, const RunFigures& f) {
        std::printf("  %-9s frame (sync+render) mean %.2f ms, p95 %.2f ms (thread CPU: mean %.2f, p95 %.2f); "
                    "polish mean %.2f ms; process CPU %.1f s (wall %.1f s)\n",
                    name, f.meanFrame, f.p95Frame, f.meanFrameCpu, f.p95FrameCpu, f.meanPolish, f.cpuSeconds, f.wallSeconds);
    };
    line("streaming", streaming);
    line("static", still);
    std::printf("streaming / static: CPU %.2f (aim: at most 2), mean frame %.2f; streaming p95 frame %.2f ms (aim: under 16); "
                "Markdown parses while streaming: %d\n",
                streaming.cpuSeconds / still.cpuSeconds, streaming.meanFrame / still.meanFrame, streaming.p95Frame, parses);
    std::fflush(stdout);
}

// Part 2: the reply is mid-stream (2,000 tokens so far) at the end of `before`, the view at its end;
// each iteration adds a token and draws the frame it causes.
void refreshAtEnd(benchmark::State& state, const SavedConversation& before)
{
    const QStringList tokens = ReplyText::tokens(ReplyText::atLeast(qsizetype(2000 + RefreshRuns + 10) * 7, 5), 2000 + RefreshRuns + 10);
    Scene scene;
    scene.engine().load(before);
    scene.setStreaming(true);
    QString text = tokens.mid(0, 2000).join(QString());
    scene.transcript().append(message(ChatRole::Assistant, text));
    const int row = scene.transcript().count() - 1;
    scene.scrollToEnd();
    if (!scene.atEnd())
        state.SkipWithError("the view did not reach the end of the conversation");
    int next = 2000;
    for (auto _ : state) {
        text += tokens.at(next++);
        scene.transcript().setText(row, text);
        scene.frame();
    }
    if (!scene.atEnd())
        state.SkipWithError("the view did not follow the reply");
    scene.setStreaming(false);
}

void BM_RefreshAtEndOfLongConversation(benchmark::State& state)
{
    static const SavedConversation conversation = conversationOf(ConversationTokens);
    state.counters["messages"] = double(conversation.transcript.size() + 1);
    refreshAtEnd(state, conversation);
}
void BM_RefreshInOneMessageConversation(benchmark::State& state)
{
    state.counters["messages"] = 1;
    refreshAtEnd(state, SavedConversation{});
}
// CPU time of the whole process: Qt's raster engine fills and blends on worker threads.
BENCHMARK(BM_RefreshAtEndOfLongConversation)->Unit(benchmark::kMicrosecond)->Iterations(RefreshRuns)->MeasureProcessCPUTime();
BENCHMARK(BM_RefreshInOneMessageConversation)->Unit(benchmark::kMicrosecond)->Iterations(RefreshRuns)->MeasureProcessCPUTime();
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    int tokenCount = ReplyTokens;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--tokens="))
            tokenCount = argument.mid(9).toInt();
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    rest.push_back(nullptr);
    QGuiApplication app(restCount, rest.data());
    Environment env;
    environment = &env;
    if (tokenCount > 0)
        compareStreamingWithStatic(tokenCount);
    benchmark::Initialize(&restCount, rest.data());
    BenchSupport::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const char* longer = "BM_RefreshAtEndOfLongConversation";
    const char* shorter = "BM_RefreshInOneMessageConversation";
    const auto wall = BenchSupport::compare(reporter.perIteration, longer, shorter);
    const auto cpu = BenchSupport::compare(reporter.cpuPerIteration, longer, shorter);
    if (wall && cpu)
        std::printf("one refresh (token, then its frame): end of a %d-token conversation %.0f us (process CPU %.0f us), "
                    "one-message conversation %.0f us (CPU %.0f us), ratio %.2f (CPU %.2f) (aim: within 1.2)\n",
                    ConversationTokens, wall->measured, cpu->measured, wall->baseline, cpu->baseline, wall->ratio(), cpu->ratio());
    environment = nullptr;
    return 0;
}
