// A press on the history button until the drawer starts to animate, with 10,000 saved
// conversations on disk beside the same with none, in the same run: opening reloads the store,
// and that must not hold up the window, so the two should cost about the same.
#include "BenchSupport.h"

#include "engine/ConversationStore.h"
#include "platform/FakeSyncFolder.h"
#include "platform/PreferenceStore.h"
#include "ui/chat/WorkspaceMotion.h"
#include "ui/shell/WorkspaceDrawer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <cstdio>
#include <memory>

namespace {
constexpr int ConversationCount = 10000;

// A folder of `count` conversations of a few turns each.
std::unique_ptr<QTemporaryDir> folderWith(int count)
{
    auto dir = std::make_unique<QTemporaryDir>();
    for (int n = 0; n < count; ++n) {
        SavedConversation c;
        c.title = QStringLiteral("Conversation %1").arg(n);
        for (int t = 0; t < 4; ++t) {
            ChatMessage message;
            message.role = t % 2 ? ChatRole::Assistant : ChatRole::User;
            message.text = QStringLiteral("A message of a typical length that says something about turn %1. ").arg(t).repeated(6);
            c.transcript.append(message);
        }
        QFile file(QDir(dir->path()).filePath(ConversationStore::fileName(c.id)));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(c.toJson()).toJson(QJsonDocument::Compact));
    }
    return dir;
}

// Presses the button, measures until the drawer asks the view to animate, then lets the reload
// finish and closes the drawer again outside the measured time (so a fixed number of presses:
// the paused reloads do not count towards a minimum time).
void pressUntilAnimating(benchmark::State& state, int count)
{
    auto dir = folderWith(count);
    PreferenceStore preferences;
    FakeSyncFolder sync;
    ConversationStore store(dir->path(), &preferences, &sync);
    ConversationStore::install(&store);
    WorkspaceDrawer drawer;
    drawer.setSchedule([](int, std::function<void()>) {});
    drawer.setContainerWidth(1180);
    drawer.appear();
    bool flag = false;
    bool animating = false;
    QObject::connect(&drawer, &WorkspaceDrawer::progressChanged, [&] { animating = drawer.progressAnimated(); });
    for (auto _ : state) {
        animating = false;
        WorkspaceMotion::settle(flag, [&](bool open) { flag = open; drawer.setIsOpen(open); }, true);
        if (!animating)
            state.SkipWithError("the drawer did not start animating");
        state.PauseTiming();
        while (store.isLoadingInBackground())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // A moment between presses, as a person leaves one: the previous reload's freeing and
        // thread wind-down would otherwise land inside the next press.
        QThread::msleep(30);
        flag = false;
        drawer.setIsOpen(false);
        state.ResumeTiming();
    }
    if (store.savedConversations().size() != count)
        state.SkipWithError("the reload did not publish every conversation");
    QThreadPool::globalInstance()->waitForDone();
    ConversationStore::install(nullptr);
}

void BM_OpenWithManySaved(benchmark::State& state) { pressUntilAnimating(state, ConversationCount); }
void BM_OpenWithNoneSaved(benchmark::State& state) { pressUntilAnimating(state, 0); }
}

BENCHMARK(BM_OpenWithManySaved)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_OpenWithNoneSaved)->Unit(benchmark::kMicrosecond)->Iterations(30);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto times = BenchSupport::runAndCompare(argc, argv, "BM_OpenWithManySaved", "BM_OpenWithNoneSaved");
    if (times)
        std::printf("press to first animation: %d saved %.1f us, none saved %.1f us, ratio %.2f (aim: within 1.10)\n",
                    ConversationCount, times->measured, times->baseline, times->ratio());
    return 0;
}
