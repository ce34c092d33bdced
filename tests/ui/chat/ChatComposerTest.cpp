/*
 * Drives the message composer through its public calls and checks the resulting state, haptics,
 * counters and signals. The fixture wires it to a real engine, a fake dictation and the chat
 * model's pending attachments, and plays the part of the screen by answering send and connect
 * requests. The order matters: the chat is started first, then the composer is connected to its
 * parts, and appear() comes last because its handlers are idle until then. Tests cover sending,
 * stopping, missing providers, dictation and the attachment strip.
 */
#include "ChatFixture.h"
#include "FakeDictation.h"
#include "PhotoFixtures.h"
#include "platform/Haptics.h"
#include "ui/composer/ChatCommandComposer.h"
#include "ui/composer/ThumbnailImageProvider.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
using State = ComposerPresentationState;
using Pattern = Haptics::Pattern;
using Event = RecordingHaptics::Event;
using namespace PhotoFixtures;
}

// The composer over a real engine, with a stub chat screen: a send clears the draft (unless the
// test says otherwise) and counts; a request to connect counts.
class ChatComposerTest : public ChatFixture {
protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        Haptics::install(&haptics);
    }
    void TearDown() override
    {
        // The composer goes first because it was given plain pointers to the engine, the dictation
        // and the attachment list. The haptics recorder is uninstalled before the fixture that
        // owns it is destroyed.
        composer.reset();
        Haptics::install(nullptr);
        ChatFixture::TearDown();
    }

    ChatCommandComposer& startComposer(const QStringList& connected)
    {
        // Creates the engine and the model that are handed to the composer below.
        start(connected, false);
        composer = std::make_unique<ChatCommandComposer>();
        composer->setEngine(engine.get());
        composer->setDictation(&dictation);
        composer->setPendingAttachments(model->pendingAttachments());
        composer->setAvailableHeight(800);
        // The connection is direct, so the draft is cleared while the composer is still inside its
        // own send; it has to cope with that.
        QObject::connect(composer.get(), &ChatCommandComposer::sendRequested, composer.get(), [this] {
            ++sends;
            if (screenClearsDraft)
                composer->setDraft(QString());
        });
        QObject::connect(composer.get(), &ChatCommandComposer::connectRequested, composer.get(), [this] { ++connects; });
        // Comes after all the wiring, so the first state is worked out with the engine and
        // dictation in place.
        composer->appear();
        return *composer;
    }

    double measured() const { return composer->presentation()->measuredTextHeight(); }

    RecordingHaptics haptics;
    FakeDictation dictation;
    std::unique_ptr<ChatCommandComposer> composer;
    // Set to false to act as a screen that leaves the draft alone after a send.
    bool screenClearsDraft = true;
    int sends = 0;
    int connects = 0;
};

TEST_F(ChatComposerTest, ASendPlaysItsHapticStopsDictationAndTellsTheControllerOnceTheDraftClears)
{
    ChatCommandComposer& c = startComposer({QStringLiteral("openai")});
    c.setFocused(true);
    c.setDraft(QStringLiteral("Hello there"));
    // The text measures 100 high and one line is 22, so a return to one line is visible as a
    // measured height of 22.
    c.presentation()->textHeightChanged(100, 22);
    dictation.setRecording(true);
    // Recording takes precedence over the expanded state, which comes back as soon as recording
    // ends.
    ASSERT_EQ(c.presentation()->state(), State::Recording);
    dictation.setRecording(false);
    ASSERT_EQ(c.presentation()->state(), State::Expanded);
    // Starts recording again so that the send has something to stop.
    dictation.setRecording(true);

    c.handlePrimaryAction();
    EXPECT_EQ(haptics.events(), (QList<Event>{{Pattern::SolidImpact, 0.7}}));
    EXPECT_EQ(c.sendHapticTick(), 1);
    EXPECT_EQ(c.stopHapticTick(), 0);
    EXPECT_EQ(dictation.stops, 1);
    EXPECT_EQ(sends, 1);
    // The draft was cleared: didSend shrank the editor back to one line, still focused.
    EXPECT_EQ(measured(), 22);
    // The fingerprint marks a sent draft that has not been cleared yet. Here the screen cleared it
    // at once, so the mark is already gone.
    EXPECT_EQ(c.lastSentDraftFingerprint(), QString());
    EXPECT_EQ(c.presentation()->state(), State::Focused);

    // Later emptied drafts are the user's own: no more bookkeeping.
    c.presentation()->textHeightChanged(100, 22);
    // With no mark left, emptying the draft by hand does not shrink the editor: the height stays
    // at 100.
    c.setDraft(QStringLiteral("a"));
    c.setDraft(QString());
    EXPECT_EQ(measured(), 100);
}

