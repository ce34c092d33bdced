// Loading every saved conversation measured beside merely reading the same files' bytes, in the
// same run: the drawer reloads the whole folder each time it opens, so decoding may cost at most
// three times the reading it cannot avoid.
#include "BenchSupport.h"

#include "engine/ConversationStore.h"
#include "platform/FakeSyncFolder.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdio>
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

void BM_LoadAll(benchmark::State& state)
{
    PreferenceStore preferences;
    FakeSyncFolder sync;
    ConversationStore store(Corpus::get().folder(), &preferences, &sync);
    for (auto _ : state) {
        store.loadAll();
        if (store.savedConversations().size() != ConversationCount)
            state.SkipWithError("not every conversation loaded");
    }
    state.counters["bytes"] = double(Corpus::get().bytes());
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);

// The floor: the same listing and the same reads, without decoding a byte.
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
BENCHMARK(BM_ReadBytesOnly)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);
}

int main(int argc, char** argv)
{
    const auto times = BenchSupport::runAndCompare(argc, argv, "BM_LoadAll", "BM_ReadBytesOnly");
    if (!times)
        return 0; // a filter left one out: nothing to compare
    const double ratio = times->ratio(); // both in milliseconds
    std::printf("loadAll of %d conversations (%.1f MB) %.1f ms, reading the bytes only %.1f ms, ratio %.2f "
                "(aim: at most 3)\n",
                ConversationCount, double(Corpus::get().bytes()) / 1e6, times->measured, times->baseline, ratio);
    return ratio <= 3.0 ? 0 : 1;
}
