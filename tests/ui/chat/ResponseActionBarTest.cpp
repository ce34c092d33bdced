// The reply's action bar over a real engine: what each action does to the reply, the voice, the
// clipboard and the haptics, and what the details sheet reads.
#include "ChatFixture.h"
#include "FakeReadAloudService.h"

#include "chat/providers/AnthropicProvider.h"
#include "engine/SecretRedactor.h"
#include "platform/FakeSpeechSynthesizer.h"
#include "platform/Haptics.h"
#include "ui/chat/CodeBlockStyle.h"
#include "ui/chat/ReplyClipboard.h"
#include "ui/chat/ResponseActionBarModel.h"
#include "ui/chat/ResponseDetails.h"
#include "ui/composer/SpeechSynthesis.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {
// Shaped so that SecretRedactor::redact() changes a text that contains it; the copy test asserts
// that change before it relies on it.
const QString providerKey = QStringLiteral("sk-live0123456789abcdefghijklmnopqrstuv");

// The width is the picture's mark: the height stays 10, so a test that decodes the bytes can tell
// which picture it got, and in which order.
QByteArray png(int width)
{
    QImage image(width, 10, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

// Detail rows as "label=value".
QStringList labels(const QVariantList& rows)
{
    QStringList found;
    // A row without one of the keys gives an empty half, such as "Date=", so the comparison shows
    // what was missing.
    for (const QVariant& row : rows)
        found << row.toMap().value(QStringLiteral("label")).toString() + u'=' + row.toMap().value(QStringLiteral("value")).toString();
    return found;
}
}

// Each test gets a started engine and a haptics recorder. The bar exists only after seed() or
// seedText(), so a test must call one of them before it touches `bar`.
class ResponseActionBarTest : public ChatFixture {
protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        Haptics::install(&haptics);
        start({QStringLiteral("openai")}, false);
    }
    void TearDown() override
    {
        // The bar was handed the engine as a raw pointer, so it goes before the base fixture tears
        // down.
        bar.reset();
        ReadAloudService::install(nullptr);
        // The installed recorder is a member of this fixture; left installed, it would be a
        // dangling pointer for the next test.
        Haptics::install(nullptr);
        ChatFixture::TearDown();
    }

    // A conversation of a question and `reply`; the bar acts on the reply.
    void seed(const ChatMessage& reply)
    {
        SavedConversation conversation;
        ChatMessage question;
        question.text = QStringLiteral("Question?");
        // The question lands at index 0 and the reply at index 1, the positions the tests use when
        // they read the transcript back.
        conversation.transcript = {question, reply};
        engine->load(conversation);
        replyId = reply.id;
        bar = std::make_unique<ResponseActionBarModel>();
        bar->setEngine(engine.get());
        // QUuid writes lower case and adds braces by default; the bar is given the upper-case form
        // without them.
        bar->setMessageId(reply.id.toString(QUuid::WithoutBraces).toUpper());
    }
    void seedText(const QString& text)
    {
        ChatMessage reply;
        reply.role = ChatRole::Assistant;
        reply.text = text;
        seed(reply);
    }
    // One number to show that none of the three counters moved. It suits checks for "no tick"; it
    // cannot tell which counter did move.
    int ticks() const { return bar->feedbackTick() + bar->listenTick() + bar->shareTick(); }

    RecordingHaptics haptics;
    std::unique_ptr<ResponseActionBarModel> bar;
    QUuid replyId;
};

