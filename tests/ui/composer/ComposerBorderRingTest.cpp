/*
 * Checks the strokes chosen for a composer's border and the rectangles, or bands, said to contain
 * them. The first test paints each state's strokes into an image and looks for pixels that no band
 * touches. The second keeps the bands' total area well below the card's, since one band over the
 * whole card would satisfy the first. The third compares brushes, widths, insets and gradient
 * geometry with a table. The tests share only the list of states and the angle helper, so they can
 * run in any order.
 */
#include "ui/composer/ComposerBorderRing.h"
#include "ui/composer/ComposerStyle.h"

#include <QConicalGradient>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// The band test covers just the states listed here, so a new enum value has to be added by hand.
const ComposerBorderState allStates[] = {ComposerBorderState::Idle, ComposerBorderState::Hovered,
                                         ComposerBorderState::Focused, ComposerBorderState::Streaming,
                                         ComposerBorderState::Disabled};

// Degrees on [0, 360), where Qt's gradient and the sweep's angle agree.
double turn(double degrees)
{
    // `fmod` keeps the sign of its dividend, hence the added turn and the second `fmod`: -40 stays
    // -40, becomes 320 and remains 320, while 400 goes to 40, 400 and back to 40.
    return std::fmod(std::fmod(degrees, 360) + 360, 360);
}
}

// The scene graph shows the ring's image through the bands alone: a pixel painted outside them
// would never reach the screen, and overlapping bands would draw one pixel twice.
TEST(ComposerBorderRingTest, TheBandsHoldEveryPaintedPixelWithoutOverlapping)
{
    struct Case {
        const char* name;
        QSizeF size;
        double radius;
    };
    // Beside an ordinary card, these sizes strain the geometry: edges between whole pixels, a
    // height of 30 under two radii of 44, no rounding at all, and a box smaller than its own
    // corner radius.
    const Case cases[] = {
        {"composer card", {520, 70}, 22},
        {"fractional size", {520.5, 70.25}, 22},
        {"lower than two radii", {300, 30}, 22},
        {"square corners", {200, 60}, 0},
        {"smaller than the glow", {9, 7}, 22},
    };
    for (const Case& c : cases) {
        for (ComposerBorderState state : allStates) {
            for (bool still : {false, true}) {
                SCOPED_TRACE(::testing::Message() << c.name << ", state " << int(state) << (still ? ", still" : ""));
                const QList<ComposerBorderRing::Stroke> strokes =
                    ComposerBorderRing::strokes(state, true, still, 123, c.size);
                // The reach comes from the same strokes that are painted below, so the bands and
                // the image describe one look.
                const QList<QRectF> bands = ComposerBorderRing::bands(c.size, c.radius, ComposerBorderRing::reach(strokes));
                ASSERT_FALSE(bands.isEmpty());
                for (qsizetype i = 0; i < bands.size(); ++i) {
                    EXPECT_TRUE(QRectF(QPointF(0, 0), c.size).contains(bands[i])) << "band " << i;
                    // `QRectF::intersects` is false for rectangles that merely share an edge, so
                    // neighbouring bands may touch.
                    for (qsizetype j = i + 1; j < bands.size(); ++j)
                        EXPECT_FALSE(bands[i].intersects(bands[j])) << "bands " << i << " and " << j;
                }

                // Rounded up so that a cut-off last pixel is kept: 520.5 by 70.25 gives an image
                // of 521 by 71.
                QImage image(int(std::ceil(c.size.width())), int(std::ceil(c.size.height())),
                             QImage::Format_ARGB32_Premultiplied);
                // A new `QImage` holds uninitialised memory; without the fill, leftover alpha
                // would count as paint.
                image.fill(Qt::transparent);
                {
                    // The inner block ends the painter before the pixels are read.
                    QPainter painter(&image);
                    ComposerBorderRing::paint(painter, strokes, c.size, c.radius);
                }
                int painted = 0;
                int outside = 0;
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        if (qAlpha(image.pixel(x, y)) == 0)
                            continue;
                        ++painted;
                        // A pixel the item's fractional edge cuts shows through the part of it a band holds.
                        const QRectF pixel(x, y, 1, 1);
                        if (std::none_of(bands.begin(), bands.end(), [&](const QRectF& b) { return b.intersects(pixel); }))
                            ++outside;
                    }
                }
                // A blank image would have nothing outside the bands and pass the next check for
                // no reason.
                EXPECT_GT(painted, 0);
                EXPECT_EQ(outside, 0);
            }
        }
    }
}

TEST(ComposerBorderRingTest, TheBandsOfACardAreAThinRingNotTheCard)
{
    const QSizeF size(520, 70);
    const QList<ComposerBorderRing::Stroke> strokes =
        ComposerBorderRing::strokes(ComposerBorderState::Focused, false, false, 0, size);
    double area = 0;
    for (const QRectF& band : ComposerBorderRing::bands(size, 22, ComposerBorderRing::reach(strokes)))
        area += band.width() * band.height();
    // The card covers 36400, so the bands must stay under 10920. Adding up their areas counts
    // nothing twice as long as they don't overlap, which the test above checks.
    EXPECT_LT(area, 0.3 * size.width() * size.height());
}

