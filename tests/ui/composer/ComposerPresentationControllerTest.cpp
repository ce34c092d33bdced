/*
 * Checks how the composer's controller turns five boolean inputs and two text measurements into a
 * presentation state and into the heights of the editor and its card. The tables drive a fresh
 * controller per row: apply() feeds the inputs through sync(), textHeightChanged() stores the
 * measurements, and the getters and signal counts are then compared with the row. Stored
 * measurements carry over from call to call, so some tests first move them away from their initial
 * 22. The expected numbers depend on one another across tables, so a changed limit or dead band
 * shows up in several of them.
 */
#include "ui/composer/ComposerPresentationController.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
using State = ComposerPresentationState;
// NaN compares false with everything, so a plain clamp or threshold test may let it through; the
// Measurement table uses it to pin that such a reading leaves the stored value alone.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The composer's inputs of the state rule, in the order sync() takes them.
struct Inputs {
    // Designated initialisers in the tables must name members in this order, and whatever they
    // omit keeps its default here: provider connected, draft empty, the rest off.
    bool provider = true;
    bool focus = false;
    bool running = false;
    bool recording = false;
    bool draftEmpty = true;
};

void apply(ComposerPresentationController& controller, const Inputs& in)
{
    // Five adjacent bools would compile in any order, so the tests go through this one call rather
    // than repeating the argument list.
    controller.sync(in.provider, in.focus, in.running, in.recording, in.draftEmpty);
}

const Inputs newComposer {};
const Inputs focusedEmpty {.focus = true};
const Inputs focusedWriting {.focus = true, .draftEmpty = false};
const Inputs unfocusedWriting {.draftEmpty = false};
const Inputs recording {.recording = true};
const Inputs generating {.running = true};
const Inputs noProvider {.provider = false};

// The last two columns are expected results. The card is the editor plus a fixed surround: 22 when
// collapsed (34 + 22 = 56), 58 when focused or expanded (52 + 58 = 110), and 60 more for
// attachments where the state shows them.
struct HeightCase {
    const char* name;
    Inputs inputs;
    double line;
    double text;
    double available;
    bool attachments;
    bool landscape;
    double editor;
    double card;
};

class Heights : public testing::TestWithParam<HeightCase> {};

TEST_P(Heights, EditorAndCard)
{
    const HeightCase& c = GetParam();
    ComposerPresentationController controller;
    apply(controller, c.inputs);
    // The row holds the line height before the text height, but the call takes the text first.
    // Both are doubles, so a swap would go unnoticed by the compiler.
    controller.textHeightChanged(c.text, c.line);
    EXPECT_DOUBLE_EQ(controller.editorHeight(c.available, c.attachments, c.landscape), c.editor);
    // The two height calls take available height and attachments in opposite order, and double and
    // bool convert into each other silently.
    EXPECT_DOUBLE_EQ(controller.resolvedHeight(c.attachments, c.available, c.landscape), c.card);
}

