// The chat view model over a real engine: the send road, the share inbox, dictation, the
// header and banner state, the sheets' flags and the draft in the scene store.
#include "ChatFixture.h"

#include "chat/ModelDisplayName.h"
#include "platform/AtomicFile.h"
#include "platform/Haptics.h"
#include "platform/ShareDraftInbox.h"
#include "routing/RoutingDecision.h"
#include "ui/chat/EmptyChatStarter.h"
#include "ui/models/RouteBannerText.h"

#include <QSignalSpy>

namespace {
// Drives ChatViewModel over an engine that talks to a scripted local server, then reads the
// outcome from the view model, the engine, the scene store and the routing stores. Each test calls
// start() before it uses the model, because that call builds both the engine and the view model; a
// stored draft or a manual clock has to be in place earlier. A send only begins a run, which
// proceeds once the event loop turns. Checks placed straight after send() therefore see the state
// before any reply, and those after waitForEnd() see the finished run.
const QString typed = QStringLiteral("Summarise this please");
}

class ChatViewModelTest : public ChatFixture {};

TEST_F(ChatViewModelTest, SendAsksForAProviderOrSendsByTheConnectedSet)
{
    struct Case {
        const char* name;
        QStringList connected;
        bool routed;
        QString active;
        QString draft;
        bool sent; // false: provider setup opens and the draft stays
    };
    // A send needs at least one connected provider. With routing on that is enough; in manual mode
    // the active provider must itself be connected or be on this computer. So "anthropic" with
    // just "openai" connected is refused manually but sent when routed, and "apple-foundation" is
    // refused when nothing is connected.
    const QList<Case> cases = {
        {"nothing connected", {}, true, "openai", typed, false},
        {"nothing connected, empty draft", {}, false, "openai", "", false},
        {"manual, active not connected", {"openai"}, false, "anthropic", typed, false},
        {"routed, any connected provider", {"openai"}, true, "anthropic", typed, true},
        {"manual, active connected", {"openai"}, false, "openai", typed, true},
        {"manual, a provider on this computer", {"openai"}, false, "apple-foundation", typed, true},
        {"a provider on this computer, nothing connected", {}, false, "apple-foundation", typed, false},
    };
    // One engine and one view model serve all the cases, so each pass first clears the chat, files
    // and setup flag left by the one before.
    start({}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->newChat();
        model->pendingAttachments()->clear();
        model->setShowConnectProvider(false);
        // Both keys are set or removed on each pass, since connections carry over. The last case,
        // for example, needs the "openai" key of the case before it taken away.
        for (const QString& id : {QStringLiteral("openai"), QStringLiteral("deepseek")}) {
            ASSERT_TRUE(c.connected.contains(id) ? engine->setProviderAPIKeyText(QStringLiteral("sk-test"), id)
                                                 : engine->removeProviderAPIKey(id));
        }
        engine->setSmartRoutingEnabled(c.routed);
        engine->setActiveProviderID(c.active);
        model->setDraft(c.draft);
        // Each case carries a file, so a refused send can be seen to keep the files (count 1) and
        // an accepted one to hand them over (count 0).
        attach({file("notes.txt", "text/plain", 5)});

        model->send();
        EXPECT_EQ(model->showConnectProvider(), !c.sent);
        // Read before the event loop has turned, so an accepted send shows the user's message
        // alone, without a reply.
        EXPECT_EQ(engine->transcript().size(), c.sent ? 1 : 0);
        EXPECT_EQ(model->draft(), c.sent ? QString() : c.draft);
        EXPECT_EQ(model->pendingAttachments()->count(), c.sent ? 0 : 1);
        // Lets an accepted run finish before the next pass changes keys and routing under it.
        ASSERT_TRUE(waitForEnd());
    }
}

