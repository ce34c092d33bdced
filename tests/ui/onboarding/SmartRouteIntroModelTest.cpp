/*
 * Tests the timed introduction to smart routing, from its script of beats to the look of each
 * beat. The fixture replaces the clock with a manual timer source and records haptics, so steps
 * happen exactly when a test advances the time. start runs the script or, with reduced motion,
 * jumps to its end; finish stops it, switches routing on in the engine and reports. The second
 * group of tests needs no fixture, as it checks fixed values per beat and a model without an
 * engine.
 */
#include "OnboardingFixture.h"

#include "platform/Haptics.h"
#include "platform/ManualTimerSource.h"
#include "ui/onboarding/SmartRouteIntroModel.h"

#include <QSignalSpy>
#include <memory>

namespace {
using Beat = SmartRouteIntroModel::Beat;

// The introduction over the application's engine, timed by a manual timer source, with the
// haptic requests recorded.
class SmartRouteIntroModelTest : public OnboardingFixture {
protected:
    // The timer source and the haptics are installed before the model is built, so the model can't
    // pick up the real ones.
    void SetUp() override
    {
        OnboardingFixture::SetUp();
        TimerSource::install(&timers);
        Haptics::install(&haptics);
        intro = std::make_unique<SmartRouteIntroModel>();
        intro->setEngine(&makeEngine());
    }
    // The model goes first, while the timer source it may still have a timer in is installed. The
    // base class comes last because it destroys the engine the model was given.
    void TearDown() override
    {
        intro.reset();
        Haptics::install(nullptr);
        TimerSource::install(nullptr);
        OnboardingFixture::TearDown();
    }

    ManualTimerSource timers;
    RecordingHaptics haptics;
    std::unique_ptr<SmartRouteIntroModel> intro;
};

TEST_F(SmartRouteIntroModelTest, TheScriptStepsAtItsTimesAndEndsWithNoTimerLeft)
{
    struct Frame {
        qint64 atMs;
        Beat beat;
        double progress;
        bool actions;
    };
    // Each change is sampled one millisecond before it and at its exact time: Route at 550, Chosen
    // at 1500, and the actions at 1950, which is 450 after the chosen beat.
    const Frame frames[] = {
        {0, Beat::Ask, 0, false},       {549, Beat::Ask, 0, false},      {550, Beat::Route, 1, false},
        {1499, Beat::Route, 1, false},  {1500, Beat::Chosen, 1, false},  {1949, Beat::Chosen, 1, false},
        {1950, Beat::Chosen, 1, true},
    };
    EXPECT_EQ(intro->beat(), Beat::Idle);
    intro->start(false);
    for (const Frame& frame : frames) {
        // The frames hold absolute times, so the clock moves by the difference, for example 1 ms
        // from 549 to 550. The rows must stay in ascending order.
        timers.advanceMs(frame.atMs - timers.elapsedMs());
        SCOPED_TRACE(frame.atMs);
        EXPECT_EQ(intro->beat(), frame.beat);
        EXPECT_EQ(intro->routeProgress(), frame.progress);
        EXPECT_EQ(intro->showActions(), frame.actions);
    }
    // The last step must not schedule another one.
    EXPECT_EQ(timers.activeTimers(), 0);
    // Nothing of the script switches Vidod Urara on by itself.
    EXPECT_FALSE(prefs.contains(AgentEngine::Keys::smartRoutingEnabled));
    EXPECT_TRUE(haptics.events().isEmpty());
}

TEST_F(SmartRouteIntroModelTest, ReduceMotionLandsOnTheChosenBeatAtOnceWithoutATimer)
{
    // No time is advanced in this test, so the final state has to be reached within the call
    // itself.
    intro->start(true);
    EXPECT_EQ(intro->beat(), Beat::Chosen);
    EXPECT_EQ(intro->routeProgress(), 1);
    EXPECT_TRUE(intro->showActions());
    EXPECT_EQ(timers.activeTimers(), 0);
}

TEST_F(SmartRouteIntroModelTest, SkipMidScriptSwitchesVidodUraraOnTapsOnceThenFinishes)
{
    intro->start(false);
    // 200 ms is before the first step at 550, so the script is still on Ask with a timer pending.
    timers.advanceMs(200);
    // These start at values that can't pass, and are filled inside the signal. They prove that the
    // tap and the switch come before finished, not merely at some time during the call.
    qsizetype hapticsAtFinish = -1;
    bool routingOnAtFinish = false;
    QObject::connect(intro.get(), &SmartRouteIntroModel::finished, intro.get(), [&] {
        hapticsAtFinish = haptics.count(Haptics::Pattern::Generic);
        routingOnAtFinish = engine->smartRoutingEnabled();
    });
    QSignalSpy finished(intro.get(), &SmartRouteIntroModel::finished);

    intro->finish();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(hapticsAtFinish, 1);
    EXPECT_TRUE(routingOnAtFinish);
    EXPECT_EQ(prefs.boolValue(AgentEngine::Keys::smartRoutingEnabled), true);
    EXPECT_EQ(haptics.events(), (QList<RecordingHaptics::Event>{{Haptics::Pattern::Generic, 1.0}}));
    EXPECT_EQ(timers.activeTimers(), 0);

    // The script is over: later steps never come, and a second press changes nothing.
    timers.advanceMs(5000);
    // The 5000 ms cover all the script's step times, so a timer left behind would have changed the
    // beat. Skipping leaves the beat where it was and does not jump to Chosen.
    EXPECT_EQ(intro->beat(), Beat::Ask);
    EXPECT_FALSE(intro->showActions());
    // The second press must give neither another signal nor another tap.
    intro->finish();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(haptics.events().size(), 1);
}

TEST_F(SmartRouteIntroModelTest, AModelDestroyedMidScriptLeavesNoTimer)
{
    intro->start(false);
    timers.advanceMs(600);
    // At 600 ms the Route step has passed and one timer waits for the next; steps are not all
    // scheduled in advance.
    EXPECT_EQ(timers.activeTimers(), 1);
    intro.reset();
    EXPECT_EQ(timers.activeTimers(), 0);
    timers.advanceMs(5000); // nothing left to run into the destroyed model
}

TEST_F(SmartRouteIntroModelTest, ASecondAppearanceRunsTheScriptOnceNotTwice)
{
    intro->start(false);
    timers.advanceMs(300);
    intro->start(false);
    // A single timer shows that the second start replaced the pending step and did not add a
    // script beside it.
    EXPECT_EQ(timers.activeTimers(), 1);
    timers.advanceMs(300); // 600 ms after the first start, 300 after the second
    EXPECT_EQ(intro->beat(), Beat::Ask);
    // This makes 550 ms since the second start, the time of the first step, so the restarted
    // script counts from zero.
    timers.advanceMs(250);
    EXPECT_EQ(intro->beat(), Beat::Route);
}
} // namespace

