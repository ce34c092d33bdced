/*
 * Tests a colour of four doubles: reading and printing hex text, luminance and source-over
 * blending, JSON and hashing. Two hex readers are checked against the same invalid texts, since
 * fromHex answers with black at the given opacity and fromValidatedHex with nothing. A colour
 * built directly may hold channels outside 0 to 1, so printing and blending have to bring them
 * into range, while reading JSON clamps on the way in.
 */
#include "theme/ThemeColor.h"

#include "ThemeColors.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
constexpr double infinity = std::numeric_limits<double>::infinity();
// Comparisons with NaN are false, so a clamp made only of < and > tests would let it through. The
// tests below expect it to end up as 0.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(ThemeColorHex, ValidTextsGiveTheirChannelsAndOptionalAlpha)
{
    struct Case {
        const char16_t* text;
        ThemeColor expected; // with 0.4 as the opacity argument
    };
    // A short form doubles each digit: a is AA = 170, b is BB = 187 and c is CC = 204.
    const ThemeColor abc(170 / 255.0, 187 / 255.0, 204 / 255.0, 0.4);
    // Whitespace and # signs are dropped at both ends. The fourth digit of F008 doubles to 88,
    // which is 136, and the last pair of FF000080 is 128; both replace the 0.4.
    const Case cases[] = {
        {u"#abc", abc},
        {u"abc", abc},
        {u" #ABC\n", abc},
        {u"\t#abc\r", abc},
        {u"##1A2B3C##", ThemeColor(0x1A / 255.0, 0x2B / 255.0, 0x3C / 255.0, 0.4)},
        {u"FF000080", ThemeColor(1, 0, 0, 128 / 255.0)}, // alpha digits win over the argument
        {u"F008", ThemeColor(1, 0, 0, 136 / 255.0)},
        {u"8", ThemeColor(0, 0, 0, 0.4)}, // invalid: one digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        expectColor(ThemeColor::fromHex(c.text, 0.4), c.expected);
    }
    // Without alpha digits the validated reader is opaque.
    expectColor(*ThemeColor::fromValidatedHex(u"#abc"), ThemeColor(170 / 255.0, 187 / 255.0, 204 / 255.0, 1));
    expectColor(*ThemeColor::fromValidatedHex(u"F008"), ThemeColor(1, 0, 0, 136 / 255.0));
}

TEST(ThemeColorHex, InvalidTextsGiveBlackAtTheGivenOpacityOrNothing)
{
    // A general number parser may accept a sign or a 0x prefix, so these rows require every
    // character to be a hex digit. A # or space is tolerated at the ends only, and a text of
    // nothing but # signs counts as empty.
    const char16_t* invalid[] = {
        u"12345", u"1234567", u"", u"###", u"12G456", u"12 456", u"0x123456", u"+123456", u"-123456",
        u"12#456", u"123456789", u"\u0661\u0662\u0663", // Arabic-Indic digits are not hex digits
    };
    for (const char16_t* text : invalid) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(ThemeColor::fromHex(text, 0.4), ThemeColor(0, 0, 0, 0.4));
        EXPECT_FALSE(ThemeColor::fromValidatedHex(text).has_value());
    }
}

TEST(ThemeColorHex, OpacityArgumentIsClamped)
{
    EXPECT_EQ(ThemeColor::fromHex(u"FFFFFF", 1.7).a, 1.0);
    EXPECT_EQ(ThemeColor::fromHex(u"FFFFFF", -0.2).a, 0.0);
    // Two failures at once: the text gives black, and the NaN opacity becomes 0 instead of
    // reaching the colour.
    EXPECT_EQ(ThemeColor::fromHex(u"nope", notANumber).a, 0.0);
}

