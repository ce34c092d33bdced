/*
 * Pins down how the composer looks: button colours, the session cost text, the border's state and
 * the timing of its moving sweep. The colour and border tests are tables over ComposerStyle
 * functions that depend only on their arguments. The sweep tests install a ManualClock for the
 * whole process, move it by hand and call tick() or frameComing(), counting angleChanged as
 * repaints, so no real time passes. Each of them hands the clock back with Clock::install(nullptr)
 * at its end.
 */
#include "platform/Clock.h"
#include "ui/composer/ComposerBorderSweep.h"
#include "ui/composer/ComposerSessionCost.h"
#include "ui/composer/ComposerStyle.h"

#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
QColor rgba(int r, int g, int b, double a)
{
    QColor c(r, g, b);
    c.setAlphaF(float(a));
    return c;
}
const QColor yellow = QColor::fromRgbF(1.0f, 0.82f, 0.2f);
QColor onYellow() { return rgba(0, 0, 0, 0.92); }

// Colours compared as 8-bit channels, the precision a view shows.
void expectColor(const QColor& actual, const QColor& expected, const char* what)
{
    EXPECT_EQ(actual.rgba(), expected.rgba()) << what << ": " << actual.name(QColor::HexArgb).toStdString() << " vs "
                                              << expected.name(QColor::HexArgb).toStdString();
}
}

TEST(ComposerLooksTest, PrimaryButtonColoursInBothSchemes)
{
    struct Case {
        const char* name;
        bool dark, running, canSend;
        QColor fill, arrow, stroke;
    };
    // Fill and ring take the sendable look only when canSend is set and nothing runs. The arrow
    // follows canSend alone: the light running row keeps the idle fill of 0.06 but has the dark
    // arrow used on yellow.
    const Case cases[] = {
        {"light idle", false, false, false, rgba(0, 0, 0, 0.06), rgba(0, 0, 0, 0.35), rgba(0, 0, 0, 0.08)},
        {"dark idle", true, false, false, rgba(255, 255, 255, 0.075), rgba(255, 255, 255, 0.48), rgba(255, 255, 255, 0.10)},
        {"light sendable", false, false, true, yellow, onYellow(), rgba(0, 0, 0, 0.12)},
        {"dark sendable", true, false, true, yellow, onYellow(), rgba(0, 0, 0, 0.12)},
        {"light running", false, true, true, rgba(0, 0, 0, 0.06), onYellow(), rgba(0, 0, 0, 0.08)},
        {"dark running", true, true, false, rgba(255, 255, 255, 0.075), rgba(255, 255, 255, 0.48), rgba(255, 255, 255, 0.10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ComposerStyle::PrimaryButton look = ComposerStyle::primaryButton(c.dark, c.running, c.canSend);
        expectColor(look.fill, c.fill, "fill");
        expectColor(look.arrow, c.arrow, "arrow");
        expectColor(look.stroke, c.stroke, "ring");
        // The stop colour depends on the scheme only, so every row checks it, whether or not it is
        // running.
        expectColor(look.stop, c.dark ? rgba(255, 255, 255, 0.94) : rgba(0, 0, 0, 0.85), "stop");
    }
}

TEST(ComposerLooksTest, VoiceButtonIdleAndRecording)
{
    // Two colours found nowhere else in the expected looks: if they come back, the function passed
    // on the caller's ink and fill and did not use values of its own.
    const QColor ink(10, 20, 30), fill(200, 200, 200);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ComposerStyle::VoiceButton idle = ComposerStyle::voiceButton(dark, false, ink, fill);
        expectColor(idle.fill, fill, "idle fill");
        expectColor(idle.glyph, ink, "idle glyph");
        expectColor(idle.ring, dark ? rgba(255, 255, 255, 0.08) : rgba(0, 0, 0, 0.08), "idle ring");

        const QColor danger = dark ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xC0, 0x39, 0x2B);
        // Recording ignores the caller's ink and fill. Fill, ring and glyph all come from one
        // danger colour for the scheme, at 0.16, 0.35 and full strength.
        const ComposerStyle::VoiceButton recording = ComposerStyle::voiceButton(dark, true, ink, fill);
        expectColor(recording.fill, rgba(danger.red(), danger.green(), danger.blue(), 0.16), "recording fill");
        expectColor(recording.ring, rgba(danger.red(), danger.green(), danger.blue(), 0.35), "recording ring");
        expectColor(recording.glyph, danger, "recording glyph");
    }
}