TEST_F(ResponseActionBarTest, RatingsSetTheIconItsTintAndOneSelectionHaptic)
{
    seedText(QStringLiteral("An answer."));
    EXPECT_EQ(bar->ratingIcon(), QStringLiteral("checkmark"));
    EXPECT_FALSE(bar->ratingActive());
    EXPECT_EQ(bar->ratingTint(), ResponseActionBarModel::Tint::None);
    EXPECT_EQ(bar->ratingValue(), QStringLiteral("No rating"));

    struct Case {
        const char* action;
        const char* icon;
        ResponseActionBarModel::Tint tint;
        const char* value;
    };
    // A bad and a reported reply share icon and tint, so only the value text tells them apart.
    const Case cases[] = {
        {"good", "checkmark.circle.fill", ResponseActionBarModel::Tint::Ok, "Marked good"},
        {"bad", "xmark.circle.fill", ResponseActionBarModel::Tint::Danger, "Marked bad"},
        {"reported", "xmark.circle.fill", ResponseActionBarModel::Tint::Danger, "Reported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Every case starts unrated and with an empty haptics record, so the one event and the one
        // tick found below belong to this rate() call alone.
        bar->clearFeedback();
        haptics.clear();
        const int before = bar->feedbackTick();
        bar->rate(QString::fromLatin1(c.action));
        EXPECT_EQ(bar->ratingIcon(), QString::fromLatin1(c.icon));
        EXPECT_TRUE(bar->ratingActive());
        EXPECT_EQ(bar->ratingTint(), c.tint);
        EXPECT_EQ(bar->ratingValue(), QString::fromLatin1(c.value));
        EXPECT_EQ(bar->feedbackTick(), before + 1);
        EXPECT_EQ(haptics.events(), (QList<RecordingHaptics::Event>{{Haptics::Pattern::Selection, 1.0}}));
    }
    // The engine holds the rating, so a saved conversation keeps it.
    EXPECT_EQ(engine->transcript().at(1).feedback, ResponseFeedback::Reported);

    haptics.clear();
    // The ratings above have already ticked, so clearing is checked against the count at this
    // point and not against zero.
    const int before = ticks();
    bar->clearFeedback();
    EXPECT_EQ(bar->feedback(), QString());
    EXPECT_EQ(bar->ratingIcon(), QStringLiteral("checkmark"));
    EXPECT_TRUE(haptics.events().isEmpty());
    EXPECT_EQ(ticks(), before);
}

TEST_F(ResponseActionBarTest, BothCopyItemsLeaveTheSameRedactedTextAsPlainText)
{
    // Bold marks and a fenced block are included so that a copy which rendered or stripped the
    // Markdown would differ from the expected text.
    const QString text = QStringLiteral("Use **this** key: ") + providerKey + QStringLiteral("\n```\ncode\n```");
    seedText(text);
    const QString expected = SecretRedactor::redact(text);
    // Guards the checks below: if the redactor left this text alone, comparing the clipboard with
    // `expected` would prove nothing about redaction.
    ASSERT_NE(expected, text);

    bar->copyResponse();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), expected);
    EXPECT_FALSE(data->hasHtml());
    EXPECT_FALSE(clipboardText().contains(providerKey));

    // "Copy as Markdown" is the same action; whatever was there before is replaced.
    QGuiApplication::clipboard()->setText(QStringLiteral("older"));
    bar->copyResponse();
    EXPECT_EQ(clipboardText(), expected);
    EXPECT_EQ(ticks(), 0);
    EXPECT_TRUE(haptics.events().isEmpty());
}

TEST_F(ResponseActionBarTest, CodeBlockCopyRedactsWhileAnEmptyBlockCopiesEmptyText)
{
    const QString code = QStringLiteral("export OPENAI_API_KEY=") + providerKey;
    ReplyClipboard::copyRedacted(code);
    EXPECT_EQ(clipboardText(), SecretRedactor::redact(code));
    EXPECT_FALSE(clipboardText().contains(providerKey));

    // The clipboard still holds the redacted code from above, so this also shows that an empty
    // block overwrites it instead of leaving the older text in place.
    ReplyClipboard::copyRedacted(QString());
    EXPECT_EQ(clipboardText(), QString());
    EXPECT_TRUE(haptics.events().isEmpty());
}

