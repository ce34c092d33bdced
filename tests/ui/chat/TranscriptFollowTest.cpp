// Following the newest content: the follow object over a fake view (the test reports the list's
// end coming and going and records the scroll requests), the working row's texts on a stepped
// clock, the assistant card's surfaces and the thumbnail decoder.
#include "ChatFixture.h"

#include "markdown/MarkdownBlockModel.h"
#include "ui/chat/MessageBubbleStyle.h"
#include "ui/composer/ThumbnailImageProvider.h"
#include "ui/chat/TranscriptFollow.h"
#include "ui/chat/WorkingStatus.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

class TranscriptFollowTest : public ChatFixture {
protected:
    void startFollowing(bool reduceMotion = false)
    {
        start({"openai"}, false);
        follow.setReduceMotion(reduceMotion);
        follow.setChat(model.get());
        scrolls = std::make_unique<QSignalSpy>(&follow, &TranscriptFollow::scrollToEndRequested);
    }
    QList<bool> requests() const
    {
        QList<bool> animated;
        for (const QList<QVariant>& args : *scrolls)
            animated.append(args.at(0).toBool());
        return animated;
    }

    TranscriptFollow follow;
    std::unique_ptr<QSignalSpy> scrolls;
};

class TranscriptFirstSendTest : public TranscriptFollowTest, public testing::WithParamInterface<bool> {};

TEST_P(TranscriptFirstSendTest, FirstSendAtTheBottomScrollsWithTheSnappyAnimationOrAtOnce)
{
    const bool reduceMotion = GetParam();
    startFollowing(reduceMotion);
    script.append(stallReply());
    ASSERT_TRUE(engine->send(QStringLiteral("hello")));
    ASSERT_FALSE(requests().isEmpty());
    EXPECT_EQ(requests().first(), !reduceMotion);
    EXPECT_FALSE(model->showJumpToLatest());
    engine->cancel();
    ASSERT_TRUE(waitForEnd());
}

INSTANTIATE_TEST_SUITE_P(Motion, TranscriptFirstSendTest, testing::Values(false, true));

TEST_F(TranscriptFollowTest, ScrolledUpWhileStreamingShowsLatestUntilTheRunEnds)
{
    startFollowing();
    script.append(stallReply());
    ASSERT_TRUE(engine->send(QStringLiteral("hello")));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return engine->isRunning(); }));
    follow.setAtEnd(false);
    EXPECT_FALSE(model->isNearBottom());
    EXPECT_TRUE(model->showJumpToLatest());

    // A streamed refresh while away keeps it; no scroll is asked for.
    scrolls->clear();
    TranscriptModel* transcript = engine->transcriptModel();
    const int last = transcript->count() - 1;
    transcript->setText(last, QStringLiteral("partial"));
    EXPECT_TRUE(model->showJumpToLatest());
    EXPECT_TRUE(requests().isEmpty());

    // Back at the end, each refresh (an append, as the engine makes it) is followed; what it
    // keeps of the text to notice a change is not a copy of it, which the next append would have
    // to copy whole.
    follow.setAtEnd(true);
    for (int i = 0; i < 3; ++i) {
        scrolls->clear();
        const QString& text = transcript->messages().at(last).text;
        ASSERT_TRUE(transcript->appendText(last, text.size(), u" and more"));
        EXPECT_EQ(requests().size(), 1);
        EXPECT_FALSE(text.data_ptr().isShared()) << "refresh " << i;
    }
    follow.setAtEnd(false);
    EXPECT_TRUE(model->showJumpToLatest());

    engine->cancel();
    ASSERT_TRUE(waitForEnd());
    EXPECT_FALSE(model->showJumpToLatest());
    EXPECT_FALSE(model->isNearBottom());

    // Back at the end by scrolling.
    follow.setAtEnd(true);
    EXPECT_TRUE(model->isNearBottom());
    EXPECT_FALSE(model->showJumpToLatest());
}

