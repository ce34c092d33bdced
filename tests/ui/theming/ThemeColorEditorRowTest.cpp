/*
 * Checks one colour row of the theme editor: the contrast badge, the hex field, the picker and the
 * recommended colour. The owner feeds a row through setColor() and setAgainst(), which recompute
 * its texts and badge without calling back. Edits travel the other way, with typed and picked
 * colours going to one callback and an accepted recommendation to another. The rules for the badge
 * and the recommendation are static functions, so they are tested with plain numbers as well as
 * through a row.
 */
#include "theme/ContrastEngine.h"
#include "ui/theming/ThemeColorEditorRowModel.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {
constexpr ThemeColor white{1, 1, 1, 1};
constexpr ThemeColor black{0, 0, 0, 1};

// The row with a recorder on both callbacks.
struct Recorded {
    ThemeColorEditorRowModel row;
    // Filled by commitHex() and pick(), in call order. useRecommended() must leave it alone.
    std::vector<ThemeColor> changes;
    std::vector<ThemeColor> recommendations;

    // Both lambdas capture this, so the object must stay where it was built for as long as the row
    // may call back.
    explicit Recorded(ThemeRole role) : row(role)
    {
        row.setOnChange([this](ThemeColor c) { changes.push_back(c); });
        row.setOnUseRecommended([this](ThemeColor c) { recommendations.push_back(c); });
    }
};

// The default tolerance covers the picker, whose colours pass through QColor and its 16-bit
// channels: 0.25 comes back as about 0.250004. Parsed hex is held to a tighter one.
void expectNear(ThemeColor actual, ThemeColor expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}
}