TEST(CodeBlockStyle, LabelIsTheLanguageUpperCasedOrCode)
{
    // An invalid QVariant is the block without a language. Upper-casing may change the length: the
    // six letters of the last case become seven.
    const std::pair<QVariant, QString> cases[] = {
        {QStringLiteral("json"), QStringLiteral("JSON")},
        {QStringLiteral("PyThon"), QStringLiteral("PYTHON")},
        {QVariant(), QStringLiteral("CODE")},
        {QStringLiteral("straße"), QStringLiteral("STRASSE")}, // full Unicode casing
    };
    for (const auto& [language, label] : cases)
        EXPECT_EQ(CodeBlockStyle::label(language), label) << language.toString().toStdString();
}

// Without a voice (no speech engine installed) every press would end at once without a sound.
TEST_F(ResponseActionBarTest, NoListenControlWhereNoVoiceCanSpeak)
{
    seedText(QStringLiteral("Read me."));
    auto* voice = new FakeSpeechSynthesizer;
    // Here a service is present but its voice cannot speak, which must hide the control just as
    // having no service does.
    voice->voice = false;
    SpeechSynthesis speech(voice);
    bar->setSpeech(&speech);
    EXPECT_FALSE(bar->canListen());
    // The service is a local and ends with the test body, while the bar lives on until TearDown(),
    // so it is detached first.
    bar->setSpeech(nullptr);
}

TEST_F(ResponseActionBarTest, ListenControlsDriveTheServiceAndOnlyThePrimaryActionTicks)
{
    seedText(QStringLiteral("Read me."));
    EXPECT_FALSE(bar->canListen()); // no service installed: no listen control

    FakeReadAloudService speech;
    bar->setSpeech(&speech);
    const QString id = bar->messageId();
    ASSERT_TRUE(bar->canListen());

    bar->listen();
    // The fake's speak() sets the speaking id to the message it was given, and that makes the bar
    // report this reply as being read.
    EXPECT_TRUE(bar->isSpeaking());
    EXPECT_EQ(bar->listenTick(), 1);
    EXPECT_EQ(haptics.events(), (QList<RecordingHaptics::Event>{{Haptics::Pattern::SoftImpact, 0.45}}));

    haptics.clear();
    bar->togglePlayback(); // "Pause": stops, no tick
    EXPECT_FALSE(bar->isSpeaking());
    bar->restart();
    // The first "stop" comes from togglePlayback(). The second comes from restart(), which stops
    // before speaking even though nothing is being read by then.
    EXPECT_EQ(speech.calls, (QStringList{"speak " + id, "stop", "stop", "speak " + id}));
    bar->toggleCodeBlocks();
    EXPECT_TRUE(bar->includeCodeBlocks());
    bar->toggleCodeBlocks();
    EXPECT_FALSE(bar->includeCodeBlocks());

    // Absolute multiples of the default from any current rate.
    const std::pair<ResponseActionBarModel::SpeechRate, float> rates[] = {
        {ResponseActionBarModel::SpeechRate::Fast, 0.625f},
        {ResponseActionBarModel::SpeechRate::Fast, 0.625f},
        {ResponseActionBarModel::SpeechRate::Slow, 0.375f},
        {ResponseActionBarModel::SpeechRate::Default, 0.5f},
        {ResponseActionBarModel::SpeechRate::Slow, 0.375f},
    };
    // With the default of 0.5, Fast is 0.5 × 1.25 = 0.625 and Slow is 0.5 × 0.75 = 0.375. Fast
    // twice would give 0.78125 if the factor were applied to the current rate, and Slow after Fast
    // would give 0.46875.
    for (const auto& [rate, expected] : rates) {
        bar->setSpeechRate(rate);
        EXPECT_FLOAT_EQ(speech.rate(), expected);
    }
    // The single tick is still the one from listen(); pausing, restarting, the code block switch
    // and the rates added none.
    EXPECT_EQ(bar->listenTick(), 1);
    EXPECT_TRUE(haptics.events().isEmpty());
}