TEST_F(TranscriptFollowTest, IdleChangesWhileScrolledUp)
{
    startFollowing();
    SavedConversation saved;
    saved.transcript = {ChatMessage{}, ChatMessage{}};
    saved.transcript[1].role = ChatRole::Assistant;
    engine->load(saved);
    EXPECT_EQ(requests(), QList<bool>{true}); // at the bottom: a new count follows, animated
    scrolls->clear();
    follow.setAtEnd(false);
    EXPECT_FALSE(model->showJumpToLatest()); // leaving the end while idle shows nothing

    // A change of the count (here the reply deleted) shows the button.
    engine->deleteMessage(engine->transcript().at(1).id);
    EXPECT_TRUE(model->showJumpToLatest());
    // A change of the last text while idle hides it.
    engine->transcriptModel()->setText(0, QStringLiteral("edited"));
    EXPECT_FALSE(model->showJumpToLatest());
    EXPECT_TRUE(requests().isEmpty());

    // At the end, a text change follows without animation.
    follow.setAtEnd(true);
    engine->transcriptModel()->setText(0, QStringLiteral("edited again"));
    EXPECT_EQ(requests(), QList<bool>{false});
}

TEST_F(TranscriptFollowTest, LatestMarksTheBottomAtOnceAndScrolls)
{
    startFollowing();
    follow.setAtEnd(false);
    model->setShowJumpToLatest(true);
    model->setJumpToLatestToken(model->jumpToLatestToken() + 1);
    EXPECT_TRUE(model->isNearBottom());
    EXPECT_FALSE(model->showJumpToLatest());
    EXPECT_EQ(requests(), QList<bool>{true});
    // The view has not reached the end yet; when it does nothing else changes.
    follow.setAtEnd(true);
    EXPECT_EQ(requests().size(), 1);
}

TEST_F(TranscriptFollowTest, ANewErrorIsBroughtIntoViewWhereverTheUserIs)
{
    startFollowing();
    follow.setAtEnd(false);
    // The error line sits just above the end: writing an error scrolls to it.
    engine->setLastError(QStringLiteral("File type not allowed: setup.exe"));
    EXPECT_EQ(requests(), QList<bool>{true});
    EXPECT_TRUE(model->isNearBottom());
    EXPECT_FALSE(model->showJumpToLatest());

    // Clearing the error asks for nothing.
    scrolls->clear();
    follow.setAtEnd(false);
    engine->setLastError(std::nullopt);
    EXPECT_TRUE(requests().isEmpty());

    follow.setReduceMotion(true);
    engine->setLastError(QStringLiteral("setup.iso is too large (max 12 MB)."));
    EXPECT_EQ(requests(), QList<bool>{false});
}

TEST(WorkingStatusTest, StatusLosesItsEllipsisAndTheElapsedTimeCountsFromEachChange)
{
    ManualClock clock;
    Clock::install(&clock);
    WorkingStatus status;
    status.setStatus(QStringLiteral("Thinking\u2026"));
    status.setChangedAt(clock.now());
    status.setActive(true);
    EXPECT_EQ(status.shownText(), QStringLiteral("Thinking"));
    EXPECT_EQ(status.status(), QStringLiteral("Thinking\u2026")); // what the row announces

    const QList<std::pair<qint64, QString>> steps{{0, ""}, {999, ""}, {1, "\u00B7 1s"}, {999, "\u00B7 1s"}, {1, "\u00B7 2s"}};
    for (const auto& [advance, expected] : steps) {
        clock.advanceMs(advance);
        status.tick();
        EXPECT_EQ(status.elapsedText(), expected);
    }
    // A new status restarts the count.
    status.setStatus(QStringLiteral("Reading page\u2026"));
    status.setChangedAt(clock.now());
    EXPECT_EQ(status.elapsedText(), QString());
    clock.advanceMs(1500);
    status.tick();
    EXPECT_EQ(status.elapsedText(), QStringLiteral("\u00B7 1s"));
    Clock::install(nullptr);

    EXPECT_EQ(WorkingStatus::displayText(QStringLiteral("A\u2026b\u2026")), QStringLiteral("Ab"));
    EXPECT_EQ(WorkingStatus::elapsedText({}, QDateTime::currentDateTimeUtc()), QString());
}