TEST(ComposerBorderRingTest, EachFormStrokesItsLook)
{
    const QSizeF size(400, 60);
    // The expected angles below are not wrapped, so this must stay above 0 and at most 342: at 0,
    // `turn` would give 0 where 360 is expected.
    const double angle = 40;
    struct Case {
        const char* name;
        ComposerBorderState state;
        bool still;
        Qt::BrushStyle style; // of the top stroke
        double width;         // of the top stroke
        // Half the width for the solid and linear strokes, as 1.25 gives 0.625, and 0 for the
        // sweeps.
        double inset;
        double glowWidth;     // 0: no glow stroke under it
        double glowOpacity;
    };
    const Case cases[] = {
        {"disabled", ComposerBorderState::Disabled, false, Qt::SolidPattern, 0.8, 0.4, 0, 0},
        {"disabled under Reduce Motion", ComposerBorderState::Disabled, true, Qt::SolidPattern, 0.8, 0.4, 0, 0},
        {"still focused", ComposerBorderState::Focused, true, Qt::LinearGradientPattern, 1.25, 0.625, 0, 0},
        {"idle sweep", ComposerBorderState::Idle, false, Qt::ConicalGradientPattern, 1.0, 0, 0, 0},
        {"hovered sweep", ComposerBorderState::Hovered, false, Qt::ConicalGradientPattern, 1.0, 0, 0, 0},
        {"focused sweep", ComposerBorderState::Focused, false, Qt::ConicalGradientPattern, 1.25, 0, 11.25, 0.08},
        {"streaming sweep", ComposerBorderState::Streaming, false, Qt::ConicalGradientPattern, 1.3, 0, 9.3, 0.12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ComposerBorderRing::Stroke> strokes = ComposerBorderRing::strokes(c.state, false, c.still, angle, size);
        // Fatal, because `last()` below needs a non-empty list. The glow comes first and the top
        // stroke last.
        ASSERT_EQ(strokes.size(), c.glowWidth > 0 ? 2 : 1);
        const ComposerBorderRing::Stroke& top = strokes.last();
        EXPECT_EQ(top.brush.style(), c.style);
        EXPECT_DOUBLE_EQ(top.width, c.width);
        EXPECT_DOUBLE_EQ(top.inset, c.inset);
        EXPECT_DOUBLE_EQ(top.opacity, 1);
        if (c.style == Qt::SolidPattern) {
            EXPECT_EQ(top.brush.color(), ComposerStyle::disabledBorderColor(false));
        }
        if (c.style == Qt::LinearGradientPattern) {
            const auto* gradient = static_cast<const QLinearGradient*>(top.brush.gradient());
            EXPECT_EQ(gradient->finalStop().x(), size.width());
            const QList<QColor> colors = ComposerStyle::stillColors(c.state, false);
            ASSERT_EQ(gradient->stops().size(), colors.size());
            for (qsizetype i = 0; i < colors.size(); ++i)
                EXPECT_EQ(gradient->stops()[i].second, colors[i]) << "stop " << i;
        }
        if (c.style == Qt::ConicalGradientPattern) {
            // The sweep turns clockwise: Qt's anticlockwise gradient starts at minus the angle
            // and carries the colours in reverse, the strong one just behind the start.
            const auto* gradient = static_cast<const QConicalGradient*>(top.brush.gradient());
            EXPECT_DOUBLE_EQ(turn(gradient->angle()), 360 - angle);
            EXPECT_EQ(gradient->center(), QPointF(200, 30));
            const QList<QColor> colors = ComposerStyle::sweepColors(c.state, false);
            ASSERT_EQ(gradient->stops().size(), colors.size());
            // Three quarters of a turn anticlockwise is the same place as one quarter clockwise,
            // which is where the second sweep colour lands once the order is reversed.
            EXPECT_EQ(gradient->stops()[3].first, 0.75);
            EXPECT_EQ(gradient->stops()[3].second, colors[1]);
        }
        if (c.glowWidth > 0) {
            const ComposerBorderRing::Stroke& glow = strokes.first();
            EXPECT_DOUBLE_EQ(glow.width, c.glowWidth);
            EXPECT_DOUBLE_EQ(glow.opacity, c.glowOpacity);
            EXPECT_DOUBLE_EQ(glow.inset, 0);
            // The glow runs 18 degrees further clockwise than the top stroke: 302 against 320 for
            // an angle of 40.
            EXPECT_DOUBLE_EQ(turn(static_cast<const QConicalGradient*>(glow.brush.gradient())->angle()), 360 - angle - 18);
        }
    }
}
