#include "ProportionalFiguresFont.h"
#include "ui/kit/QuorKitRules.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {
double advance(const QFont& font, const char* text) { return QFontMetricsF(font).horizontalAdvance(QLatin1String(text)); }
}

// Figures keep their width as they change: a face whose digits are already of one width is kept
// as it is; a face with proportional default figures gives way to the fixed face, at the same
// size and weight.
TEST(FigureFont, digitsOfOneWidthWhateverTheDesktopFace)
{
    ASSERT_GE(QFontDatabase::addApplicationFontFromData(proportionalFiguresFont()), 0);
    QFont proportional(proportionalFiguresFamily);
    proportional.setPointSizeF(11);
    proportional.setWeight(QFont::DemiBold);
    ASSERT_LT(advance(proportional, "1111"), advance(proportional, "8888")) << "the fixture's figures are proportional";
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    const QFont mended = QuorKitRules::figures(proportional, fixed);
    EXPECT_TRUE(QuorKitRules::hasEvenFigures(mended));
    EXPECT_DOUBLE_EQ(advance(mended, "1,111"), advance(mended, "8,000"));
    EXPECT_EQ(mended.family(), fixed.family());
    EXPECT_DOUBLE_EQ(mended.pointSizeF(), 11);
    EXPECT_EQ(mended.weight(), QFont::DemiBold);

    // A monospaced face, as any with figures of one width, is kept as it is.
    QFont even = fixed;
    even.setPointSizeF(13);
    even.setWeight(QFont::Medium);
    EXPECT_EQ(QuorKitRules::figures(even, QFont(proportionalFiguresFamily)), even);
}
