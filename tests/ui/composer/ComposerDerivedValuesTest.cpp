/*
 * Checks how the composer turns its raw inputs into the flags and activity that the view shows,
 * and how it passes on the room it is given. Two tests are tables: each row fills an Inputs value,
 * hands it to the static derive() and compares the result, so no composer object or engine is
 * involved. The last test builds a real composer, drives its presentation into a known state and
 * compares its heights with those the presentation gives for the same room.
 */
#include "ui/composer/ChatCommandComposer.h"

#include <gtest/gtest.h>

namespace {
using State = ComposerPresentationState;
using Activity = ComposerActivity;

struct DerivedCase {
    const char* name;
    ChatCommandComposer::Inputs in;
    ChatCommandComposer::Derived expected;
};

// The defaults describe one connected provider that is also the active one, so a row that says
// nothing about providers expects a ready model. The engine state, recording and focus are not set
// here and keep the defaults of Inputs; the activity test fills them in afterwards.
ChatCommandComposer::Inputs inputs(QString draft, int attachments, bool running, State state, bool routed = false,
                                   QString active = QStringLiteral("openai"),
                                   QSet<QString> connected = {QStringLiteral("openai")})
{
    ChatCommandComposer::Inputs in;
    in.draft = std::move(draft);
    in.attachmentCount = attachments;
    in.running = running;
    in.state = state;
    in.smartRoutingEnabled = routed;
    in.activeProviderID = std::move(active);
    in.connectedProviderIDs = std::move(connected);
    return in;
}

// draftIsEmpty, composerActive, showsVoiceControl, canSendOrStop, modelReady, activity
ChatCommandComposer::Derived derived(bool empty, bool active, bool voice, bool send, bool ready, Activity activity)
{
    // The members are filled by position, and five of them are plain bools. If the members of
    // Derived change order, this still compiles but the rows check the wrong flags.
    return {empty, active, voice, send, ready, activity};
}
}

TEST(ComposerDerivedValuesTest, FollowTheDraftAttachmentsRunAndProviders)
{
    const QString none;
    // The rows vary one thing at a time. With two attachments and no text, the draft counts as
    // empty, so the voice button stays, yet the composer is active and can send. While running,
    // canSendOrStop holds even with no connected provider, because the button then stops the run.
    // The custom row has a key for openai only, so the active id itself is missing from the set
    // and the model is not ready.
    const DerivedCase cases[] = {
        {"new composer", inputs(none, 0, false, State::Collapsed), derived(true, false, true, false, true, Activity::Idle)},
        {"spaces and newlines are empty", inputs(QStringLiteral("  \n\t\n "), 0, false, State::Collapsed),
         derived(true, false, true, false, true, Activity::Idle)},
        {"text can be sent", inputs(QStringLiteral("Hi"), 0, false, State::Expanded),
         derived(false, true, false, true, true, Activity::Focused)},
        {"attachments alone send and keep the voice button", inputs(none, 2, false, State::Collapsed),
         derived(true, true, true, true, true, Activity::Idle)},
        {"running stops whatever the draft", inputs(none, 0, true, State::Generating),
         derived(true, false, false, true, true, Activity::Idle)},
        {"running with no provider left stays enabled", inputs(none, 0, true, State::Generating, false, QStringLiteral("openai"), {}),
         derived(true, false, false, true, false, Activity::Idle)},
        {"unavailable sends nothing", inputs(QStringLiteral("Hi"), 1, false, State::Unavailable, false, QStringLiteral("openai"), {}),
         derived(false, true, false, false, false, Activity::Focused)},
        {"Vidod Urara is ready on its own", inputs(none, 0, false, State::Collapsed, true, QStringLiteral("mistral"), {}),
         derived(true, false, true, false, true, Activity::Idle)},
        {"an apple id needs no key", inputs(none, 0, false, State::Collapsed, false, QStringLiteral("apple-pcc"), {}),
         derived(true, false, true, false, true, Activity::Idle)},
        {"custom without a key is not ready", inputs(none, 0, false, State::Collapsed, false, QStringLiteral("custom"), {QStringLiteral("openai")}),
         derived(true, false, true, false, false, Activity::Idle)},
        {"the stored id itself, not a looked-up provider", inputs(none, 0, false, State::Collapsed, false, QStringLiteral("nobody"), {QStringLiteral("anthropic")}),
         derived(true, false, true, false, false, Activity::Idle)},
    };
    for (const DerivedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole struct is compared at once, so a failure does not say which flag differs; the
        // trace above names the row.
        EXPECT_EQ(ChatCommandComposer::derive(c.in), c.expected);
    }
}

