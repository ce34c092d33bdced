// The composer editor's measurement of a very long draft beside one bare QTextLayout pass over
// the same text, font and width, in the same run. A measurement must stay one layout of the
// draft: no second layout, no extra copies (aim: within 1.5x of the bare pass).
#include "BenchSupport.h"

#include "ui/composer/ComposerPresentationController.h"
#include "ui/composer/ComposerTextMeasurer.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextLayout>
#include <cstdio>

namespace {
constexpr double width = 600;

// About 200 KB of prose in paragraphs, as a pasted document would be.
const QString& longDraft()
{
    static const QString text = [] {
        const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank. ");
        QString result;
        while (result.size() * qsizetype(sizeof(QChar)) < 200 * 1024) {
            for (int i = 0; i < 12; ++i)
                result += sentence;
            result += QLatin1Char('\n');
        }
        return result;
    }();
    return text;
}

QFont bodyFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(13);
    return font;
}

void BM_PublishHeight(benchmark::State& state)
{
    ComposerPresentationController controller;
    ComposerTextMeasurer measurer;
    measurer.setController(&controller);
    measurer.setFont(bodyFont());
    measurer.setEditorHeight(52); // multi-line: the width less the padding is measured
    measurer.setText(longDraft());
    measurer.setWidth(width);
    for (auto _ : state)
        measurer.publishHeight();
    benchmark::DoNotOptimize(controller.measuredTextHeight());
}
BENCHMARK(BM_PublishHeight)->Unit(benchmark::kMillisecond);

// One QTextLayout per paragraph, lines broken at the same usable width: the least work any
// measurement of this text can do.
void BM_BareTextLayout(benchmark::State& state)
{
    const QString& text = longDraft();
    const QFont font = bodyFont();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    const double usable = width - 2 * ComposerTextMeasurer::multiLinePadding;
    for (auto _ : state) {
        QTextLayout layout(text, font);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        double height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(usable);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_BareTextLayout)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // fonts and text layout need the GUI application
    const auto times = BenchSupport::runAndCompare(argc, argv, "BM_PublishHeight", "BM_BareTextLayout");
    if (!times)
        return 0;
    std::printf("publishHeight %.2f ms, bare QTextLayout %.2f ms, ratio %.2f (aim: within 1.5)\n",
                times->measured, times->baseline, times->ratio());
    return 0;
}