TEST_F(ChatViewModelTest, AcceptedSendEmptiesTheComposerBeforeTheReplyBegins)
{
    start({"openai"}, false);
    const Attachment notes = file("notes.txt", "text/plain", 12);
    model->setDraft(typed);
    attach({notes});
    // Created after the draft and file are in place, so that it counts what send() causes and not
    // the setup.
    QSignalSpy composing(model.get(), &ChatViewModel::composingChanged);

    model->send();
    // The run starts from the event loop: nothing has been asked of the provider yet.
    EXPECT_EQ(engine->state(), AgentState::Preparing);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(model->draft(), QString());
    EXPECT_EQ(model->pendingAttachments()->count(), 0);
    // The stored draft must be emptied along with the visible one, or the next view model would
    // bring back a message already sent.
    EXPECT_EQ(scene.string(ChatViewModel::draftKey), QString());
    EXPECT_GE(composing.count(), 1);
    ASSERT_EQ(engine->transcript().size(), 1);
    EXPECT_EQ(engine->transcript().first().text, typed);
    EXPECT_EQ(engine->transcript().first().attachments, QList<Attachment>{notes});
    ASSERT_TRUE(waitForEnd());
}

TEST_F(ChatViewModelTest, RefusedSendKeepsTextAndFilesAndShowsTheReason)
{
    const qint64 mib = 1024 * 1024;
    struct Case {
        const char* name;
        QList<Attachment> files;
        QString error;
    };
    // Each row breaks one limit alone. Nine one-byte files are tiny in total, and three files of
    // 11 MiB make 33 MiB while staying far below eight files. The script is declared as
    // text/plain, like the notes accepted elsewhere, so its name is what gets it refused. The nine
    // files are copies of one attachment with the same id, and the composer must still hold all
    // nine.
    const QList<Case> cases = {
        {"nine files", QList<Attachment>(9, file("a.txt", "text/plain", 1)), "Too many attachments (max 8)."},
        {"33 MiB in total",
         {file("a.txt", "text/plain", 11 * mib), file("b.txt", "text/plain", 11 * mib), file("c.txt", "text/plain", 11 * mib)},
         "Attachments are too large in total (max 32 MB)."},
        {"a blocked type", {file("setup.sh", "text/plain", 4)}, "Attachment type not allowed: setup.sh"},
    };
    start({"openai"}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->pendingAttachments()->clear();
        model->setDraft(typed);
        attach(c.files);

        model->send();
        EXPECT_EQ(model->draft(), typed);
        EXPECT_EQ(model->pendingAttachments()->attachments(), c.files);
        EXPECT_EQ(engine->lastError(), c.error);
        EXPECT_TRUE(engine->transcript().isEmpty());
        // A provider is connected here, so the refusal has to surface as the engine's error and
        // not as the setup sheet.
        EXPECT_FALSE(model->showConnectProvider());
    }
}

TEST_F(ChatViewModelTest, SendWhileRunningStopsTheRunAndKeepsTheComposer)
{
    start({"openai"}, false);
    // A stalled reply never completes the first run, so the second send is what ends it.
    script = {stallReply()};
    model->setDraft(QStringLiteral("First"));
    model->send();
    ASSERT_TRUE(engine->isRunning());

    model->setDraft(QStringLiteral("Second thoughts"));
    attach({file("a.txt", "text/plain", 3)});
    model->send();
    // No event loop turn lies between the send and this check: the state changes to Cancelled
    // within the call itself.
    EXPECT_EQ(engine->state(), AgentState::Cancelled);
    EXPECT_EQ(engine->transcript().size(), 1); // only the first message
    EXPECT_EQ(model->draft(), QStringLiteral("Second thoughts"));
    EXPECT_EQ(model->pendingAttachments()->count(), 1);
    // A cancelled run may still have its task winding down; waitForEnd() waits for the task as
    // well as the running flag.
    ASSERT_TRUE(waitForEnd());
}

TEST_F(ChatViewModelTest, SharedTextJoinsTheDraftAndFocusesTheComposer)
{
    struct Case {
        const char* name;
        QString draft;
        QString result;
    };
    // A draft that is blank once trimmed is replaced. Otherwise a blank line and the shared text
    // are added to the draft as it stands, untrimmed: "word \n" plus "\n\n" gives three newlines
    // in a row.
    const QList<Case> cases = {
        {"empty draft", "", "from the browser"},
        {"only spaces", "   ", "from the browser"},
        {"a word", "word", "word\n\nfrom the browser"},
        {"trailing blanks kept", "word \n", "word \n\n\nfrom the browser"},
    };
    start({"openai"}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Focus is dropped on each pass because the previous ingest left it on, which would make
        // the check below pass by itself.
        model->setComposerFocused(false);
        model->setDraft(c.draft);
        // The fixture's source takes the entry out of this list, so after the loop the inbox is
        // empty and the last ingest finds nothing.
        inbox = {QStringLiteral("from the browser")};
        model->ingestShareDraftIfNeeded();
        EXPECT_EQ(model->draft(), c.result);
        EXPECT_TRUE(model->composerFocused());
    }

    // Nothing in the inbox: nothing changes, focus included.
    model->setComposerFocused(false);
    model->ingestShareDraftIfNeeded();
    EXPECT_FALSE(model->composerFocused());
}