TEST(ColourRowBadge, FollowsTheUnroundedRatio)
{
    struct Case {
        double ratio;
        const char* text;
        bool danger;
        bool recommended;
    };
    // Both limits are inclusive and are tested before rounding: 4.4999 prints as 4.50 but is still
    // graded AA Large, and 2.9999 prints as 3.00 but is Below AA.
    const Case cases[] = {
        {21, "21.00:1 \u00B7 AA (4.5:1)", false, false},
        {4.6, "4.60:1 \u00B7 AA (4.5:1)", false, false},
        {4.5, "4.50:1 \u00B7 AA (4.5:1)", false, false},
        {4.4999, "4.50:1 \u00B7 AA Large (3:1)", false, true},
        {3.0, "3.00:1 \u00B7 AA Large (3:1)", false, true},
        {2.9999, "3.00:1 \u00B7 Below AA", true, true},
        {1, "1.00:1 \u00B7 Below AA", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        const ContrastBadge badge = ThemeColorEditorRowModel::badge(c.ratio, true, true);
        EXPECT_TRUE(badge.shown);
        EXPECT_EQ(badge.text, QString::fromUtf8(c.text));
        EXPECT_EQ(badge.danger, c.danger);
        EXPECT_EQ(badge.warning, c.danger); // the warning and the danger colour share the 3:1 line
        EXPECT_EQ(badge.offersRecommended, c.recommended);
    }
}

TEST(ColourRowBadge, ShowsNothingWithoutContrastAndNoButtonWithoutAHandler)
{
    // A ratio of 1 would raise the warning and offer the button, so it is the second argument
    // alone that hides everything.
    const ContrastBadge off = ThemeColorEditorRowModel::badge(1, false, true);
    EXPECT_FALSE(off.shown);
    EXPECT_FALSE(off.warning);
    EXPECT_FALSE(off.offersRecommended);
    // The third argument says whether someone handles the recommendation. Without a handler the
    // button must not appear, even at the worst ratio.
    EXPECT_FALSE(ThemeColorEditorRowModel::badge(1, true, false).offersRecommended);

    // The same through a row: a chat background row has no recommended colour.
    ThemeColorEditorRowModel row(ThemeRole::chatBackground);
    row.setShowsContrast(true);
    row.setColor(white);
    // White on white gives 1:1, so the warning shows. No callback is set on this row, unlike in
    // Recorded, and the button stays away.
    row.setAgainst(white);
    EXPECT_TRUE(row.showsBadge());
    EXPECT_TRUE(row.showsWarning());
    EXPECT_FALSE(row.showsUseRecommended());
}

TEST(ColourRowBadge, KeepsAFullStopInEveryLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = ThemeColorEditorRowModel::badge(4.6, true, true).text;
    // Restored before the check, so a failure cannot leave the German locale to other tests.
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(text.startsWith(QStringLiteral("4.60:1"))) << text.toStdString();
}

TEST(ColourRowBadge, MeasuresTheRowsColours)
{
    Recorded rec(ThemeRole::toolbarForeground);
    rec.row.setShowsContrast(true);
    rec.row.setColor(black);
    rec.row.setAgainst(white);
    // Black on white is the largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_EQ(rec.row.badgeText(), QString::fromUtf8("21.00:1 \u00B7 AA (4.5:1)"));
    EXPECT_FALSE(rec.row.showsUseRecommended());
    // Changing only the other colour must refresh the badge too; black on black drops it to 1:1.
    rec.row.setAgainst(black);
    EXPECT_TRUE(rec.row.badgeDanger());
    EXPECT_TRUE(rec.row.showsUseRecommended());
}

TEST(ColourRowHex, CommitsValidTextAndRestoresTheRest)
{
    const ThemeColor start = ThemeColor::fromHex(u"336699", 1);
    struct Case {
        const char* typed;
        std::optional<ThemeColor> reported;
        const char* shown;
    };
    // Spaces around the text are dropped and three digits are doubled. With eight digits the last
    // pair is alpha: FF is opaque and disappears from the shown text, while 80 stays.
    const Case cases[] = {
        {"12345", std::nullopt, "#336699"},
        {"not a colour", std::nullopt, "#336699"},
        {" #ff8000 ", ThemeColor(1, 128 / 255.0, 0, 1), "#FF8000"},
        {"#abc", ThemeColor::fromHex(u"AABBCC", 1), "#AABBCC"},
        {"FF8000FF", ThemeColor::fromHex(u"FF8000", 1), "#FF8000"},
        {"#FF800080", ThemeColor::fromHex(u"FF800080", 1), "#FF800080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Recorded rec(ThemeRole::accent);
        // Set before the signal is connected, so only the commit is counted.
        rec.row.setColor(start);
        int announced = 0;
        QObject::connect(&rec.row, &ThemeColorEditorRowModel::hexTextChanged, [&] { ++announced; });
        rec.row.commitHex(QString::fromUtf8(c.typed));
        EXPECT_EQ(rec.row.hexText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(announced, 1); // also for rejected text, so the field drops what was typed
        if (c.reported) {
            // An ASSERT, because the next line reads the first element.
            ASSERT_EQ(rec.changes.size(), 1u);
            expectNear(rec.changes[0], *c.reported, 1e-9);
        } else {
            EXPECT_TRUE(rec.changes.empty());
        }
        EXPECT_TRUE(rec.recommendations.empty());
    }
}

TEST(ColourRowHex, FollowsTheGivenColourWithoutReporting)
{
    Recorded rec(ThemeRole::accent);
    rec.row.setColor(ThemeColor(1, 0, 0, 0.5));
    // An alpha of 0.5 is 127.5 of 255, rounded to 128 or hex 80. The text becomes #FF000080, nine
    // characters with the sign.
    EXPECT_EQ(rec.row.hexText().size(), 9);
    EXPECT_TRUE(rec.row.hexText().endsWith(QStringLiteral("80")));
    rec.row.setColor(white);
    EXPECT_EQ(rec.row.hexText(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(rec.row.pickerColor(), QColor(255, 255, 255));
    // The owner sets colours with setColor(), so reporting them back would look like an edit by
    // the user.
    EXPECT_TRUE(rec.changes.empty());
}

TEST(ColourRowPicker, ClampsAndTurnsInvalidColoursBlack)
{
    Recorded rec(ThemeRole::accent);
    rec.row.setColor(white);
    rec.row.pick(QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f));
    // A default QColor is invalid. It is still reported, as opaque black, and the hex text
    // follows.
    rec.row.pick(QColor());
    ASSERT_EQ(rec.changes.size(), 2u);
    expectNear(rec.changes[0], ThemeColor(0.25, 0.5, 0.75, 0.5));
    EXPECT_EQ(rec.changes[1], black);
    EXPECT_EQ(rec.row.hexText(), QStringLiteral("#000000"));
}

TEST(ColourRowRecommended, AccentsSearchAndTextRolesTakeWhiteOrNearBlack)
{
    const ThemeColor paper = ThemeColor::fromHex(u"F7F7F4", 1);
    const ThemeColor nearBlack = ThemeColor::fromHex(u"111111", 1);
    // Accents are not swapped for white or near black: this yellow keeps its warm tone and is
    // darkened for the light paper.
    expectNear(ThemeColorEditorRowModel::recommended(ThemeRole::accent, ThemeColor::fromHex(u"DEA91E", 1), paper),
               ThemeColor(0.4206, 0.2127, 0, 1));
    EXPECT_EQ(ThemeColorEditorRowModel::recommended(ThemeRole::drawerAccent, ThemeColor::fromHex(u"DEA91E", 1), paper),
              ContrastEngine::recommendedAccent(ThemeColor::fromHex(u"DEA91E", 1), paper));

    // A dark text colour on a light background, a light one on a dark background.
    EXPECT_EQ(ThemeColorEditorRowModel::recommended(ThemeRole::codeForeground, ThemeColor::fromHex(u"888888", 1), paper),
              nearBlack);
    EXPECT_EQ(ThemeColorEditorRowModel::recommended(ThemeRole::codeForeground, ThemeColor::fromHex(u"DDDDDD", 1), nearBlack),
              white);
    // A light colour on mid-grey, where neither reaches 4.5: the higher ratio wins.
    const ThemeColor midGrey = ThemeColor::fromHex(u"777777", 1);
    // These ASSERTs guard the premise of the case. White reaches about 4.48 on this grey and near
    // black about 4.22, so both miss 4.5.
    ASSERT_LT(ContrastEngine::evaluate(white, midGrey).ratio, 4.5);
    ASSERT_LT(ContrastEngine::evaluate(nearBlack, midGrey).ratio, 4.5);
    const ThemeColor higher = ContrastEngine::evaluate(white, midGrey).ratio > ContrastEngine::evaluate(nearBlack, midGrey).ratio
        ? white : nearBlack;
    EXPECT_EQ(ThemeColorEditorRowModel::recommended(ThemeRole::userBubbleForeground, white, midGrey), higher);
    // Starting from near black gives the same answer as starting from white, so the row's present
    // colour does not sway the choice.
    EXPECT_EQ(ThemeColorEditorRowModel::recommended(ThemeRole::userBubbleForeground, nearBlack, midGrey), higher);

    // The choice itself: a tie gives white; lightness only decides when its colour reaches 4.5.
    EXPECT_TRUE(ThemeColorEditorRowModel::prefersWhite(true, 4.0, 4.0));
    EXPECT_TRUE(ThemeColorEditorRowModel::prefersWhite(false, 4.0, 4.0));
    // Light was asked for, but white misses 4.5, so the higher ratio decides, here near black with
    // 4.1 over 4.0.
    EXPECT_FALSE(ThemeColorEditorRowModel::prefersWhite(true, 4.0, 4.1));
    // Near black just reaches 4.5 and dark was asked for, so it wins although white has twice the
    // ratio.
    EXPECT_FALSE(ThemeColorEditorRowModel::prefersWhite(false, 9, 4.5));
    EXPECT_TRUE(ThemeColorEditorRowModel::prefersWhite(true, 4.5, 9));
}

TEST(ColourRowRecommended, ReportsThroughItsOwnCallback)
{
    Recorded rec(ThemeRole::userBubbleForeground);
    rec.row.setShowsContrast(true);
    rec.row.setColor(white);
    rec.row.setAgainst(white);
    rec.row.useRecommended();
    ASSERT_EQ(rec.recommendations.size(), 1u);
    // White on white offers near black. The row takes the colour over itself, as the hex text
    // shows, and the change callback stays silent.
    EXPECT_EQ(rec.recommendations[0], ThemeColor::fromHex(u"111111", 1));
    EXPECT_EQ(rec.row.hexText(), QStringLiteral("#111111"));
    EXPECT_TRUE(rec.changes.empty());
}