TEST_F(ResponseActionBarTest, DeletingAReplyBeingReadStopsTheVoiceFirstAndAsksNothing)
{
    seedText(QStringLiteral("Read me, then delete me."));
    FakeReadAloudService speech;
    bar->setSpeech(&speech);
    bar->listen();
    QStringList seenAtDelete;
    // The signal arrives just before the row leaves the model, so the copy of the calls shows what
    // had happened by then, not after. With the bar as context object, the connection ends when
    // TearDown() resets the bar, so the lambda is not called once these locals are gone.
    QObject::connect(engine->transcriptModel(), &TranscriptModel::rowsAboutToBeRemoved, bar.get(), [&] {
        seenAtDelete = speech.calls;
        EXPECT_EQ(speech.speakingMessageID(), QString());
    });
    bar->deleteResponse();
    // Index 0 is the "speak" from listen(). value() returns an empty string when the list is too
    // short, so a signal that never came fails here without an out-of-range access.
    EXPECT_EQ(seenAtDelete.value(1), QStringLiteral("stop"));
    ASSERT_EQ(engine->transcript().size(), 1);
    EXPECT_EQ(engine->transcript().at(0).text, QStringLiteral("Question?"));
}

TEST_F(ResponseActionBarTest, ContinueSendsTheWordAloneAndShareOpensItsSheetWithATick)
{
    seedText(QStringLiteral("Half an answer"));
    // The scripted answer is queued before the bar sends, so that the run has something to
    // receive.
    script << textReply(QStringLiteral("and the rest."));
    bar->continueResponse();
    ASSERT_TRUE(waitForEnd());
    // Two seeded messages, then "continue" at index 2 and the scripted reply at index 3.
    ASSERT_EQ(engine->transcript().size(), 4);
    EXPECT_EQ(engine->transcript().at(2).text, QStringLiteral("continue"));
    EXPECT_TRUE(engine->transcript().at(2).attachments.isEmpty());

    // Drops whatever the finished run may have recorded, so the event below is the one from
    // share().
    haptics.clear();
    bar->share();
    EXPECT_TRUE(bar->showShareSheet());
    EXPECT_EQ(bar->shareTick(), 1);
    EXPECT_EQ(haptics.events(), (QList<RecordingHaptics::Event>{{Haptics::Pattern::Selection, 1.0}}));

    // The sheets' flags open and close without any tick.
    bar->selectText();
    bar->viewDetails();
    EXPECT_TRUE(bar->showSelectText());
    EXPECT_TRUE(bar->showDetails());
    // Still the one tick from share().
    EXPECT_EQ(ticks(), 1);
}