TEST(ComposerDerivedValuesTest, ActivityFollowsRecordingThenTheEngineThenFocusAndDraft)
{
    struct ActivityCase {
        AgentState engine;
        bool recording;
        bool focused;
        const char* draft;
        Activity expected;
    };
    // Recording wins over a busy engine, as in the ReceivingModel row that expects Recording.
    // Completed, Failed and Cancelled count as finished and fall through to focus and draft. A
    // draft of two spaces is empty, so it gives Idle where "text" gives Focused.
    const ActivityCase cases[] = {
        {AgentState::Idle, false, false, "", Activity::Idle},
        {AgentState::Idle, false, true, "", Activity::Focused},
        {AgentState::Idle, false, false, "text", Activity::Focused},
        {AgentState::Idle, false, false, "  ", Activity::Idle},
        {AgentState::Completed, false, false, "", Activity::Idle},
        {AgentState::Failed, false, true, "", Activity::Focused},
        {AgentState::Cancelled, false, false, "", Activity::Idle},
        {AgentState::Preparing, false, true, "text", Activity::Preparing},
        {AgentState::RequestingModel, false, false, "", Activity::Thinking},
        {AgentState::ReceivingModel, false, false, "", Activity::Streaming},
        {AgentState::ExecutingTool, false, true, "", Activity::Tool},
        {AgentState::ReceivingModel, true, false, "", Activity::Recording},
        {AgentState::Idle, true, true, "text", Activity::Recording},
    };
    for (const ActivityCase& c : cases) {
        SCOPED_TRACE(agentStateRawValue(c.engine).toStdString() + (c.recording ? " recording" : "") + (c.focused ? " focused" : "")
                     + " '" + c.draft + "'");
        // The running flag stays false and the state Collapsed in every row, so a busy activity
        // here can come only from engineState.
        ChatCommandComposer::Inputs in = inputs(QString::fromUtf8(c.draft), 0, false, State::Collapsed);
        in.engineState = c.engine;
        in.recording = c.recording;
        in.focused = c.focused;
        EXPECT_EQ(ChatCommandComposer::derive(in).activity, c.expected);
    }
}

TEST(ComposerDerivedValuesTest, AvailableHeightReachesTheHeightsAsAtLeastOne)
{
    ChatCommandComposer composer;
    composer.setFocused(true);
    composer.presentation()->sync(true, true, false, false, true); // focused: the room limit applies
    composer.presentation()->textHeightChanged(168, 22);
    composer.presentation()->sync(true, true, false, false, false);
    // Zero and a negative height must both arrive as 1, which is why the expected values are asked
    // of the presentation with 1 as the room.
    for (double height : {0.0, -40.0}) {
        composer.setAvailableHeight(height);
        EXPECT_EQ(composer.editorHeight(), composer.presentation()->editorHeight(1, false, false)) << height;
        EXPECT_EQ(composer.resolvedHeight(), composer.presentation()->resolvedHeight(false, 1, false)) << height;
    }
    // At 1 point the editor keeps one line.
    EXPECT_EQ(composer.editorHeight(), 22);
    // Heights of zero and below must not make the composer take itself for landscape.
    EXPECT_FALSE(composer.isLandscape());
}