TEST_F(ChatViewModelTest, ShareDraftLandsOnFirstShowAndOnEveryReturnToTheApplication)
{
    start({"openai"}, false);
    model->setApplicationState(Qt::ApplicationActive); // the state the window starts in
    inbox = {QStringLiteral("first")};
    // Filling the inbox changes nothing by itself, even while the application is active; the view
    // model looks there when it is shown or activated.
    EXPECT_EQ(model->draft(), QString());
    model->shown();
    EXPECT_EQ(model->draft(), QStringLiteral("first"));
    inbox = {QStringLiteral("again")};
    // Because this call does not look in the inbox, "again" is still waiting there for the
    // activation below.
    model->shown(); // only the first show
    EXPECT_EQ(model->draft(), QStringLiteral("first"));

    // Left while inactive, taken on activation.
    model->setApplicationState(Qt::ApplicationInactive);
    EXPECT_EQ(model->draft(), QStringLiteral("first"));
    // The move from inactive to active triggers the ingest, and the text joins "first" after a
    // blank line, as any shared draft does.
    model->setApplicationState(Qt::ApplicationActive);
    EXPECT_EQ(model->draft(), QStringLiteral("first\n\nagain"));
}

TEST_F(ChatViewModelTest, DictationHandsTextToTheDraft)
{
    start({"openai"}, false);
    model->setDraft(QStringLiteral("typed"));
    model->setDictationTranscript(QStringLiteral("ignored while not recording"));
    EXPECT_EQ(model->draft(), QStringLiteral("typed"));

    model->setDictationRecording(true);
    EXPECT_EQ(readAloudStops, 1); // starting to record silences read-aloud
    // Each transcript is the whole text heard so far and replaces the draft: "typed" becomes
    // "hello", then "hello world", with nothing appended.
    model->setDictationTranscript(QStringLiteral("hello"));
    EXPECT_EQ(model->draft(), QStringLiteral("hello"));
    model->setDictationTranscript(QStringLiteral("hello world"));
    EXPECT_EQ(model->draft(), QStringLiteral("hello world"));

    model->setDictationRecording(false);
    // Ending a recording must not ask for read-aloud to stop a second time.
    EXPECT_EQ(readAloudStops, 1);
    model->setDraft(QStringLiteral("edited"));
    // The final text is accepted although recording has already ended, and it overwrites an edit
    // made in between.
    model->setDictationCompleted(QStringLiteral("hello world, final"));
    EXPECT_EQ(model->draft(), QStringLiteral("hello world, final"));
    model->setDraft(QStringLiteral("kept"));
    // An invalid QVariant stands for a dictation that ended without a final text, and the draft is
    // left alone.
    model->setDictationCompleted(QVariant());
    EXPECT_EQ(model->draft(), QStringLiteral("kept"));
}

