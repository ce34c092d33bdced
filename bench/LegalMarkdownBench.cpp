// The legal documents' block parser over about 1 MB of the three shipped documents repeated,
// beside splitting the same text at the same line breaks with no further work, in the same run.
// Aim: the parse within 5x of the split.
#include "BenchSupport.h"

#include "ui/onboarding/LegalDocumentLoader.h"
#include "ui/onboarding/LegalMarkdownParser.h"

#include <QStringView>
#include <cstdio>

namespace {
constexpr qsizetype targetBytes = 1000 * 1000;

const QString& corpus()
{
    static const QString text = [] {
        const LegalDocumentLoader loader; // the application's resources
        QString documents;
        for (LegalDocument document : LegalDocuments::allCases())
            documents += loader.body(document) + u'\n';
        QString all;
        while (all.toUtf8().size() < targetBytes)
            all += documents;
        return all;
    }();
    return text;
}

void countBytes(benchmark::State& state)
{
    static const qsizetype bytes = corpus().toUtf8().size();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_LegalBlocks(benchmark::State& state)
{
    const QString& text = corpus();
    for (auto _ : state) {
        const QList<LegalMarkdownParser::Block> blocks = LegalMarkdownParser::blocks(text);
        benchmark::DoNotOptimize(blocks.size());
    }
    countBytes(state);
}
BENCHMARK(BM_LegalBlocks)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The floor: every line as a view, at the parser's line breaks, and nothing else.
void BM_LineSplit(benchmark::State& state)
{
    const QStringView text(corpus());
    for (auto _ : state) {
        qsizetype lines = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (LegalMarkdownParser::isLineBreak(text.at(i))) {
                const QStringView line = text.sliced(start, i - start);
                benchmark::DoNotOptimize(line.data());
                ++lines;
                start = i + 1;
            }
        }
        benchmark::DoNotOptimize(text.sliced(start).data());
        benchmark::DoNotOptimize(lines);
    }
    countBytes(state);
}
BENCHMARK(BM_LineSplit)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

int main(int argc, char** argv)
{
    const auto comparison = BenchSupport::runAndCompare(argc, argv, "BM_LegalBlocks", "BM_LineSplit");
    if (!comparison)
        return 0;
    const double megabytes = double(corpus().toUtf8().size()) / 1e6;
    std::printf("legal blocks %.0f MB/s, line split %.0f MB/s, ratio %.2f (aim: at most 5)\n",
                megabytes / (comparison->measured / 1e3), megabytes / (comparison->baseline / 1e3), comparison->ratio());
    return comparison->ratio() <= 5.0 ? 0 : 1;
}