TEST(ComposerLooksTest, SessionCostTextsColourAndBar)
{
    struct Case {
        double cost, cap;
        const char* label;
        bool nearCap, hasCap;
        double fraction;
    };
    // The cost has three decimals in every row, while the cap drops trailing zeros (5, 2.5,
    // 0.125). The near-cap mark starts at nine tenths inclusive: 4.5 of 5 is 0.9 and counts, 4.49
    // of 5 is 0.898 and does not. The bar's fraction is held between 0 and 1, so 7 of 5 gives 1
    // and a negative cost gives 0. A cap of 0 or -1 means no cap: its text goes away and the
    // fraction is 0.
    const Case cases[] = {
        {0.0123, 5, "Session $0.012 \u00B7 $5 cap", false, true, 0.0123 / 5},
        {4.5, 5, "Session $4.500 \u00B7 $5 cap", true, true, 0.9},
        {4.49, 5, "Session $4.490 \u00B7 $5 cap", false, true, 4.49 / 5},
        {7.0, 5, "Session $7.000 \u00B7 $5 cap", true, true, 1.0},
        {0.0123, 0, "Session $0.012", false, false, 0},
        {0.0123, -1, "Session $0.012", false, false, 0},
        {0.0123, 2.5, "Session $0.012 \u00B7 $2.5 cap", false, true, 0.0123 / 2.5},
        {0.0123, 0.125, "Session $0.012 \u00B7 $0.125 cap", false, true, 0.0123 / 0.125},
        {-0.5, 5, "Session -$0.500 \u00B7 $5 cap", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cost) + " cap " + std::to_string(c.cap));
        // A new object for each row, so no cost or cap is left over from the row before.
        ComposerSessionCost cost;
        cost.setSessionCostUSD(c.cost);
        cost.setSpendCapUSD(c.cap);
        EXPECT_EQ(cost.costLabel(), QString::fromUtf8(c.label));
        EXPECT_EQ(cost.nearCap(), c.nearCap);
        EXPECT_EQ(cost.hasCap(), c.hasCap);
        EXPECT_DOUBLE_EQ(cost.fraction(), c.fraction);
        EXPECT_EQ(cost.accessibilityLabel(), QStringLiteral("Session cost ") + cost.formattedSessionCost());
    }
}

TEST(ComposerLooksTest, BorderStateOverActivityAvailabilityFocusAndHover)
{
    using A = ComposerActivity;
    using B = ComposerBorderState;
    const A all[] = {A::Idle, A::Focused, A::Preparing, A::Thinking, A::Streaming, A::Tool, A::Recording};
    for (A activity : all) {
        // The two low bits stand for focus and hover, so 0 to 3 covers every combination for each
        // activity.
        for (int flags = 0; flags < 4; ++flags) {
            const bool focused = flags & 1, hovered = flags & 2;
            // The trace number packs both loops: 42 is the activity with value 4 while hovered and
            // not focused.
            SCOPED_TRACE(int(activity) * 10 + flags);
            // The second argument disables the border and wins over everything else, a running
            // activity or a recording included.
            EXPECT_EQ(ComposerStyle::borderState(activity, true, focused, hovered), B::Disabled);
            // The expected state is worked out by rank: a working engine first, then recording or
            // focus, then hover. Thinking with the editor focused is therefore Streaming, not
            // Focused.
            B expected = B::Idle;
            if (activity == A::Preparing || activity == A::Thinking || activity == A::Streaming || activity == A::Tool)
                expected = B::Streaming;
            else if (activity == A::Recording || activity == A::Focused || focused)
                expected = B::Focused;
            else if (hovered)
                expected = B::Hovered;
            EXPECT_EQ(ComposerStyle::borderState(activity, false, focused, hovered), expected);
            // The border sweeps only while something happens; focus or the pointer alone leave
            // it still.
            const bool sweeps = expected == B::Streaming || activity == A::Recording;
            // borderSweeps() takes the activity alone. The border state could not replace it,
            // since Recording and plain focus share the Focused state but only Recording sweeps.
            EXPECT_EQ(ComposerStyle::borderSweeps(activity), sweeps);
            EXPECT_EQ(ComposerStyle::surfaceLook(activity, false, focused, hovered, false, false, Qt::white)
                          .value(QStringLiteral("sweeps")).toBool(), sweeps);
        }
    }

    // Recording: focused border, danger base border at 0.75.
    const ComposerStyle::BaseBorder recording = ComposerStyle::baseBorder(A::Recording, false);
    EXPECT_DOUBLE_EQ(recording.lineWidth, 0.75);
    expectColor(recording.color, rgba(0xC0, 0x39, 0x2B, 0.34), "recording base border");
    // Idle with the editor focused: focused border, idle base border.
    EXPECT_EQ(ComposerStyle::borderState(A::Idle, false, true, false), B::Focused);
    const ComposerStyle::BaseBorder idle = ComposerStyle::baseBorder(A::Idle, true);
    EXPECT_DOUBLE_EQ(idle.lineWidth, 1.0);
    expectColor(idle.color, rgba(255, 255, 255, 0.10), "idle base border");
    // The tool look is the streaming one.
    const ComposerStyle::BorderLook tool = ComposerStyle::borderLook(ComposerStyle::borderState(A::Tool, false, false, false));
    EXPECT_DOUBLE_EQ(tool.period, 2.9);
    EXPECT_DOUBLE_EQ(tool.lineWidth, 1.3);
    EXPECT_DOUBLE_EQ(tool.glowBlur, 8);
    EXPECT_DOUBLE_EQ(tool.glowOpacity, 0.12);
    EXPECT_EQ(ComposerStyle::accessibilityValue(A::Tool), QStringLiteral("Processing with a tool"));
    expectColor(ComposerStyle::disabledBorderColor(false), rgba(0, 0, 0, 0.07), "disabled border");
}

