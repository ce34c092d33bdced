// A press on the history button until the sidebar's rows hold what the reload found, with 10,000
// saved conversations on disk beside the same with none, in the same run. Between presses one
// conversation file changes on disk (as another machine's copy arriving through the sync folder
// would), so each reload has a row to update. The press makes a fresh sidebar (the drawer makes
// one after every close) that fills its rows on the first frame of the opening, and the reload
// runs off the main thread; the longest stretch of main-thread CPU time spent on either is the
// frame a person could see stall.
#include "BenchSupport.h"
#include "SavedChatFiles.h"

#include "engine/ConversationStore.h"
#include "platform/FakeSyncFolder.h"
#include "platform/PreferenceStore.h"
#include "ui/chat/WorkspaceMotion.h"
#include "ui/shell/HistorySidebarModel.h"
#include "ui/shell/WorkspaceDrawer.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {
constexpr int ConversationCount = 10000;

using SavedChatFiles::conversation;
using SavedChatFiles::write;

// The main thread's own CPU time: what it spends is what a frame would wait for, however busy
// the machine is with other work.
double threadCpuMs() { return BenchSupport::cpuMs(CLOCK_THREAD_CPUTIME_ID); }

// Per press of the benchmark that ran last, the longest main-thread step.
QList<double> longestSteps;

void pressUntilPublished(benchmark::State& state, int count)
{
    QTemporaryDir dir;
    QList<SavedConversation> saved;
    for (int n = 0; n < count; ++n) {
        saved.append(conversation(n));
        write(dir.path(), saved.last());
    }
    PreferenceStore preferences;
    FakeSyncFolder sync;
    ConversationStore store(dir.path(), &preferences, &sync);
    ConversationStore::install(&store);
    store.savedConversations(); // the start-up's own load, long done when a person first opens the drawer
    WorkspaceDrawer drawer;
    drawer.setSchedule([](int, std::function<void()>) {});
    drawer.setContainerWidth(1180);
    drawer.appear();
    bool flag = false;
    bool published = false;
    QObject::connect(&store, &ConversationStore::backgroundLoadFinished, [&] { published = true; });
    longestSteps.clear();
    int press = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!saved.isEmpty()) {
            SavedConversation& changed = saved[press++ % saved.size()];
            changed.title += QLatin1Char('.');
            write(dir.path(), changed);
        }
        auto sidebar = std::make_unique<HistorySidebarModel>();
        sidebar->setProgress(0);
        sidebar->setStore(&store);
        published = false;
        state.ResumeTiming();

        double longestStepMs = 0;
        double step = threadCpuMs();
        WorkspaceMotion::settle(flag, [&](bool open) { flag = open; drawer.setIsOpen(open); }, true);
        sidebar->setProgress(0.05); // the opening's first frame shows the sidebar
        longestStepMs = std::max(longestStepMs, threadCpuMs() - step);
        while (!published) {
            step = threadCpuMs();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longestStepMs = std::max(longestStepMs, threadCpuMs() - step);
        }

        state.PauseTiming();
        longestSteps.append(longestStepMs);
        if (sidebar->rowCount() < count)
            state.SkipWithError("the sidebar does not list every conversation");
        if (count > 0 && sidebar->rowConversation(saved[(press - 1) % saved.size()].id)->title
                             != saved[(press - 1) % saved.size()].title)
            state.SkipWithError("the reload did not reach the sidebar's rows");
        sidebar.reset();
        // A moment between presses, as a person leaves one.
        QThread::msleep(30);
        flag = false;
        drawer.setIsOpen(false);
        state.ResumeTiming();
    }
    state.counters["longest_main_thread_step_ms"] = *std::max_element(longestSteps.begin(), longestSteps.end());
    QThreadPool::globalInstance()->waitForDone();
    ConversationStore::install(nullptr);
}

QList<double> stepsWithMany;
void BM_OpenWithManySaved(benchmark::State& state)
{
    pressUntilPublished(state, ConversationCount);
    stepsWithMany = longestSteps;
    std::sort(stepsWithMany.begin(), stepsWithMany.end());
}
void BM_OpenWithNoneSaved(benchmark::State& state) { pressUntilPublished(state, 0); }
}

BENCHMARK(BM_OpenWithManySaved)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(20);
BENCHMARK(BM_OpenWithNoneSaved)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(20);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto times = BenchSupport::runAndCompare(argc, argv, "BM_OpenWithManySaved", "BM_OpenWithNoneSaved");
    if (times && !stepsWithMany.isEmpty())
        std::printf("press to reloaded rows published: %d saved %.1f ms, none saved %.2f ms, ratio %.0f; longest "
                    "main-thread step of a press with %d saved: median %.1f ms, worst %.1f ms (aim: published "
                    "within 100 ms, no step over 50 ms)\n",
                    ConversationCount, times->measured, times->baseline, times->ratio(), ConversationCount,
                    stepsWithMany.at(stepsWithMany.size() / 2), stepsWithMany.last());
    return 0;
}