TEST(MessageBubbleStyleTest, AssistantSurfaceByBackgroundAndReduceTransparency)
{
    const QColor chat(10, 20, 30);
    const QColor bubble(200, 210, 220);
    const QUrl image(QStringLiteral("image://quorspan-theme/background"));
    struct Case {
        const char* name;
        QString kind;
        QUrl image;
        bool reduceTransparency;
        QColor surface;
        double chipOpacity;
    };
    QColor chat78 = chat, chat92 = chat;
    chat78.setAlphaF(0.78f);
    chat92.setAlphaF(0.92f);
    const QList<Case> cases{
        {"solid", "solid", {}, false, bubble, 0.62},
        {"image kind without an image", "image", {}, false, bubble, 0.62},
        {"image", "image", image, false, chat78, 0.28},
        {"image with reduce transparency", "image", image, true, chat92, 0.28},
        {"gradient with a stale image url", "gradient", image, true, bubble, 0.62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool uses = MessageBubbleStyle::usesImageBackground(c.kind, c.image);
        EXPECT_EQ(MessageBubbleStyle::assistantSurface(uses, c.reduceTransparency, chat, bubble), c.surface);
        EXPECT_DOUBLE_EQ(MessageBubbleStyle::chipLayerOpacity(uses), c.chipOpacity);
    }
    MarkdownBlockModel blank(QStringLiteral(" \n\t "));
    MarkdownBlockModel done(QStringLiteral(" done "));
    EXPECT_FALSE(MessageBubbleStyle::showsActionBar(false, &blank));
    EXPECT_FALSE(MessageBubbleStyle::showsActionBar(true, &done));
    EXPECT_TRUE(MessageBubbleStyle::showsActionBar(false, &done));
    EXPECT_FALSE(MessageBubbleStyle::showsActionBar(false, nullptr));
}

// The card's one fill, blended over what lies behind it, gives what the surface and the chip layer
// gave blended one after the other, within one 8-bit step.
TEST(MessageBubbleStyleTest, TheCardsOneFillLooksLikeItsTwoLayers)
{
    const auto over = [](const QColor& top, double opacity, const QColor& behind) {
        const double a = top.alphaF() * opacity;
        return QColor::fromRgbF(float(top.redF() * a + behind.redF() * (1 - a)), float(top.greenF() * a + behind.greenF() * (1 - a)),
                                float(top.blueF() * a + behind.blueF() * (1 - a)), 1.0f);
    };
    struct Case {
        const char* name;
        QColor surface;
        QColor chip;
        double chipOpacity;
    };
    const QList<Case> cases{
        {"opaque bubble, light", QColor(250, 250, 252), QColor(0, 0, 0, 13), 0.62},
        {"opaque bubble, dark", QColor(38, 38, 44), QColor(255, 255, 255, 26), 0.62},
        {"over a photo", QColor(30, 60, 90, 199), QColor(255, 255, 255, 26), 0.28},
        {"clear surface", QColor(0, 0, 0, 0), QColor(120, 10, 200, 128), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor fill = MessageBubbleStyle::cardFill(c.surface, c.chip, c.chipOpacity);
        for (const QColor& behind : {QColor(Qt::white), QColor(Qt::black), QColor(200, 120, 40)}) {
            const QColor two = over(c.chip, c.chipOpacity, over(c.surface, 1, behind));
            const QColor one = over(fill, 1, behind);
            EXPECT_NEAR(one.red(), two.red(), 1);
            EXPECT_NEAR(one.green(), two.green(), 1);
            EXPECT_NEAR(one.blue(), two.blue(), 1);
        }
    }
}

TEST(ThumbnailImageProviderTest, DecodesToFitTheShownSizeAndRefusesNonImages)
{
    QImage photo(4096, 3072, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "PNG"));

    EXPECT_EQ(ThumbnailImageProvider::decode(png, QSize(220, 280)).size(), QSize(220, 165));
    EXPECT_EQ(ThumbnailImageProvider::decode(png, QSize()).size(), QSize(4096, 3072));
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray smallPng;
    QBuffer smallBuffer(&smallPng);
    smallBuffer.open(QIODevice::WriteOnly);
    small.save(&smallBuffer, "PNG");
    EXPECT_EQ(ThumbnailImageProvider::decode(smallPng, QSize(220, 280)).size(), QSize(100, 50)); // never enlarged
    EXPECT_TRUE(ThumbnailImageProvider::decode("not an image", QSize(220, 280)).isNull());
    EXPECT_TRUE(ThumbnailImageProvider::decode(QByteArray(), QSize(220, 280)).isNull());
}