TEST_F(ChatViewModelTest, NewConversationHomeAndTranscriptTap)
{
    start({"openai"}, false);
    model->setDraft(QStringLiteral("First"));
    model->send();
    ASSERT_TRUE(waitForEnd());
    // Kept to show later that a new conversation gets a new id and is not just the old one
    // emptied.
    const QUuid first = engine->conversationID();

    // New Conversation while dictating: dictation stops, composer empties, the drawer stays.
    model->setShowHistory(true);
    model->setComposerFocused(true);
    model->setDictationRecording(true);
    model->setDraft(QStringLiteral("dictated"));
    attach({file("a.txt", "text/plain", 3)});
    // The fixture answers the stop request by setting recording to false, as a recogniser would.
    // That is why recording can be switched on again further down and be counted as a second stop.
    model->startNewConversation();
    EXPECT_EQ(dictationStops, 1);
    EXPECT_FALSE(model->composerFocused());
    EXPECT_EQ(model->draft(), QString());
    EXPECT_EQ(model->pendingAttachments()->count(), 0);
    EXPECT_TRUE(engine->transcript().isEmpty());
    EXPECT_NE(engine->conversationID(), first);
    EXPECT_TRUE(model->showHistory());

    // Home does the same and closes the drawer.
    model->setDraft(QStringLiteral("more"));
    model->goHome();
    EXPECT_EQ(model->draft(), QString());
    EXPECT_FALSE(model->showHistory());
    model->goHome(); // a closed drawer stays closed
    EXPECT_FALSE(model->showHistory());

    // A tap on the transcript unfocuses and stops dictation; the draft stays.
    model->setDraft(QStringLiteral("keep me"));
    model->setComposerFocused(true);
    model->setDictationRecording(true);
    model->transcriptTapped();
    EXPECT_FALSE(model->composerFocused());
    EXPECT_EQ(dictationStops, 2);
    EXPECT_EQ(model->draft(), QStringLiteral("keep me"));
    model->transcriptTapped(); // not recording: nothing to stop
    EXPECT_EQ(dictationStops, 2);

    // The history button unfocuses, stops dictation and flips the drawer; the header's
    // leading inset follows it.
    EXPECT_EQ(model->headerLeadingInset(), 58);
    model->setComposerFocused(true);
    model->toggleHistory();
    EXPECT_TRUE(model->showHistory());
    EXPECT_FALSE(model->composerFocused());
    EXPECT_EQ(model->headerLeadingInset(), 0);
    model->closeHistory();
    EXPECT_EQ(model->headerLeadingInset(), 58);
}

TEST_F(ChatViewModelTest, HeaderTitleFollowsTheConversation)
{
    start({"openai"}, false);
    EXPECT_EQ(model->headerTitle(), QStringLiteral("Quorspan"));
    engine->setConversationTitle(QStringLiteral("Trip plan")); // a title alone, no transcript yet
    EXPECT_EQ(model->headerTitle(), QStringLiteral("Quorspan"));

    // Expected to fire at least once during the send; the number of notifications a run makes is
    // left open, so no exact count is checked.
    QSignalSpy chrome(model.get(), &ChatViewModel::chromeChanged);
    model->setDraft(QStringLiteral("Plan a trip"));
    model->send();
    ASSERT_TRUE(waitForEnd());
    EXPECT_GE(chrome.count(), 1);
    engine->setConversationTitle(QStringLiteral(" Trip plan "));
    EXPECT_EQ(model->headerTitle(), QStringLiteral("Trip plan"));
    // The placeholder title brings the brand name back even though the transcript now has
    // messages.
    engine->setConversationTitle(QStringLiteral("New Conversation"));
    EXPECT_EQ(model->headerTitle(), QStringLiteral("Quorspan"));
}

TEST_F(ChatViewModelTest, RouteBannerNeedsADecisionAndVidodUraraOn)
{
    start({"openai"}, true);
    // Routing is on but nothing has been routed yet, so the banner has no decision to show.
    EXPECT_FALSE(model->showsRouteBanner());
    model->setDraft(QStringLiteral("Write a haiku about rain"));
    model->send();
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(engine->lastRoutingDecision().has_value());
    // Copied out of the engine, so the comparisons below do not depend on what the engine later
    // does with its own value.
    const RoutingDecision decision = *engine->lastRoutingDecision();

    EXPECT_TRUE(model->showsRouteBanner());
    EXPECT_EQ(model->routeProviderID(), decision.providerID);
    EXPECT_EQ(model->routeModelName(), ModelDisplayName::friendly(decision.modelID));
    // The mode label is derived from the decision, so the test does not depend on which mode the
    // router picked. The visible detail leaves the model out, while the accessibility label names
    // provider, model and mode.
    EXPECT_EQ(model->routeDetail(), QStringLiteral("OpenAI \u00B7 ") + RouteBannerText::modeLabel(decision.mode));
    EXPECT_EQ(model->routeAccessibilityLabel(), QStringLiteral("OpenAI, ") + ModelDisplayName::friendly(decision.modelID)
                                                    + QStringLiteral(", ") + RouteBannerText::modeLabel(decision.mode));

    // Created after the run so that it sees just the two routing switches, off and on again, each
    // of which must notify once.
    QSignalSpy chrome(model.get(), &ChatViewModel::chromeChanged);
    engine->setSmartRoutingEnabled(false);
    EXPECT_FALSE(model->showsRouteBanner());
    // Switching routing off hides the banner but keeps the decision, which lets the banner return
    // without another send.
    EXPECT_TRUE(model->hasRoutingDecision());
    engine->setSmartRoutingEnabled(true);
    EXPECT_TRUE(model->showsRouteBanner());
    EXPECT_EQ(chrome.count(), 2);

    model->startNewConversation(); // a new chat has no decision
    EXPECT_FALSE(model->showsRouteBanner());
}