INSTANTIATE_TEST_SUITE_P(Table, Heights, testing::Values(
    HeightCase {"NewController", newComposer, 22, 22, 800, false, false, 34, 56},
    HeightCase {"NewControllerWithAttachments", newComposer, 22, 22, 800, true, false, 34, 116},
    HeightCase {"FocusedOneLine", focusedEmpty, 22, 22, 800, false, false, 52, 110},
    HeightCase {"FocusedWithAttachments", focusedEmpty, 22, 22, 800, true, false, 52, 170},
    HeightCase {"FocusedTallFont", focusedEmpty, 40, 22, 800, false, false, 80, 138},
    HeightCase {"FocusedHugeFontCapped", focusedEmpty, 100, 100, 2000, false, false, 168, 226},
    HeightCase {"ExpandedFocused", focusedWriting, 22, 100, 800, false, false, 100, 158},
    HeightCase {"ExpandedFocusedShortTextKeepsTwoLines", focusedWriting, 22, 30, 800, false, false, 52, 110},
    HeightCase {"ExpandedPortraitShare", focusedWriting, 22, 168, 600, false, false, 122, 180},
    HeightCase {"ExpandedLandscapeShare", focusedWriting, 22, 168, 600, false, true, 168, 226},
    HeightCase {"ExpandedPortraitWithAttachments", focusedWriting, 22, 168, 600, true, false, 62, 180},
    HeightCase {"ExpandedNoRoomKeepsOneLine", focusedWriting, 22, 168, 100, false, false, 22, 80},
    HeightCase {"ExpandedUnfocusedCapped", unfocusedWriting, 22, 120, 800, false, false, 64, 122},
    HeightCase {"ExpandedUnfocusedShort", unfocusedWriting, 22, 30, 800, false, false, 44, 102},
    HeightCase {"RecordingIgnoresAttachments", recording, 22, 22, 800, true, false, 34, 56},
    HeightCase {"GeneratingWithAttachments", generating, 22, 22, 800, true, false, 34, 116},
    HeightCase {"Unavailable", noProvider, 22, 22, 800, true, false, 34, 56},
    HeightCase {"NoAvailableHeightNoLimit", focusedWriting, 22, 168, 0, false, false, 168, 226},
    HeightCase {"NegativeAvailableHeightNoLimit", focusedWriting, 22, 168, -40, true, false, 168, 286}),
    [](const testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

// One row of the state rule. The focus flag is expected separately because it can differ from the
// input: without a provider it reads false even when focus was passed in.
struct RuleCase {
    const char* name;
    Inputs inputs;
    State state;
    bool editorFocused;
};

class StateRule : public testing::TestWithParam<RuleCase> {};

TEST_P(StateRule, ChoosesStateAndWritesFlags)
{
    const RuleCase& c = GetParam();
    ComposerPresentationController controller;
    apply(controller, c.inputs);
    EXPECT_EQ(controller.state(), c.state);
    EXPECT_EQ(controller.isEditorFocused(), c.editorFocused);
    EXPECT_EQ(controller.hasConnectedProvider(), c.inputs.provider);
    EXPECT_EQ(controller.isGenerating(), c.inputs.running);
    EXPECT_EQ(controller.isRecording(), c.inputs.recording);
    EXPECT_EQ(controller.draftIsEmpty(), c.inputs.draftEmpty);

    // The same inputs again publish nothing.
    QSignalSpy state(&controller, &ComposerPresentationController::stateChanged);
    QSignalSpy flags(&controller, &ComposerPresentationController::flagsChanged);
    apply(controller, c.inputs);
    EXPECT_EQ(state.count(), 0);
    EXPECT_EQ(flags.count(), 0);
}

// Together the rows fix the precedence: a missing provider wins, then recording, then focus, which
// gives Expanded or Focused depending on the draft. Only without focus does a run give Generating,
// and it beats an unfocused draft, which otherwise gives Expanded.
INSTANTIATE_TEST_SUITE_P(Table, StateRule, testing::Values(
    RuleCase {"Idle", {}, State::Collapsed, false},
    RuleCase {"IdleWithDraft", {.draftEmpty = false}, State::Expanded, false},
    RuleCase {"Focused", {.focus = true}, State::Focused, true},
    RuleCase {"FocusedWithDraft", {.focus = true, .draftEmpty = false}, State::Expanded, true},
    RuleCase {"NoProviderWithDictation", {.provider = false, .recording = true}, State::Unavailable, false},
    RuleCase {"NoProviderFocusedWithDraft", {.provider = false, .focus = true, .running = true, .draftEmpty = false},
              State::Unavailable, false},
    RuleCase {"DictationWithFocus", {.focus = true, .recording = true}, State::Recording, true},
    RuleCase {"DictationWhileRunning", {.running = true, .recording = true, .draftEmpty = false}, State::Recording, false},
    RuleCase {"RunningWithFocusEmptyDraft", {.focus = true, .running = true}, State::Focused, true},
    RuleCase {"RunningWithFocusAndDraft", {.focus = true, .running = true, .draftEmpty = false}, State::Expanded, true},
    RuleCase {"Running", {.running = true}, State::Generating, false},
    RuleCase {"RunningWithUnfocusedDraft", {.running = true, .draftEmpty = false}, State::Generating, false}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(StateRule, StartsCollapsedWithTheInitialFlagsAndHeights)
{
    ComposerPresentationController controller;
    EXPECT_EQ(controller.state(), State::Collapsed);
    // Other tests build on these initial 22s: Measurement expects no signal when a value ends at
    // 22, and AfterSend expects the text to return there.
    EXPECT_EQ(controller.measuredTextHeight(), 22);
    EXPECT_EQ(controller.measuredLineHeight(), 22);
    EXPECT_TRUE(controller.draftIsEmpty());
    EXPECT_TRUE(controller.hasConnectedProvider());
    EXPECT_FALSE(controller.isEditorFocused());
    EXPECT_FALSE(controller.isGenerating());
    EXPECT_FALSE(controller.isRecording());
}

TEST(StateRule, PublishesOnlyRealStateChanges)
{
    ComposerPresentationController controller;
    QSignalSpy state(&controller, &ComposerPresentationController::stateChanged);
    apply(controller, focusedEmpty);
    apply(controller, {.focus = true, .running = true}); // a run starts: still focused
    EXPECT_EQ(state.count(), 1);
    // Losing focus during the run is what reveals Generating, so this is the second real change
    // after Collapsed to Focused.
    apply(controller, {.running = true});
    EXPECT_EQ(controller.state(), State::Generating);
    EXPECT_EQ(state.count(), 2);
}

// The inputs before sending, the stored text height, and what didSend() must leave behind.
// stillFocused is the argument to didSend() and may contradict the focus in before.
struct SendCase {
    const char* name;
    Inputs before;
    double text;
    bool stillFocused;
    double textAfter;
    State state;
};

class AfterSend : public testing::TestWithParam<SendCase> {};

TEST_P(AfterSend, ResetsHeightAndFollowsStoredFlags)
{
    const SendCase& c = GetParam();
    ComposerPresentationController controller;
    // Through a tall draft first: 22.3 is within the dead band of the initial 22.
    controller.textHeightChanged(100, 30);
    controller.textHeightChanged(c.text, 30);
    // Stops the row here if the setup height was not stored; the signal count below would
    // otherwise be judged against a wrong starting point.
    ASSERT_DOUBLE_EQ(controller.measuredTextHeight(), c.text);
    apply(controller, c.before);
    QSignalSpy line(&controller, &ComposerPresentationController::measuredLineHeightChanged);
    QSignalSpy text(&controller, &ComposerPresentationController::measuredTextHeightChanged);
    controller.didSend(c.stillFocused);
    EXPECT_DOUBLE_EQ(controller.measuredTextHeight(), c.textAfter);
    // The reset to 22 obeys the same dead band: from 22.3 the move is only 0.3, so nothing changes
    // and nothing is published, while from 60 it is published once.
    EXPECT_EQ(text.count(), c.textAfter == c.text ? 0 : 1);
    EXPECT_EQ(line.count(), 0);
    EXPECT_EQ(controller.measuredLineHeight(), 30);
    EXPECT_TRUE(controller.draftIsEmpty());
    // The new focus is accepted only with a provider, the same rule sync() follows.
    EXPECT_EQ(controller.isEditorFocused(), c.before.provider && c.stillFocused);
    EXPECT_EQ(controller.state(), c.state);
}

INSTANTIATE_TEST_SUITE_P(Table, AfterSend, testing::Values(
    SendCase {"WithinHalfAPointStays", focusedWriting, 22.3, true, 22.3, State::Focused},
    SendCase {"TallDraftShrinksAtOnce", focusedWriting, 60, true, 22, State::Focused},
    SendCase {"UnfocusedIdle", unfocusedWriting, 60, false, 22, State::Collapsed},
    SendCase {"UnfocusedWhileRunning", {.focus = true, .running = true, .draftEmpty = false}, 60, false, 22,
              State::Generating},
    SendCase {"RecordingStaysRecording", {.focus = true, .recording = true, .draftEmpty = false}, 60, true, 22,
              State::Recording},
    SendCase {"NoProviderStaysUnavailable", {.provider = false, .draftEmpty = false}, 60, true, 22,
              State::Unavailable}),
    [](const testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

// A raw reading and the values expected in the controller after it. Both start at 22, so an
// expected 22 also means that no signal is sent.
struct MeasureCase {
    const char* name;
    double height;
    double line;
    double text;
    double lineAfter;
};

class Measurement : public testing::TestWithParam<MeasureCase> {};

TEST_P(Measurement, ClampsAndIgnoresTheDeadBand)
{
    const MeasureCase& c = GetParam();
    ComposerPresentationController controller;
    QSignalSpy line(&controller, &ComposerPresentationController::measuredLineHeightChanged);
    QSignalSpy text(&controller, &ComposerPresentationController::measuredTextHeightChanged);
    controller.textHeightChanged(c.height, c.line);
    EXPECT_DOUBLE_EQ(controller.measuredTextHeight(), c.text);
    EXPECT_DOUBLE_EQ(controller.measuredLineHeight(), c.lineAfter);
    EXPECT_EQ(text.count(), c.text == 22 ? 0 : 1);
    EXPECT_EQ(line.count(), c.lineAfter == 22 ? 0 : 1);
}

// Clamping comes with a dead band of half a point, inclusive: 22.5 is ignored, 22.6 is stored.
// Text is held within 22 to 168, so 10 stays at 22 and infinity becomes 168; a line is at least 1.
// The two values are judged separately, so a NaN in one does not hold back the other.
INSTANTIATE_TEST_SUITE_P(Table, Measurement, testing::Values(
    MeasureCase {"TinyLineRaisedToOne", 10, 0.5, 22, 1},
    MeasureCase {"NegativeLineRaisedToOne", 30, -4, 30, 1},
    MeasureCase {"TallTextCapped", 500, 22, 168, 22},
    MeasureCase {"WithinHalfAPoint", 22.5, 22.4, 22, 22},
    MeasureCase {"JustBeyondHalfAPoint", 22.6, 21.4, 22.6, 21.4},
    MeasureCase {"NaNHeightKeepsText", nan, 30, 22, 30},
    MeasureCase {"NaNLineKeepsLine", 100, nan, 100, 22},
    MeasureCase {"InfiniteHeightCapped", std::numeric_limits<double>::infinity(), 22, 168, 22}),
    [](const testing::TestParamInfo<MeasureCase>& info) { return std::string(info.param.name); });

TEST(Measurement, SmallMovesFromAStoredValueAreIgnored)
{
    ComposerPresentationController controller;
    controller.textHeightChanged(100, 30);
    QSignalSpy line(&controller, &ComposerPresentationController::measuredLineHeightChanged);
    QSignalSpy text(&controller, &ComposerPresentationController::measuredTextHeightChanged);
    // Both moves are exactly 0.5 from the stored 100 and 30, which shows that the band is measured
    // from the last stored value and not from the initial 22.
    controller.textHeightChanged(100.5, 29.5);
    EXPECT_EQ(text.count() + line.count(), 0);
    EXPECT_EQ(controller.measuredTextHeight(), 100);
    EXPECT_EQ(controller.measuredLineHeight(), 30);
}
}