TEST_F(ChatComposerTest, SendsThatLeaveNoFingerprintOrNoEmptyDraftCallNothing)
{
    ChatCommandComposer& c = startComposer({QStringLiteral("openai")});
    c.presentation()->textHeightChanged(100, 22);

    // Attachments with an empty draft: an empty fingerprint.
    attach({file(QStringLiteral("notes.txt"), QStringLiteral("text/plain"), 10)});
    // Attachments are enough to send; no text is needed.
    EXPECT_TRUE(c.canSendOrStop());
    c.handlePrimaryAction();
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(c.lastSentDraftFingerprint(), QString());
    // The draft was empty before and after, so there is no clearing to react to and the height is
    // kept.
    EXPECT_EQ(measured(), 100);

    // A screen that turns the draft into spaces instead of clearing it: the mark waits.
    screenClearsDraft = false;
    c.setDraft(QStringLiteral("Hi"));
    c.handlePrimaryAction();
    // Spaces do not count as a cleared draft, so the fingerprint "Hi" stays and the editor is not
    // shrunk.
    c.setDraft(QStringLiteral("   "));
    EXPECT_EQ(c.lastSentDraftFingerprint(), QStringLiteral("Hi"));
    EXPECT_EQ(measured(), 100);
    EXPECT_EQ(c.sendHapticTick(), 2);
}

TEST_F(ChatComposerTest, PressingWhileRunningOnlyStops)
{
    ChatCommandComposer& c = startComposer({QStringLiteral("openai")});
    // The scripted reply stalls, so the run is still going while the checks below are made.
    script = {stallReply()};
    model->setDraft(QStringLiteral("Think long"));
    // Sent through the model, not the composer, so the haptic and counters seen later come from
    // the stop alone.
    model->send();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return engine->isRunning(); }, 5000));
    EXPECT_EQ(c.presentation()->state(), State::Generating);
    EXPECT_TRUE(c.canSendOrStop());
    EXPECT_FALSE(c.showsVoiceControl());

    // Were a send to slip through, its fingerprint would now stay in place and be caught below.
    screenClearsDraft = false;
    c.setDraft(QStringLiteral("more"));
    c.handlePrimaryAction();
    EXPECT_EQ(haptics.events(), (QList<Event>{{Pattern::RigidImpact, 0.75}}));
    EXPECT_EQ(c.stopHapticTick(), 1);
    EXPECT_EQ(c.sendHapticTick(), 0);
    EXPECT_EQ(c.lastSentDraftFingerprint(), QString());
    // Ends the stalled run and waits for it, so teardown does not begin with a request still open.
    engine->cancel();
    waitForEnd();
}

