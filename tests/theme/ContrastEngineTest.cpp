/*
 * Checks the contrast arithmetic behind theme colours: a pair of colours becomes a ratio and a
 * level, a ratio alone becomes a level, and an accent is shifted until it stands out from its
 * background. The first three tests walk tables of literal colours or ratios, and the last feeds
 * recommended accents back into evaluate to confirm the ratios they reach. The tests share only
 * one precomputed mid-grey luminance.
 */
#include "theme/ContrastEngine.h"

#include "ThemeColors.h"

#include <gtest/gtest.h>

namespace {
// Black at half opacity over white composites to 0.5 per channel, so the translucent rows can
// state their ratio as a formula on this luminance instead of a rounded literal.
const double midGreyLuminance = ThemeColor(0.5, 0.5, 0.5, 1).relativeLuminance();
} // namespace

TEST(ContrastEngineEvaluate, RatiosOfOpaqueAndTranslucentPairs)
{
    struct Case {
        const char* name;
        ThemeColor foreground;
        ThemeColor background;
        double ratio;
        ContrastLevel level;
    };
    // A ratio is (lighter + 0.05) / (darker + 0.05), so black and white give 1.05 / 0.05 = 21 in
    // either order, and two equal colours give 1.
    const Case cases[] = {
        {"black on white", {0, 0, 0, 1}, {1, 1, 1, 1}, 21, ContrastLevel::aa},
        {"white on white", {1, 1, 1, 1}, {1, 1, 1, 1}, 1, ContrastLevel::belowAA},
        {"half black on white is mid grey", {0, 0, 0, 0.5}, {1, 1, 1, 1}, 1.05 / (midGreyLuminance + 0.05),
         ContrastLevel::aaLarge},
        {"clear background reads as white", {0, 0, 0, 1}, {0, 0, 0, 0}, 21, ContrastLevel::aa},
        {"clear on clear", {0, 0, 0, 0}, {0.2, 0.2, 0.2, 0}, 1, ContrastLevel::belowAA},
        // The foreground goes over the background as given (black, its own opacity then
        // dropped); only the background goes over white (mid grey).
        {"translucent on translucent", {0, 0, 0, 0.5}, {0, 0, 0, 0.5}, (midGreyLuminance + 0.05) / 0.05,
         ContrastLevel::aa},
        {"order does not matter", {1, 1, 1, 1}, {0, 0, 0, 1}, 21, ContrastLevel::aa},
        {"out-of-range channels are clamped", {-3, -3, -3, 1}, {7, 7, 7, 1}, 21, ContrastLevel::aa},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ContrastResult result = ContrastEngine::evaluate(c.foreground, c.background);
        EXPECT_NEAR(result.ratio, c.ratio, 1e-9);
        EXPECT_EQ(result.level, c.level);
    }
    // Ties the formula to a fixed figure: the luminance is about 0.214, so 1.05 / 0.264 is about
    // 3.977. Without this line an error in relativeLuminance would shift expected and actual
    // values together.
    EXPECT_NEAR(1.05 / (midGreyLuminance + 0.05), 3.977, 1e-3);
}

TEST(ContrastEngineEvaluate, ThresholdsIncludeEquality)
{
    struct Case {
        double ratio;
        ContrastLevel level;
        const char* label;
    };
    // The rows at exactly 4.5 and 3.0 would fail if the limits were compared with > instead of >=.
    // Their neighbours just below show that a ratio is not rounded up into a level.
    const Case cases[] = {
        {21, ContrastLevel::aa, "AA (4.5:1)"},
        {4.5, ContrastLevel::aa, "AA (4.5:1)"},
        {4.4999, ContrastLevel::aaLarge, "AA Large (3:1)"},
        {3.0, ContrastLevel::aaLarge, "AA Large (3:1)"},
        {2.9999, ContrastLevel::belowAA, "Below AA"},
        {1, ContrastLevel::belowAA, "Below AA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(ContrastEngine::level(c.ratio), c.level);
        EXPECT_EQ(label(c.level).toStdString(), c.label);
    }
}

TEST(ContrastEngineRecommendedAccent, SearchesDarkestFirstForThreeToOne)
{
    struct Case {
        const char* name;
        ThemeColor accent;
        ThemeColor background;
        ThemeColor expected;
    };
    const ThemeColor gold = hex(u"DEA91E");
    const ThemeColor red(1, 0, 0, 1);
    // The opacity of 0.7 tells an untouched accent from a shifted one, since the shifted results
    // in this table have opacity 1.
    const ThemeColor passing(0.1, 0.2, 0.3, 0.7);
    // In the gold row blue is 0x1E / 255 = 0.118, and taking away 0.45 goes below zero, so 0 is
    // expected. The dark grey 0x33 is 0.2, lightened by 0.2 to 0.4.
    const Case cases[] = {
        // Darkening by the full 0.45 is tried first and already reaches 3:1.
        {"default light accent on its chat background", gold, hex(u"F7F7F4"),
         {gold.r - 0.45, gold.g - 0.45, 0, 1}},
        // On a dark background no darkening helps: the smallest lightening that reaches 3:1.
        {"dark grey on the default dark chat background", hex(u"333333"), hex(u"111214"), {0.4, 0.4, 0.4, 1}},
        {"an accent that already reaches 3:1 is returned as is", passing, {1, 1, 1, 1}, passing},
        // Nothing reaches 3:1 on this grey: the best candidate is the darkest red.
        {"no candidate reaches 3:1", red, hex(u"757575"), {0.55, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ThemeColor result = ContrastEngine::recommendedAccent(c.accent, c.background);
        EXPECT_NEAR(result.r, c.expected.r, 1e-9);
        EXPECT_NEAR(result.g, c.expected.g, 1e-9);
        EXPECT_NEAR(result.b, c.expected.b, 1e-9);
        EXPECT_EQ(result.a, c.expected.a);
    }
}

TEST(ContrastEngineRecommendedAccent, DocumentedFigures)
{
    const ThemeColor background = hex(u"F7F7F4");
    EXPECT_NEAR(ContrastEngine::evaluate(hex(u"DEA91E"), background).ratio, 2.0, 0.05);
    const ThemeColor shifted = ContrastEngine::recommendedAccent(hex(u"DEA91E"), background);
    // 0xDE / 255 is 0.8706 and 0xA9 / 255 is 0.6627; less 0.45 they give the two figures here.
    EXPECT_NEAR(shifted.r, 0.4206, 1e-4);
    EXPECT_NEAR(shifted.g, 0.2127, 1e-4);
    EXPECT_NEAR(ContrastEngine::evaluate(shifted, background).ratio, 9.06, 0.01);

    const ThemeColor lifted = ContrastEngine::recommendedAccent(hex(u"333333"), hex(u"111214"));
    EXPECT_NEAR(ContrastEngine::evaluate(lifted, hex(u"111214")).ratio, 3.26, 0.01);
    // The step before it still falls short.
    EXPECT_LT(ContrastEngine::evaluate(ThemeColor(0.35, 0.35, 0.35, 1), hex(u"111214")).ratio, 3.0);
}