TEST_F(ResponseActionBarTest, ShareItemsAreTheRedactedTextThenTheImagesThatDecode)
{
    ChatMessage reply;
    reply.role = ChatRole::Assistant;
    reply.text = QStringLiteral("Key ") + providerKey;
    reply.attachments = {
        Attachment{QUuid::createUuid(), QStringLiteral("a.png"), QStringLiteral("image/png"), png(30)},
        Attachment{QUuid::createUuid(), QStringLiteral("notes.txt"), QStringLiteral("text/plain"), QByteArray("notes")},
        Attachment{QUuid::createUuid(), QStringLiteral("broken.png"), QStringLiteral("image/png"), QByteArray("not an image")},
        Attachment{QUuid::createUuid(), QStringLiteral("b.png"), QStringLiteral("image/png"), png(50)},
    };
    seed(reply);
    const QList<QVariant> items = bar->shareItems();
    // The text comes first, then two pictures: the text file is not an image and broken.png does
    // not decode, so both are left out. The widths 30 and 50 show that the remaining pictures keep
    // the order of the attachments.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).toString(), SecretRedactor::redact(reply.text));
    EXPECT_EQ(items.at(1).value<QImage>().width(), 30);
    EXPECT_EQ(items.at(2).value<QImage>().width(), 50);

    // "Save…" writes what is shared: the redacted text.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reply.txt"));
    ASSERT_TRUE(bar->saveShareEntry(0, QUrl::fromLocalFile(path)));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), items.at(0).toString());
    // The parent folder does not exist, so the file cannot be opened. The failure shows both in
    // the return value and as an error text on the engine.
    EXPECT_FALSE(bar->saveShareEntry(0, QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing/x.txt")))));
    EXPECT_FALSE(engine->lastErrorText().isEmpty());
}

TEST_F(ResponseActionBarTest, TheBarRevealsAfterItsDelayAtOnceUnderReduceMotionAndNeverOnceGone)
{
    seedText(QStringLiteral("Answer."));
    bar->appear(false);
    EXPECT_FALSE(bar->revealed());
    // Waits on the condition for up to three seconds, so a slow machine delays the test but does
    // not fail it.
    EXPECT_TRUE(TestSupport::spinUntil([&] { return bar->revealed(); }, 3000));

    ResponseActionBarModel reduced;
    reduced.appear(true);
    EXPECT_TRUE(reduced.revealed());

    // Removed before its delay: nothing fires afterwards.
    auto gone = std::make_unique<ResponseActionBarModel>();
    int reveals = 0;
    // The lambda only touches the local counter, and its connection ends with the sender, so a
    // count above zero could only come from before or during the reset.
    QObject::connect(gone.get(), &ResponseActionBarModel::revealedChanged, [&] { ++reveals; });
    gone->appear(false);
    gone.reset();
    // The condition is never true, so the event loop runs for the full time: twice the delay,
    // enough for a timer that had survived the bar to fire.
    TestSupport::spinUntil([] { return false; }, 2 * ResponseActionBarModel::revealDelayMs);
    EXPECT_EQ(reveals, 0);
}

TEST_F(ResponseActionBarTest, WhileARunIsInFlightRegenerateAndDeleteChangeNothing)
{
    seedText(QStringLiteral("First answer."));
    // A reply that does not finish by itself keeps the run open while the bar's actions are tried.
    script << stallReply();
    ASSERT_TRUE(engine->send(QStringLiteral("Another question")));
    EXPECT_TRUE(bar->isRunning());
    // Counted after the send, so that the rows the send itself added are not taken for an effect
    // of the two actions.
    const qsizetype rows = engine->transcript().size();
    bar->regenerate();
    bar->deleteResponse();
    EXPECT_EQ(engine->transcript().size(), rows);
    // The stalled run has to be cancelled, or waitForEnd() would have no end to wait for;
    // afterwards the bar must report idle again.
    engine->cancel();
    ASSERT_TRUE(waitForEnd());
    EXPECT_FALSE(bar->isRunning());
}

TEST(ResponseDetails, CountsCharactersAsPeopleSeeThemAndWordsBetweenSpacesAndBreaks)
{
    struct Case {
        QString text;
        qsizetype characters;
        qsizetype words;
    };
    // The first text is 6 + 2 + 5 + 2 + 3 = 18 characters, and its double space and double line
    // feed add no empty words. The emoji is eleven UTF-16 units joined into one visible character,
    // so QString::size() would be wrong there. In the fourth, six letters and five kinds of line
    // separator make 11 characters and 6 words.
    const Case cases[] = {
        {QStringLiteral("Hello,  world\n\nfoo"), 18, 3},
        {QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"), 1, 1}, // a family emoji
        {QStringLiteral("  \n \r\n "), 6, 0}, // CR LF is one character
        {QStringLiteral("a\u2028b\u2029c\u0085d\u000Be\u000Cf"), 11, 6},
        {QString(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResponseDetails::characterCount(c.text), c.characters) << c.text.toStdString();
        EXPECT_EQ(ResponseDetails::wordCount(c.text), c.words) << c.text.toStdString();
    }
}

TEST(ResponseDetails, ResponseRowsShowFeedbackOnlyWhenRated)
{
    ChatMessage message;
    message.text = QStringLiteral("Hello,  world\n\nfoo");
    // An afternoon hour tells the clock formats apart: "15:07" does not contain "3:07", so the
    // check below passes only with a twelve-hour time. The year must appear with all four digits.
    message.date = QDateTime(QDate(2026, 3, 4), QTime(15, 7));
    const QString date = ResponseDetails::dateText(message.date);
    EXPECT_TRUE(date.contains(QStringLiteral("2026"))) << date.toStdString();
    EXPECT_TRUE(date.contains(QStringLiteral("3:07"))) << date.toStdString();
    // The date is taken from dateText() and not spelled out, so this compares the rows without
    // fixing the full date format. An unrated message ends at the date.
    EXPECT_EQ(labels(ResponseDetails::responseRows(message)), (QStringList{"Characters=18", "Words=3", "Date=" + date}));
    message.feedback = ResponseFeedback::Reported;
    EXPECT_EQ(labels(ResponseDetails::responseRows(message)).last(), QStringLiteral("Feedback=Reported"));
    message.feedback = ResponseFeedback::Good;
    EXPECT_EQ(labels(ResponseDetails::responseRows(message)).last(), QStringLiteral("Feedback=Good"));
}

TEST(ResponseDetails, ModelRowsFollowTheActiveProviderAndTheRoutingDecision)
{
    const QList<std::shared_ptr<LLMProvider>> providers = AgentEngine::buildProviders(QString(), QString());
    const QString anthropicName = AnthropicProvider().displayName();
    std::shared_ptr<LLMProvider> openai;
    // The provider is looked up by id, so the test does not depend on the order in which
    // buildProviders() lists them.
    for (const auto& p : providers)
        if (p->id() == QStringLiteral("openai"))
            openai = p;
    ASSERT_TRUE(openai);

    // Without a routing decision there are just the provider and the model.
    EXPECT_EQ(labels(ResponseDetails::modelRows(providers, QStringLiteral("openai"), QStringLiteral("gpt-x"), std::nullopt)),
              (QStringList{"Provider=" + openai->displayName(), "Model=gpt-x"}));
    // An id that matches no provider falls back to the Anthropic provider's name instead of
    // leaving the row empty.
    EXPECT_EQ(labels(ResponseDetails::modelRows(providers, QStringLiteral("no-such-provider"), QStringLiteral("m"), std::nullopt)).first(),
              "Provider=" + anthropicName);

    RoutingDecision decision;
    decision.modelID = QStringLiteral("routed-model");
    // The routing rows follow Provider and Model, hence mid(2). This decision has no context plan
    // yet, which shows as a dash.
    EXPECT_EQ(labels(ResponseDetails::modelRows(providers, QStringLiteral("openai"), QStringLiteral("m"), decision)).mid(2),
              (QStringList{"Routed=routed-model", "Context=\u2014"}));
    const std::pair<ContextRoutingStrategy, const char*> strategies[] = {
        {ContextRoutingStrategy::FullConversation, "Full conversation"},
        {ContextRoutingStrategy::RecentMessages, "Recent messages"},
        {ContextRoutingStrategy::SummaryPlusRecent, "Summary + recent"},
        {ContextRoutingStrategy::AttachmentExcerpts, "Attachment excerpts"},
        {ContextRoutingStrategy::NewBranch, "Fresh branch context"},
    };
    for (const auto& [strategy, label] : strategies) {
        ContextPlan plan;
        plan.strategy = strategy;
        // The same decision is used again for each strategy, with the new plan replacing the
        // previous one; Context stays the last row.
        decision.contextPlan = plan;
        EXPECT_EQ(labels(ResponseDetails::modelRows(providers, QStringLiteral("openai"), QStringLiteral("m"), decision)).last(),
                  QStringLiteral("Context=") + QString::fromUtf8(label));
    }
}
