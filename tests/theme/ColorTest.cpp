/*
 * Checks how colours are read from hex text, how light and dark pairs resolve, and how the runtime
 * hands out colours of the current theme. That theme is shared by the whole process, so the two
 * tests that replace it put the default one back at the end. One of them also relies on the
 * default being active when it starts. The last test updates the theme while other threads read
 * it.
 */
#include "theme/Color.h"
#include "theme/ThemePresets.h"
#include "theme/ThemeRuntime.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {
// Channels are given as 0 to 255 and stored as fractions, so 255 becomes exactly 1.0.
ThemeColor opaque(int r, int g, int b)
{
    return ThemeColor(r / 255.0, g / 255.0, b / 255.0, 1);
}
} // namespace

TEST(ColorFromHex, ReadsTheLowTwentyFourBitsOfOneHexNumber)
{
    struct Case {
        const char16_t* text;
        std::optional<ThemeColor> expected; // nullopt: the clear colour
    };
    const ThemeColor brand = opaque(0x10, 0xA3, 0x7F);
    // Every row is read as a single number cut to its low 24 bits. FF10A37F loses its top byte and
    // leaves 10A37F, while ABC is 0x000ABC, giving red 0, green 0x0A and blue 0xBC. Twenty F
    // digits need 80 bits, and saturating leaves all of the low bits set, hence white.
    const Case cases[] = {
        {u"10A37F", brand},
        {u"#10a37f", brand},
        {u"  ##10A37F#  ", brand},
        {u"10A37F and more", brand},     // scanning stops at the first non-hex character
        {u"10A37Fzz", brand},
        {u"0x10A37F", brand},            // the scanner's optional prefix
        {u"\t10A37F", brand},            // white space before the digits is skipped, not trimmed
        {u"FF10A37F", brand},            // eight digits: the low 24 bits
        {u"ABC", opaque(0, 0x0A, 0xBC)}, // one number, not the short RGB form
        {u"FFFFFFFFFFFFFFFFFFFF", opaque(255, 255, 255)}, // too large saturates
        {u"", std::nullopt},
        {u"#", std::nullopt},
        {u"   ", std::nullopt},
        {u"GHIJKL", std::nullopt},
        {u"0x", std::nullopt},
        {u"-10A37F", std::nullopt},
        {u"\n#10A37F", std::nullopt},    // the "#" is not at the trimmed edge
    };
    for (const Case& c : cases) {
        // Names the input in a failure message, since all the rows share the same two
        // expectations.
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const Color colour = Color::fromHex(c.text);
        if (c.expected) {
            EXPECT_EQ(colour, Color(*c.expected));
        } else {
            EXPECT_EQ(colour, Color::clear());
        }
    }
}

TEST(ColorFromHex, LightDarkPairFollowsTheAppearance)
{
    const Color colour = Color::fromHex(u"F4C542", u"FFD45B");
    EXPECT_EQ(colour.resolved(false), opaque(0xF4, 0xC5, 0x42));
    EXPECT_EQ(colour.resolved(true), opaque(0xFF, 0xD4, 0x5B));
    const Color faded = colour.opacity(0.5);
    EXPECT_DOUBLE_EQ(faded.light().a, 0.5);
    EXPECT_DOUBLE_EQ(faded.dark().a, 0.5);
    // Fading touches only alpha: the dark red channel, 0xFF, is still 1.0 rather than multiplied
    // down to 0.5.
    EXPECT_EQ(faded.dark().r, 1.0);
}

TEST(ThemeRuntimeTest, ColourCapturesTheThemeAtTheMomentOfTheCall)
{
    const Color before = ThemeRuntime::color(ThemeRole::accent);
    EXPECT_EQ(before.light(), ThemeColor::fromHex(u"DEA91E", 1));
    EXPECT_EQ(before.dark(), ThemeColor::fromHex(u"E7B438", 1));

    AppTheme midnight = ThemePresets::midnight();
    // Changes this local copy alone, so the preset fetched again elsewhere still has the role.
    midnight.dark.colors.remove(rawValue(ThemeRole::chipFill)); // a palette lacking a role
    ThemeRuntime::update(midnight);
    const Color after = ThemeRuntime::color(ThemeRole::accent);
    EXPECT_EQ(after.light(), ThemeColor::fromHex(u"5B8DEF", 1));
    EXPECT_EQ(after.dark(), ThemeColor::fromHex(u"7AA7FF", 1));
    EXPECT_EQ(before.light(), ThemeColor::fromHex(u"DEA91E", 1)); // already built: unchanged
    // The missing role comes from the default light palette, in the dark appearance too.
    EXPECT_EQ(ThemeRuntime::color(ThemeRole::chipFill).dark(), ThemePresets::quorspanLight()[ThemeRole::chipFill]);

    // Composited per appearance: Midnight's translucent white bubble over its own chat background.
    const Color layered = ThemeRuntime::layered(ThemeRole::assistantBubbleBackground, ThemeRole::chatBackground);
    // The light bubble is expected already mixed with its background, while the dark one must come
    // back just as the palette holds it.
    EXPECT_EQ(layered.light(), midnight.light[ThemeRole::assistantBubbleBackground].blended(
                                   midnight.light[ThemeRole::chatBackground]));
    EXPECT_EQ(layered.dark(), midnight.dark[ThemeRole::assistantBubbleBackground]);

    // The checks above are EXPECTs, which carry on after a failure, so this reset is still
    // reached.
    ThemeRuntime::update(ThemePresets::theme(ThemePresetID::quorspan));
}

TEST(ThemeRuntimeTest, ReadersOnOtherThreadsSeeOneWholeThemeAtATime)
{
    const AppTheme first = ThemePresets::paper();
    const AppTheme second = ThemePresets::ocean();
    // Each expected colour holds both appearances of one theme, so a light half from one and a
    // dark half from the other matches neither and is counted as torn.
    const Color firstAccent(first.light[ThemeRole::accent], first.dark[ThemeRole::accent]);
    const Color secondAccent(second.light[ThemeRole::accent], second.dark[ThemeRole::accent]);

    // Must come before the readers start: the default accent is neither of the two expected
    // colours and would count as torn.
    ThemeRuntime::update(first);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        // The readers use this function's locals by reference, so they have to be joined before it
        // returns. They count mismatches in an atomic and leave the one assertion to the main
        // thread.
        readers.emplace_back([&] {
            while (!stop.load()) {
                const Color accent = ThemeRuntime::color(ThemeRole::accent);
                if (accent != firstAccent && accent != secondAccent)
                    ++torn;
            }
        });
    }
    for (int i = 0; i < 2000; ++i)
        ThemeRuntime::update(i % 2 ? first : second);
    // Stopping and joining come before the count is read and before the default theme returns; a
    // reader still running then would see the default accent and count it as torn.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
    ThemeRuntime::update(ThemePresets::theme(ThemePresetID::quorspan));
}