TEST_F(ChatComposerTest, WithoutAProviderEverythingAsksToConnect)
{
    ChatCommandComposer& c = startComposer({});
    ASSERT_EQ(c.presentation()->state(), State::Unavailable);
    c.setDraft(QStringLiteral("Hello"));

    c.handlePrimaryAction();
    c.tapCard();
    // One request from the button and one from the tap on the card; neither counts as a send nor
    // plays a haptic.
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(sends, 0);
    EXPECT_TRUE(haptics.events().isEmpty());
    EXPECT_EQ(c.lastSentDraftFingerprint(), QString());

    // Focusing bounces, asking once.
    QSignalSpy focus(&c, &ChatCommandComposer::focusedChanged);
    c.setFocused(true);
    // The composer takes the focus back within the call itself, so no event loop turn is needed
    // here.
    EXPECT_FALSE(c.focused());
    EXPECT_EQ(connects, 3);
    EXPECT_EQ(c.presentation()->state(), State::Unavailable);
}

TEST_F(ChatComposerTest, NoHandlerRunsBeforeTheComposerIsShown)
{
    start({}, false);
    // Built by hand because startComposer would already call appear().
    ChatCommandComposer c;
    c.setEngine(engine.get());
    QSignalSpy connectSpy(&c, &ChatCommandComposer::connectRequested);
    c.setFocused(true);
    // Before appear() focus is simply accepted, even with no provider: no bounce, no request to
    // connect, and the state stays Collapsed.
    EXPECT_TRUE(c.focused());
    EXPECT_EQ(connectSpy.count(), 0);
    EXPECT_EQ(c.presentation()->state(), State::Collapsed);
    c.appear();
    EXPECT_EQ(c.presentation()->state(), State::Unavailable);
}

TEST_F(ChatComposerTest, LosingTheLastProviderDropsFocusAndStopsDictation)
{
    ChatCommandComposer& c = startComposer({QStringLiteral("openai")});
    c.setFocused(true);
    dictation.setRecording(true);
    ASSERT_EQ(c.presentation()->state(), State::Recording);

    // A null key removes the one connected provider, and the composer reacts to the engine's
    // change within this call.
    ASSERT_TRUE(engine->setProviderAPIKey(std::nullopt, QStringLiteral("openai")));
    EXPECT_FALSE(c.focused());
    EXPECT_EQ(dictation.stops, 1);
    EXPECT_FALSE(dictation.isRecording());
    EXPECT_EQ(c.presentation()->state(), State::Unavailable);
    // Losing a provider does not itself ask the user to connect; that takes a press, a tap or a
    // focus.
    EXPECT_EQ(connects, 0);
}

TEST_F(ChatComposerTest, RecordingKeepsItsSeedForCancelAndConfirmFocuses)
{
    ChatCommandComposer& c = startComposer({QStringLiteral("openai")});
    c.setDraft(QStringLiteral("Before "));
    c.toggleDictation();
    EXPECT_EQ(haptics.events(), (QList<Event>{{Pattern::SoftImpact, 0.55}}));
    EXPECT_EQ(c.micHapticTick(), 1);
    // The seed is the draft as it stands, trailing space included, since cancel has to bring back
    // exactly this text.
    EXPECT_EQ(dictation.seeds, QStringList{QStringLiteral("Before ")});
    ASSERT_EQ(c.presentation()->state(), State::Recording);
    EXPECT_EQ(c.composerActivity(), ComposerActivity::Recording);

    // A tap on the card while recording does not focus the editor.
    c.tapCard();
    EXPECT_FALSE(c.focused());

    // The screen writes the transcript into the draft; cancel restores the text of the start.
    c.setDraft(QStringLiteral("Before dictated words"));
    // None of the original text is left in the draft, so cancel cannot work by cutting off the
    // transcript; it must use the saved seed.
    c.setDraft(QStringLiteral("Replaced entirely"));
    c.cancelRecording();
    EXPECT_EQ(c.draft(), QStringLiteral("Before "));
    EXPECT_FALSE(c.focused());
    EXPECT_FALSE(dictation.isRecording());
    // Expanded without focus, because the restored draft holds text.
    EXPECT_EQ(c.presentation()->state(), State::Expanded);

    c.toggleDictation();
    c.setDraft(QStringLiteral("Before spoken"));
    c.confirmRecording();
    EXPECT_EQ(c.draft(), QStringLiteral("Before spoken"));
    EXPECT_TRUE(c.focused());
    EXPECT_EQ(c.presentation()->state(), State::Expanded);
    // One stop from the cancel and one from the confirm.
    EXPECT_EQ(dictation.stops, 2);
}

