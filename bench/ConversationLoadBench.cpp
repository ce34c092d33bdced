// The first load of every saved conversation (what a start-up does: the store reads its folder on
// one background thread) measured beside merely reading the same files' bytes on one thread, in
// the same run: listing them may cost at most three times the reading it cannot avoid. Both sides
// are also timed by the CPU the whole process spends, so a load that spread over more threads
// could not look cheaper than it is. A reload that finds nothing changed is timed beside them.
#include "BenchSupport.h"

#include "engine/ConversationStore.h"
#include "platform/FakeSyncFolder.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>

namespace {
constexpr int ConversationCount = 10000;

const QStringList Words = {
    QStringLiteral("function"), QStringLiteral("the"), QStringLiteral("list"), QStringLiteral("returns"),
    QStringLiteral("value"), QStringLiteral("because"), QStringLiteral("index"), QStringLiteral("error"),
    QStringLiteral("déjà"), QStringLiteral("résumé"), QStringLiteral("`code`"), QStringLiteral("**bold**"),
    QStringLiteral("and"), QStringLiteral("a"), QStringLiteral("query"), QStringLiteral("🙂"),
    QStringLiteral("server"), QStringLiteral("of"), QStringLiteral("to"), QStringLiteral("python"),
};

QString prose(std::mt19937& random, int words)
{
    std::uniform_int_distribution<int> pick(0, int(Words.size()) - 1);
    QStringList out;
    for (int i = 0; i < words; ++i)
        out.append(Words[pick(random)]);
    return out.join(QLatin1Char(' '));
}

// A conversation of a few kilobytes: a handful of turns, the model history beside the
// transcript, now and then a tool call, a pin or a small attachment.
SavedConversation realistic(int n, std::mt19937& random)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000 + n * 3600, Qt::UTC);
    SavedConversation c;
    c.title = prose(random, 5);
    c.date = start.addSecs(600);
    c.providerID = QStringLiteral("anthropic");
    c.modelID = QStringLiteral("claude-sonnet-4-5");
    c.isPinned = n % 25 == 0;
    if (c.isPinned)
        c.pinnedAt = c.date;
    c.isArchived = n % 40 == 0;
    std::uniform_int_distribution<int> turns(2, 4);
    const int count = turns(random);
    for (int t = 0; t < count; ++t) {
        ChatMessage question;
        question.role = ChatRole::User;
        question.text = prose(random, 25);
        question.date = start.addSecs(t * 60);
        if (n % 50 == 0 && t == 0) {
            Attachment file;
            file.filename = QStringLiteral("notes.txt");
            file.mimeType = QStringLiteral("text/plain");
            file.data = prose(random, 60).toUtf8();
            question.attachments.append(file);
        }
        ChatMessage answer;
        answer.role = ChatRole::Assistant;
        answer.text = prose(random, 90);
        answer.date = question.date.addSecs(20);
        if (t % 3 == 1) {
            ToolEvent tool;
            tool.name = QStringLiteral("web_search");
            tool.summary = QStringLiteral("Search: ") + prose(random, 3);
            tool.status = ToolEvent::Status::Success;
            answer.toolEvents.append(tool);
        }
        c.transcript << question << answer;
        LLMMessage user;
        user.role = QStringLiteral("user");
        user.content = question.text;
        LLMMessage assistant;
        assistant.role = QStringLiteral("assistant");
        assistant.content = answer.text;
        c.history << user << assistant;
    }
    return c;
}

// The folder of conversations, written once for both benchmarks.
class Corpus {
public:
    static Corpus& get()
    {
        static Corpus corpus;
        return corpus;
    }
    QString folder() const { return m_folder; }
    qint64 bytes() const { return m_bytes; }

private:
    Corpus()
    {
        m_folder = QDir(m_root.path()).filePath(QStringLiteral("Mirelo_Chats"));
        QDir().mkpath(m_folder);
        std::mt19937 random(12345);
        for (int n = 0; n < ConversationCount; ++n) {
            const SavedConversation record = realistic(n, random);
            const QByteArray json = QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
            // Plain writes: the fixture needs the files, not ten thousand flushes to disk.
            QFile file(QDir(m_folder).filePath(ConversationStore::fileName(record.id)));
            if (file.open(QIODevice::WriteOnly))
                m_bytes += file.write(json);
        }
    }
    QTemporaryDir m_root;
    QString m_folder;
    qint64 m_bytes = 0;
};

void BM_FirstLoad(benchmark::State& state)
{
    PreferenceStore preferences;
    FakeSyncFolder sync;
    std::optional<ConversationStore> store;
    for (auto _ : state) {
        state.PauseTiming(); // the last store's teardown is not part of loading
        store.reset();
        state.ResumeTiming();
        store.emplace(Corpus::get().folder(), &preferences, &sync);
        if (store->savedConversations().size() != ConversationCount)
            state.SkipWithError("not every conversation loaded");
        if (store->lastLoadCounts().read != ConversationCount)
            state.SkipWithError("the first load did not read every file");
    }
    state.counters["bytes"] = double(Corpus::get().bytes());
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinWarmUpTime(1.0)->MinTime(2.0);

// The drawer's reload when no file changed since the last load.
void BM_ReloadUnchanged(benchmark::State& state)
{
    PreferenceStore preferences;
    FakeSyncFolder sync;
    ConversationStore store(Corpus::get().folder(), &preferences, &sync);
    store.savedConversations();
    for (auto _ : state) {
        store.loadAll();
        if (store.lastLoadCounts().read != 0 || store.savedConversations().size() != ConversationCount)
            state.SkipWithError("an unchanged file was read again");
    }
}
BENCHMARK(BM_ReloadUnchanged)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(1.0);

// The floor: the same listing and the same reads on one thread, without decoding a byte.
void BM_ReadBytesOnly(benchmark::State& state)
{
    const QDir dir(Corpus::get().folder());
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            if (!name.endsWith(QLatin1String(".json")))
                continue;
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                total += file.readAll().size();
        }
        benchmark::DoNotOptimize(total);
        if (total != Corpus::get().bytes())
            state.SkipWithError("short read");
    }
}
BENCHMARK(BM_ReadBytesOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinWarmUpTime(1.0)->MinTime(2.0);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchSupport::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto wall = BenchSupport::compare(reporter.perIteration, "BM_FirstLoad", "BM_ReadBytesOnly");
    const auto cpu = BenchSupport::compare(reporter.cpuPerIteration, "BM_FirstLoad", "BM_ReadBytesOnly");
    if (!wall || !cpu)
        return 0; // a filter left one out: nothing to compare
    const auto reload = reporter.perIteration.find("BM_ReloadUnchanged");
    std::printf("first load of %d conversations (%.1f MB) on one thread %.1f ms (CPU %.1f ms), reading the bytes "
                "only on one thread %.1f ms (CPU %.1f ms), ratio %.2f (CPU %.2f) (aim: at most 3); a reload with "
                "nothing changed %.1f ms\n",
                ConversationCount, double(Corpus::get().bytes()) / 1e6, wall->measured, cpu->measured, wall->baseline,
                cpu->baseline, wall->ratio(), cpu->ratio(),
                reload == reporter.perIteration.end() ? 0.0 : reload->second);
    return std::max(wall->ratio(), cpu->ratio()) <= 3.0 ? 0 : 1;
}