TEST(SmartRouteIntroBeats, EachBeatShowsItsHeadlineMarkAndLogos)
{
    struct Row {
        Beat beat;
        QString headline;
        double markOpacity;
        double markScale;
        bool card;
        bool badge;
    };
    // The rows follow the order of the beats, and the checks further down pick the idle look as
    // rows[0] and the chosen one as rows[3].
    const Row rows[] = {
        {Beat::Idle, QStringLiteral("You ask.\nQuorspan picks the route."), 1, 1, false, false},
        {Beat::Ask, QStringLiteral("You ask.\nQuorspan picks the route."), 0.9, 0.92, false, false},
        {Beat::Route, QStringLiteral("Matching model to the job\u2026"), 0.9, 0.92, true, false},
        {Beat::Chosen, QStringLiteral("Transparent. Overridable.\nAlways yours."), 0.9, 0.92, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.beat));
        EXPECT_EQ(SmartRouteIntroModel::headlineFor(row.beat), row.headline);
        // Converting a beat to its number and back must give the same beat.
        EXPECT_EQ(SmartRouteIntroModel::beatFromRaw(int(row.beat)), row.beat);
    }

    // The shown beat's looks, walked by the still path (chosen) and a fresh model (idle).
    SmartRouteIntroModel fresh;
    EXPECT_EQ(fresh.markOpacity(), rows[0].markOpacity);
    EXPECT_EQ(fresh.markScale(), rows[0].markScale);
    EXPECT_FALSE(fresh.showsRouteCard());
    EXPECT_EQ(fresh.headline(), rows[0].headline);
    // The still path sets no timer, and here it runs without an engine, so it works outside the
    // fixture.
    fresh.start(true);
    EXPECT_EQ(fresh.markOpacity(), rows[3].markOpacity);
    EXPECT_EQ(fresh.markScale(), rows[3].markScale);
    EXPECT_TRUE(fresh.showsRouteCard());
    EXPECT_TRUE(fresh.showsBadge());
    EXPECT_EQ(fresh.headline(), rows[3].headline);

    // A number that belongs to no beat gives an empty optional, not the nearest beat.
    for (int raw : {-1, 4, 5})
        EXPECT_FALSE(SmartRouteIntroModel::beatFromRaw(raw).has_value()) << raw;
}

TEST(SmartRouteIntroBeats, OnlyTheChosenBeatHighlightsAnthropicAndDimsTheOthers)
{
    SmartRouteIntroModel intro;
    const QStringList candidates = intro.candidates();
    EXPECT_EQ(candidates, (QStringList{"openai", "anthropic", "gemini", "qwen-code"}));
    // Stepping by number relies on the beats having consecutive values from Idle to Chosen.
    for (int beat = int(Beat::Idle); beat <= int(Beat::Chosen); ++beat) {
        for (int i = 0; i < candidates.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("beat %1, %2").arg(beat).arg(candidates[i]).toStdString());
            const bool chosenBeat = beat == int(Beat::Chosen);
            const bool highlighted = chosenBeat && candidates[i] == QStringLiteral("anthropic");
            EXPECT_EQ(intro.isHighlighted(i, beat), highlighted);
            // Before the chosen beat all logos have scale 1 and opacity 1. At that beat anthropic
            // grows to 1.08 and stays opaque, while the other three shrink to 0.92 and fade to
            // 0.45.
            EXPECT_EQ(intro.logoScale(i, beat), !chosenBeat ? 1 : (highlighted ? 1.08 : 0.92));
            EXPECT_EQ(intro.logoOpacity(i, beat), chosenBeat && !highlighted ? 0.45 : 1);
        }
    }
}

TEST(SmartRouteIntroBeats, TheBarFillIsNeverNarrowerThanTen)
{
    struct Case {
        double width, progress, fill;
    };
    for (const Case& c : {Case{280, 0, 10}, Case{280, 0.02, 10}, Case{280, 0.5, 140}, Case{280, 1, 280}})
        EXPECT_EQ(SmartRouteIntroModel::fillWidth(c.width, c.progress), c.fill) << c.progress;
}