TEST(ComposerLooksTest, SweepAngleIsTheClocksPhaseSinceTwoThousandOne)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    EXPECT_DOUBLE_EQ(ComposerStyle::sweepAngle(reference, 18), 0);
    // The angle is the share of the period that has passed, times 360: 4.5 s of 18 s is a quarter
    // turn, or 90 degrees.
    EXPECT_NEAR(ComposerStyle::sweepAngle(reference.addMSecs(4500), 18), 90, 1e-9);
    // Three whole turns of 2.9 s drop out and the remaining 1.45 s is half a turn. 2.9 has no
    // exact binary value, so the remainder carries a small error and the tolerance is wider than
    // above.
    EXPECT_NEAR(ComposerStyle::sweepAngle(reference.addMSecs(2900 * 3 + 1450), 2.9), 180, 1e-4);
    // Before the reference date the phase still runs forward.
    EXPECT_NEAR(ComposerStyle::sweepAngle(reference.addMSecs(-4500), 18), 270, 1e-9);
}

TEST(ComposerLooksTest, OnlyASweepingBorderRepaintsAndAtMostTwentyFourTimesASecond)
{
    ManualClock clock;
    Clock::install(&clock);
    struct Case {
        const char* name;
        ComposerBorderState state;
        bool still;
        int atMost;
        int atLeast;
    };
    // At 24 repaints a second, 2 s allow 48, and one more for the first tick. The lower limit of
    // 40 fails a sweep that hardly moves. The other two rows must not repaint at all.
    const Case cases[] = {
        {"streaming", ComposerBorderState::Streaming, false, 49, 40},
        {"disabled", ComposerBorderState::Disabled, false, 0, 0},
        {"still", ComposerBorderState::Streaming, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComposerBorderSweep sweep;
        sweep.setStill(c.still);
        sweep.setBorderState(c.state);
        // The spy is attached after the setters, so a signal they might send is not counted as a
        // repaint of the run.
        QSignalSpy repaints(&sweep, &ComposerBorderSweep::angleChanged);
        for (int step = 0; step < 400; ++step) { // 2 s in 5 ms steps
            clock.advanceMs(5);
            sweep.tick();
        }
        EXPECT_LE(repaints.count(), c.atMost);
        EXPECT_GE(repaints.count(), c.atLeast);
        // The rows with a limit of zero are the ones that must not sweep, so the limit doubles as
        // the expected flag.
        EXPECT_EQ(sweep.sweeping(), c.atMost > 0);
    }
    // The installed clock is a local of this test, so it has to be taken out before it goes out of
    // scope. The checks above are EXPECTs, which do not leave the test early, so this line is
    // reached after a failure as well.
    Clock::install(nullptr);
}

// While the window draws for another reason (a reply's refreshes, 30 a second, or keys), the sweep
// turns on those frames and its own timer waits two ticks from each: the border adds no frames.
TEST(ComposerLooksTest, TheSweepRidesOnFramesDrawnAnyway)
{
    ManualClock clock;
    Clock::install(&clock);
    ComposerBorderSweep sweep;
    sweep.setBorderState(ComposerBorderState::Streaming);
    QSignalSpy repaints(&sweep, &ComposerBorderSweep::angleChanged);
    for (int frame = 0; frame < 60; ++frame) { // 2 s of refreshes
        clock.advanceMs(33);
        sweep.frameComing();
        // A tick at 24 a second is about 41 ms, and 5 less leaves 36. That is longer than the 33
        // ms between these frames, so the sweep's own timer is not due before the next frame
        // comes.
        EXPECT_GT(sweep.msToNextTick(), 1000 / ComposerBorderSweep::framesPerSecond - 5) << "frame " << frame;
    }
    // At least 55 of the 60 frames must have turned the border; otherwise the quiet timer would
    // only mean that the sweep had stopped.
    EXPECT_GE(repaints.count(), 55);
    // Refreshes and keys slower than the sweep's own rate: it still adds no frame between them.
    for (int gap : {45, 50, 60, 70}) {
        clock.advanceMs(gap);
        sweep.frameComing();
        // Two ticks are about 83 ms, so even the widest gap of 70 ms ends before the sweep would
        // ask for a frame of its own.
        EXPECT_GT(sweep.msToNextTick(), gap) << "frames " << gap << " ms apart";
    }
    // Frames closer together than a ride-along step carry no new angle.
    const int before = int(repaints.count());
    // Only 5 ms after the last frame, the turn is too small, so frameComing() must leave the angle
    // and the count as they are.
    clock.advanceMs(5);
    sweep.frameComing();
    EXPECT_EQ(repaints.count(), before);
    // A still border rides on nothing.
    sweep.setStill(true);
    // 100 ms is longer than any gap above that led to a ride-along, so the unchanged count is due
    // to the still flag and not to a short wait.
    clock.advanceMs(100);
    sweep.frameComing();
    EXPECT_EQ(repaints.count(), before);
    Clock::install(nullptr);
}

// A turn too small to show is not repainted, but the border never falls behind the clock by
// more than one visible step and one frame's turn.
TEST(ComposerLooksTest, TheSweepRepaintsOnlyVisibleTurnsAndKeepsUpWithTheClock)
{
    ManualClock clock;
    Clock::install(&clock);
    const ComposerBorderState states[] = {ComposerBorderState::Idle, ComposerBorderState::Hovered,
                                          ComposerBorderState::Focused, ComposerBorderState::Streaming};
    for (ComposerBorderState state : states) {
        SCOPED_TRACE(int(state));
        const double period = ComposerStyle::borderLook(state).period;
        const double step = ComposerBorderSweep::visibleStep(state);
        // These limits give the checks below their meaning. A step of zero would let any repaint
        // pass as visible, and a very large one would stretch the allowed lag until nothing could
        // fail.
        ASSERT_GT(step, 0);
        ASSERT_LT(step, 10);
        ComposerBorderSweep sweep;
        sweep.setBorderState(state);
        // Holds the angle last painted. It changes only when the sweep's angle does, so it is what
        // a viewer sees between repaints.
        double shown = sweep.angle();
        for (int ms = 0; ms < 5000; ms += 5) {
            clock.advanceMs(5);
            sweep.tick();
            // The shorter way round the circle, whichever angle is ahead. For 350 and 10 the turn
            // is 340, and the smaller of 340 and 20 gives 20; a plain difference would report a
            // huge jump at each wrap past 360.
            const auto distance = [](double a, double b) {
                const double turn = std::fmod(a - b + 360.0, 360.0);
                return std::min(turn, 360.0 - turn);
            };
            if (sweep.angle() != shown) {
                EXPECT_GE(distance(sweep.angle(), shown), step) << "at " << ms << " ms";
                shown = sweep.angle();
            }
            // For Streaming, with a period of 2.9 s, one frame's turn is 360 / 2.9 / 24, about 5.2
            // degrees, added to the visible step. The last term only absorbs rounding.
            const double lagBound = step + 360.0 / period / ComposerBorderSweep::framesPerSecond + 1e-6;
            // Checked after every 5 ms step, also when nothing was repainted, so a sweep that
            // skips too many small turns is caught while it lags.
            EXPECT_LE(distance(ComposerStyle::sweepAngle(clock.now(), period), shown), lagBound) << "at " << ms << " ms";
        }
    }
    Clock::install(nullptr);
}
