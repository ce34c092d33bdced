// One full filter pass of the model picker with a two-letter search over 12 providers of 400
// realistic model ids each, beside a bare loop that only lower-cases the same ids and tests the
// search text, in the same run. The pass also asks each model's capabilities and, where the id
// does not match, its friendly name, so it may cost a few times the bare loop (aim: within 10x).
#include "BenchSupport.h"

#include "chat/ProviderCredentials.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "engine/AgentEngine.h"
#include "engine/ModelMemoryStore.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "ui/models/ChatModelPickerSheetModel.h"
#include "ui/models/ModelRecentsStore.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {
// Together these give 12 x 400 = 4800 ids per pass, the same count for both benchmarks, so their
// times compare directly.
constexpr int ProviderCount = 12;
constexpr int ModelsPerProvider = 400;
// Has to stay lower case: the bare loop searches lower-cased ids for it. It occurs in three of the
// ten families (mistral, gemini, o3-mini), so the bare loop keeps 120 ids per provider, 1440 in
// all.
const QString query = QStringLiteral("mi");

// The provider number shifts where the family cycle begins, and the closing index keeps ids
// distinct within one provider. For provider 2 and n = 13 the family is (13 + 2) % 10 = 5 and the
// two-digit part 13 % 12 + 1 = 2, giving "qwen2.5-coder-32b-2025-02-v13".
QStringList realisticModels(int provider)
{
    static const char* families[] = {"gpt-4o",          "claude-3-5-sonnet", "llama-3.1-70b-instruct", "mistral-large",
                                     "gemini-1.5-flash", "qwen2.5-coder-32b", "deepseek-r1-distill",    "o3-mini",
                                     "phi-4-reasoning",  "command-r-plus"};
    QStringList models;
    for (int n = 0; n < ModelsPerProvider; ++n)
        models.append(QStringLiteral("%1-%2-%3-v%4")
                          .arg(QString::fromLatin1(families[(n + provider) % 10]))
                          .arg(2024 + n % 2)
                          .arg(n % 12 + 1, 2, 10, QLatin1Char('0'))
                          .arg(n));
    return models;
}

// Owns everything one filter pass needs. The stores are installed as raw pointers, so this object
// must outlive their installation.
struct Setup {
    QTemporaryDir dir;
    PreferenceStore preferences;
    MemoryKeychainStore keychain;
    std::unique_ptr<ModelMemoryStore> memories;
    std::unique_ptr<ModelRecentsStore> recents;
    std::unique_ptr<AgentEngine> engine;
    std::unique_ptr<ChatModelPickerSheetModel> sheet;

    // The stores are installed before the engine and the sheet exist, so either can already look
    // them up while being built. The recents store keeps to the same preferences object.
    Setup()
    {
        PreferenceStore::install(&preferences);
        KeychainStore::install(&keychain);
        memories = std::make_unique<ModelMemoryStore>(QDir(dir.path()).filePath(QStringLiteral("memory.json")));
        ModelMemoryStore::install(memories.get());
        recents = std::make_unique<ModelRecentsStore>(&preferences);
        ModelRecentsStore::install(recents.get());
        engine = std::make_unique<AgentEngine>(nullptr, [](const QString&, const QString&) {
            AgentEngine::ProviderList list;
            for (int p = 0; p < ProviderCount; ++p) {
                const QStringList models = realisticModels(p);
                list.append(std::make_shared<OpenAICompatibleProvider>(
                    QStringLiteral("provider-%1").arg(p), QStringLiteral("Provider %1").arg(p), models, models.first(),
                    QUrl(QStringLiteral("http://127.0.0.1:9/v1")), true));
            }
            return list;
        });
        sheet = std::make_unique<ChatModelPickerSheetModel>();
        sheet->setEngine(engine.get());
        sheet->setQuery(query);
    }
    // Reverse of the constructor: the sheet goes first because it was handed the engine's raw
    // pointer, and each store is uninstalled before the members are destroyed, so no installed
    // pointer is left dangling.
    ~Setup()
    {
        sheet.reset();
        engine.reset();
        ModelRecentsStore::install(nullptr);
        ModelMemoryStore::install(nullptr);
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }
};

void BM_FilterPass(benchmark::State& state)
{
    Setup setup;
    // Fetched once before the timing, so building the provider list does not count towards the
    // pass.
    const AgentEngine::ProviderList providers = setup.engine->availableProviders();
    for (auto _ : state) {
        qsizetype kept = 0;
        for (const AgentEngine::ProviderPtr& provider : providers)
            kept += setup.sheet->filteredModels(*provider).size();
        benchmark::DoNotOptimize(kept);
    }
}

void BM_BareLowercaseContains(benchmark::State& state)
{
    // Built up front for the same reason: only lower-casing and searching are timed.
    QList<QStringList> ids;
    for (int p = 0; p < ProviderCount; ++p)
        ids.append(realisticModels(p));
    for (auto _ : state) {
        qsizetype kept = 0;
        for (const QStringList& models : ids)
            for (const QString& id : models)
                kept += id.toLower().contains(query) ? 1 : 0;
        benchmark::DoNotOptimize(kept);
    }
}
}

// The report in main labels its times "us", so these units and that label belong together.
BENCHMARK(BM_FilterPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLowercaseContains)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Must come before the application object, whose constructor picks the platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The names must match the registered functions. Without a comparison nothing is printed, and
    // the exit code is 0 whatever the ratio.
    const auto times = BenchSupport::runAndCompare(argc, argv, "BM_FilterPass", "BM_BareLowercaseContains");
    if (times)
        std::printf("picker filter pass: %d x %d models, query \"mi\": %.1f us, bare loop %.1f us, ratio %.2f "
                    "(aim: within 10)\n",
                    ProviderCount, ModelsPerProvider, times->measured, times->baseline, times->ratio());
    return 0;
}