TEST(ThemeColorHex, PrintsShortFormExactlyWhenTheOpacityRoundsToFF)
{
    struct Case {
        ThemeColor colour;
        const char* expected;
    };
    // The choice of form follows the rounded byte: 0.9985 * 255 is 254.6 and prints as FF, so the
    // alpha digits are left out, while 0.998 * 255 is 254.49 and prints as FE.
    const Case cases[] = {
        {{1, 0.5, 0, 1}, "#FF8000"}, // 127.5 rounds away from zero
        {{1, 1, 1, 0.9985}, "#FFFFFF"},
        {{1, 1, 1, 0.999}, "#FFFFFF"},
        {{1, 1, 1, 0.998}, "#FFFFFFFE"},
        {{0, 0, 0, 0}, "#00000000"},
        {{0x1A / 255.0, 0x2B / 255.0, 0x3C / 255.0, 0.5}, "#1A2B3C80"},
        // Values only a decoded file can hold print clamped instead of overflowing.
        {{1.2, -0.3, notANumber, 1}, "#FF0000"},
        {{infinity, -infinity, 0.5, 7}, "#FF0080"},
        {{0, 0, 0, notANumber}, "#00000000"},
        {{0, 0, 0, -infinity}, "#00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.colour.hexString().toStdString(), c.expected);
    }
    // Printing and reading back give the same text.
    EXPECT_EQ(ThemeColor::fromHex(u"#1a2b3c80", 1).hexString(), QStringLiteral("#1A2B3C80"));
}

TEST(ThemeColorMath, RelativeLuminanceUsesTheWcagThreshold)
{
    EXPECT_DOUBLE_EQ(ThemeColor(1, 1, 1, 1).relativeLuminance(), 1.0);
    EXPECT_DOUBLE_EQ(ThemeColor(0, 0, 0, 1).relativeLuminance(), 0.0);
    // The threshold itself still takes the linear branch, and the opacity of 0 shows that
    // luminance ignores alpha. The next line is just above it and takes the power curve, with red
    // weighted by 0.2126.
    EXPECT_DOUBLE_EQ(ThemeColor(0.03928, 0.03928, 0.03928, 0).relativeLuminance(), 0.03928 / 12.92);
    EXPECT_DOUBLE_EQ(ThemeColor(0.04, 0, 0, 1).relativeLuminance(), 0.2126 * std::pow(0.095 / 1.055, 2.4));
}

TEST(ThemeColorMath, BlendsSourceOver)
{
    struct Case {
        const char* name;
        ThemeColor foreground;
        ThemeColor background;
        ThemeColor expected;
    };
    // For the translucent pair the opacity is 0.5 + 0.5 * 0.5 = 0.75, so red is 0.5 / 0.75 = 2/3
    // and blue 0.25 / 0.75 = 1/3. When both are clear that divisor is 0, and the result is clear
    // black. In the last row the sum is 0.5 + 3 * 0.5 = 2, which divides white down to 0.25 before
    // the opacity is capped at 1.
    const Case cases[] = {
        {"half black over white", {0, 0, 0, 0.5}, {1, 1, 1, 1}, {0.5, 0.5, 0.5, 1}},
        {"nothing over nothing", {0.3, 0.6, 0.9, 0}, {0.9, 0.1, 0.2, 0}, {0, 0, 0, 0}},
        {"opaque foreground wins", {0.2, 0.4, 0.6, 1}, {0.9, 0.9, 0.9, 0.3}, {0.2, 0.4, 0.6, 1}},
        {"translucent over translucent", {1, 0, 0, 0.5}, {0, 0, 1, 0.5}, {2 / 3.0, 0, 1 / 3.0, 0.75}},
        {"out-of-range channels are clamped", {1.2, -0.5, 0.5, 1}, {0, 0, 0, 1}, {1, 0, 0.5, 1}},
        {"opacity above one is capped", {1, 1, 1, 0.5}, {0, 0, 0, 3}, {0.25, 0.25, 0.25, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectColor(c.foreground.blended(c.background), c.expected);
    }
}

TEST(ThemeColorJson, ClampsDecodedValuesAndRequiresAllFourNumbers)
{
    // A file's colour outside the range would draw as no colour the editor can show or make
    // (text as invisible as its background), so it is brought into range as it is read.
    const auto decoded = ThemeColor::fromJson(QJsonObject{{"r", 1.2}, {"g", 0.25}, {"b", -0.1}, {"a", 7}});
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, ThemeColor(1, 0.25, 0, 1));
    // Values already in range pass through a second read unchanged. Both sides are optionals, so a
    // failed read would show up as well.
    EXPECT_EQ(ThemeColor::fromJson(decoded->toJson()), decoded);

    const QJsonObject broken[] = {
        {{"r", 1}, {"g", 0}, {"b", 0}},
        {{"r", 1}, {"g", "0"}, {"b", 0}, {"a", 1}},
        {{"r", 1}, {"g", QJsonValue::Null}, {"b", 0}, {"a", 1}},
    };
    for (const QJsonObject& object : broken) {
        QString error;
        EXPECT_FALSE(ThemeColor::fromJson(object, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(ThemeColor::fromJson(QJsonValue(1.0)).has_value());
}

TEST(ThemeColorJson, EqualColoursHashAlikeIncludingNegativeZero)
{
    EXPECT_EQ(ThemeColor(0, 0.5, 0, 1), ThemeColor(-0.0, 0.5, -0.0, 1));
    // Zero and negative zero compare equal but differ in their bits, so a hash over the raw bytes
    // would break the rule that equal keys hash alike. The 7 is the seed, the same on both sides.
    EXPECT_EQ(qHash(ThemeColor(0, 0.5, 0, 1), 7), qHash(ThemeColor(-0.0, 0.5, -0.0, 1), 7));
    // Equality has no tolerance, so even a difference of one millionth counts.
    EXPECT_NE(ThemeColor(0, 0.5, 0, 1), ThemeColor(0, 0.5, 0, 0.999999));
}