TEST_F(ChatViewModelTest, LiveRerouteNoticeShowsUntilDismissed)
{
    // Installed before start() so that the engine is built with this clock in place; its time
    // moves when the test moves it.
    ManualClock clock;
    Clock::install(&clock);
    start({"openai", "deepseek"}, true);
    // Replies are handed out in the order of the streamed calls: the first call hangs and the next
    // one, to the fallback, is answered.
    script = {stallReply(), textReply(QStringLiteral("Answered by the fallback."))};
    model->setDraft(QStringLiteral("Tell me something"));
    model->send();
    // Waits until the stalled request has reached the server, so that the time jump below falls on
    // a call already in progress.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return server.requestCount() >= 1; }));
    EXPECT_FALSE(model->showsLiveRerouteNotice());
    // Jumps the clock by a minute in place of real waiting, which makes the engine give up on the
    // stalled call and reroute.
    clock.advanceMs(60'000);
    ASSERT_TRUE(waitForEnd());

    ASSERT_TRUE(model->showsLiveRerouteNotice());
    EXPECT_EQ(model->liveRerouteNotice(), engine->liveRerouteNotice());
    model->dismissLiveRerouteNotice();
    EXPECT_FALSE(model->showsLiveRerouteNotice());
    // Dismissing clears the notice in the engine itself, so the view model has nothing left to
    // show again.
    EXPECT_EQ(engine->liveRerouteNotice(), std::nullopt);
}

TEST_F(ChatViewModelTest, RouteExplanationCountsOpeningsAndAvoidsTheRoutedModel)
{
    start({"openai"}, true);
    model->setShowRouterExplanation(true); // no decision yet: an empty sheet, nothing counted
    model->setShowRouterExplanation(false);
    EXPECT_EQ(observations->explainOpenCount(), 0);

    model->setDraft(QStringLiteral("Write a haiku about rain"));
    model->send();
    ASSERT_TRUE(waitForEnd());
    const RoutingDecision decision = *engine->lastRoutingDecision();

    model->setShowRouterExplanation(true);
    EXPECT_EQ(observations->explainOpenCount(), 1);
    // Each action closes the explanation before doing its work, so the sheet is reopened ahead of
    // the next one.
    model->explanationChangeModel();
    EXPECT_FALSE(model->showRouterExplanation());
    EXPECT_TRUE(model->showModelPicker());

    model->setShowRouterExplanation(true);
    model->explanationOpenTrust();
    EXPECT_FALSE(model->showRouterExplanation());
    EXPECT_TRUE(model->showTrustCenter());

    model->setShowRouterExplanation(true);
    model->explanationAvoidModel();
    EXPECT_FALSE(model->showRouterExplanation());
    // An avoided model is stored as provider id, a bar and model id, so the same model id under
    // another provider would be a different entry.
    EXPECT_EQ(routingPrefs->avoidedModels(), QSet<QString>{decision.providerID + "|" + decision.modelID});
    EXPECT_EQ(observations->avoidModelCount(), 1);
    // Three openings followed the decision, one before each action; the opening made before there
    // was a decision is not among them.
    EXPECT_EQ(observations->explainOpenCount(), 3);
}

TEST_F(ChatViewModelTest, ComposingIsFocusTextOrFiles)
{
    start({}, false);
    EXPECT_TRUE(model->needsProvider());
    EXPECT_FALSE(model->isComposerExpanded());
    // A draft of blanks does not count as text. It stays in place during the next checks, so focus
    // and then a file are each shown to be enough without real text.
    model->setDraft(QStringLiteral("  \n"));
    EXPECT_FALSE(model->isComposerExpanded());
    model->setComposerFocused(true);
    EXPECT_TRUE(model->isComposerExpanded());
    model->setComposerFocused(false);
    attach({file("a.png", "image/png", 3)});
    EXPECT_TRUE(model->isComposerExpanded());
    model->pendingAttachments()->clear();
    model->setDraft(QStringLiteral("x"));
    EXPECT_TRUE(model->isComposerExpanded());
    EXPECT_TRUE(model->needsProvider()); // the provider panel stays while typing

    // The second starter replaces the draft with its prompt, focuses the composer and taps.
    model->setComposerFocused(false);
    // Starters come out as variants for the interface, hence the conversion. Index 1 is the
    // planning starter, whose prompt replaces the "x" typed above and is not added to it.
    model->useStarter(model->starters().at(1).value<EmptyChatStarter>().prompt);
    EXPECT_EQ(model->draft(), QStringLiteral("Break this into a short plan with concrete next steps:\n\n"));
    EXPECT_TRUE(model->composerFocused());
    EXPECT_EQ(haptics, 1);
}

TEST_F(ChatViewModelTest, DraftLivesInTheSceneStore)
{
    // Stored before start(), which builds the view model, so that the draft is there to be picked
    // up.
    scene.setString(ChatViewModel::draftKey, QStringLiteral("left from last time"));
    start({"openai"}, false);
    EXPECT_EQ(model->draft(), QStringLiteral("left from last time"));
    model->setDraft(QStringLiteral("changed"));
    // Setting the draft writes through to the store at once, with no separate save.
    EXPECT_EQ(scene.string(ChatViewModel::draftKey), QStringLiteral("changed"));
}

TEST_F(ChatViewModelTest, ConnectRequestUnfocusesThenOpensSetup)
{
    start({"openai"}, false);
    model->setComposerFocused(true);
    // Starts as true so that the test also fails if the signal never arrives.
    bool focusedWhenOpened = true;
    // Records the focus at the moment the sheet's flag changes. A check after requestConnect()
    // returns could not tell which of the two happened first.
    QObject::connect(model.get(), &ChatViewModel::showConnectProviderChanged, model.get(),
                     [&] { focusedWhenOpened = model->composerFocused(); });
    model->requestConnect();
    EXPECT_TRUE(model->showConnectProvider());
    EXPECT_FALSE(focusedWhenOpened);
}

TEST_F(ChatViewModelTest, DefaultsReadTheShareInboxAndPlayTheGenericPattern)
{
    start({"openai"}, false);
    // Not given the fixture's share source or haptic callback, nor an engine, so the built-in
    // defaults are what run.
    ChatViewModel plain; // no test seams: the real inbox file and the installed haptics
    RecordingHaptics recorded;
    // The recorder goes in after the view model is built and still receives its event, so the
    // haptics are looked up when played.
    Haptics::install(&recorded);
    ASSERT_TRUE(AtomicFile::write(ShareDraftInbox::filePath(),
                                  PreferenceStore::toJson({{ShareDraftInbox::draftKey, QStringLiteral("shared text")}})));
    plain.shown();
    EXPECT_EQ(plain.draft(), QStringLiteral("shared text"));
    // If the first read had left the inbox filled, this call would make the draft "shared text"
    // twice, with a blank line between.
    plain.ingestShareDraftIfNeeded(); // taken once
    EXPECT_EQ(plain.draft(), QStringLiteral("shared text"));

    plain.useStarter(QStringLiteral("prompt"));
    EXPECT_EQ(recorded.events(), (QList<RecordingHaptics::Event>{{Haptics::Pattern::Generic, 1.0}}));
    // The recorder is a local object, so it is uninstalled before it goes out of scope and leaves
    // the global pointer dangling.
    Haptics::install(nullptr);
}
