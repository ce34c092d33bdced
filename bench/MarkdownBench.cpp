// About 1 MB of reply-like Markdown (paragraphs with inline markup, headings, lists, fenced code,
// pipe tables, quotes) through our block parser, and through md4c's md_parse (GitHub dialect,
// callbacks that only count) in the same run. md4c reads UTF-8 and we read the QString, each
// converted before the timing. Aims: the block parse not slower than md4c; parse plus the
// inline styling of every block text (what a finished reply costs before layout) within 2x of
// md4c alone.
#include "BenchSupport.h"
#include "ReplyText.h"

#include "markdown/InlineMarkdown.h"
#include "markdown/MarkdownParser.h"

#include <cstdio>
#include <md4c.h>

namespace {
constexpr qsizetype targetBytes = 1000 * 1000;

class ReplyCorpus {
public:
    static const ReplyCorpus& get()
    {
        static const ReplyCorpus corpus;
        return corpus;
    }
    const QString& text() const { return m_text; }
    const QByteArray& utf8() const { return m_utf8; }

private:
    ReplyCorpus() : m_text(ReplyText::atLeast(targetBytes)), m_utf8(m_text.toUtf8()) {}

    QString m_text;
    QByteArray m_utf8;
};

void countBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * ReplyCorpus::get().utf8().size());
}

void BM_MarkdownParse(benchmark::State& state)
{
    const QString& text = ReplyCorpus::get().text();
    for (auto _ : state) {
        const QList<MarkdownBlock> blocks = MarkdownParser::parse(text);
        benchmark::DoNotOptimize(blocks.size());
    }
    countBytes(state);
}
BENCHMARK(BM_MarkdownParse)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Every text the blocks show, styled in one reading, as the block model does it.
qsizetype styleEvery(const QList<MarkdownBlock>& blocks)
{
    QStringList texts;
    for (const MarkdownBlock& block : blocks)
        texts += block.inlineTexts();
    qsizetype ranges = 0;
    for (const StyledText& styled : asMarkdown(texts))
        ranges += styled.ranges.size();
    return ranges;
}

void BM_MarkdownParseAndStyle(benchmark::State& state)
{
    const QString& text = ReplyCorpus::get().text();
    for (auto _ : state) {
        const QList<MarkdownBlock> blocks = MarkdownParser::parse(text);
        benchmark::DoNotOptimize(styleEvery(blocks));
    }
    countBytes(state);
}
BENCHMARK(BM_MarkdownParseAndStyle)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The peer: md4c reading blocks and inlines, every callback only counting.
void BM_Md4cGithub(benchmark::State& state)
{
    const QByteArray& utf8 = ReplyCorpus::get().utf8();
    MD_PARSER parser {};
    parser.flags = MD_DIALECT_GITHUB;
    parser.enter_block = [](MD_BLOCKTYPE, void*, void* count) { return ++*static_cast<long*>(count), 0; };
    parser.leave_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.enter_span = [](MD_SPANTYPE, void*, void* count) { return ++*static_cast<long*>(count), 0; };
    parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.text = [](MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void* count) { return ++*static_cast<long*>(count), 0; };
    for (auto _ : state) {
        long count = 0;
        if (md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &count) != 0)
            state.SkipWithError("md4c failed");
        benchmark::DoNotOptimize(count);
    }
    countBytes(state);
}
BENCHMARK(BM_Md4cGithub)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

int main(int argc, char** argv)
{
    const auto record = BenchSupport::runAndRecord(argc, argv);
    const double megabytes = double(ReplyCorpus::get().utf8().size()) / 1e6;
    bool met = true;
    if (const auto parse = BenchSupport::compare(record, "BM_MarkdownParse", "BM_Md4cGithub")) {
        std::printf("block parse %.0f MB/s, md4c %.0f MB/s, ratio %.2f (aim: at most 1)\n",
                    megabytes / (parse->measured / 1e3), megabytes / (parse->baseline / 1e3), parse->ratio());
        met = met && parse->ratio() <= 1.0;
    }
    if (const auto styled = BenchSupport::compare(record, "BM_MarkdownParseAndStyle", "BM_Md4cGithub")) {
        std::printf("parse + inline styling %.0f MB/s, md4c %.0f MB/s, ratio %.2f (aim: at most 2)\n",
                    megabytes / (styled->measured / 1e3), megabytes / (styled->baseline / 1e3), styled->ratio());
        met = met && styled->ratio() <= 2.0;
    }
    return met ? 0 : 1;
}