TEST_F(ChatComposerTest, MenuChoicesPlayOneSelectionEach)
{
    ChatCommandComposer& c = startComposer({QStringLiteral("openai")});
    c.noteAttachChoice();
    c.noteModelChoice();
    c.noteModelChoice();
    // One attachment choice and two model choices make three; the counters below show that each
    // kind is tallied on its own.
    EXPECT_EQ(haptics.count(Pattern::Selection), 3);
    EXPECT_EQ(c.attachHapticTick(), 1);
    EXPECT_EQ(c.modelHapticTick(), 2);
}

TEST_F(ChatComposerTest, StripRemovesByIdAndRefusedPicturesAreDocuments)
{
    ChatCommandComposer& c = startComposer({QStringLiteral("openai")});
    const Attachment a = file(QStringLiteral("a.txt"), QStringLiteral("text/plain"), 4);
    const Attachment b = file(QStringLiteral("b.txt"), QStringLiteral("text/plain"), 4);
    const Attachment d = file(QStringLiteral("d.txt"), QStringLiteral("text/plain"), 4);
    attach({a, b, d});
    EXPECT_EQ(c.resolvedHeight(), 116);
    // Takes the middle one of three, so removing by position from either end would fail. The id is
    // passed without braces, unlike QUuid's default text form.
    c.removeAttachment(b.id.toString(QUuid::WithoutBraces));
    const QList<Attachment>& left = model->pendingAttachments()->attachments();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].id, a.id);
    EXPECT_EQ(left[1].id, d.id);
    EXPECT_EQ(c.attachmentCount(), 2);

    // A tile decodes at its own size; what the decoder refuses shows as a document.
    const QByteArray huge = rgbPng(60000, 60000, 1);
    const QByteArray small = encoded(picture(300, 200), "PNG");
    // A header declaring 60000 × 60000 is 3.6 billion pixels; the decoder answers with a null
    // image instead of trying to allocate it.
    EXPECT_TRUE(ThumbnailImageProvider::decode(huge, QSize(96, 96)).isNull());
    EXPECT_TRUE(ThumbnailImageProvider::decode("not a picture at all", QSize(96, 96)).isNull());
    // Fitted into the square with its proportions kept: 300 shrinks to 96, and 200 × 96 / 300
    // gives 64.
    EXPECT_EQ(ThumbnailImageProvider::decode(small, QSize(96, 96)).size(), QSize(96, 64));

    // Only images get a thumbnail source, and their bytes are there for the provider.
    const Attachment photo{QUuid::createUuid(), QStringLiteral("big.png"), QStringLiteral("image/png"), huge};
    attach({photo});
    PendingAttachmentsModel* list = model->pendingAttachments();
    EXPECT_TRUE(list->data(list->index(0, 0), PendingAttachmentsModel::ThumbnailSourceRole).toUrl().isEmpty());
    // Row 2, because the two text files left over from above hold rows 0 and 1.
    EXPECT_EQ(list->data(list->index(2, 0), PendingAttachmentsModel::ThumbnailSourceRole).toUrl(),
              ThumbnailImageProvider::sourceFor(photo.id.toString(QUuid::WithoutBraces)));
    // A photo taken off the strip no longer keeps its bytes in memory.
    const QString photoId = photo.id.toString(QUuid::WithoutBraces);
    EXPECT_TRUE(ThumbnailImageProvider::isPublished(photoId));
    // Removing the row also withdraws the bytes published for the thumbnail, so their lifetime
    // follows the list.
    ASSERT_TRUE(list->remove(photoId));
    EXPECT_FALSE(ThumbnailImageProvider::isPublished(photoId));
}
