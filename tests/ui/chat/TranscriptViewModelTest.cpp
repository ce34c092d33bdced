// The transcript's list pipeline: the proxy's signals while a reply streams into a long
// conversation, which row streams, when replies are parsed, and the proxy's consistency through
// the engine's own operations.
#include "ChatFixture.h"

#include "chat/ChatRole.h"
#include "markdown/MarkdownBlockModel.h"
#include "ui/chat/TranscriptViewModel.h"
#include "ui/composer/ThumbnailImageProvider.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {
// Sets only the role and the text; what else ChatMessage holds keeps its default, so a test that
// needs attachments adds them to the result.
ChatMessage message(ChatRole role, const QString& text)
{
    ChatMessage m;
    m.role = role;
    m.text = text;
    return m;
}

// About 100,000 tokens at four characters a token: 100 exchanges of a question and a reply.
QList<ChatMessage> longConversation()
{
    QList<ChatMessage> messages;
    const QString paragraph = QStringLiteral("A **finished** reply with `code` and a [link](https://example.com). ");
    for (int i = 0; i < 100; ++i) {
        messages.append(message(ChatRole::User, QStringLiteral("Question %1").arg(i)));
        // The integer division rounds down: the paragraph is 68 characters, so 16000 / 68 gives
        // 235 copies, or 15,980 characters a reply. Question i sits at row 2i and its reply at row
        // 2i + 1, which makes 200 rows in all.
        messages.append(message(ChatRole::Assistant, paragraph.repeated(4000 * 4 / int(paragraph.size()))));
    }
    return messages;
}

// Records six kinds of change a list model can announce, so a test can show which of them did not
// happen as well as which did. Build it only after the model is filled, or the signals of the fill
// are counted too. clear() empties the records but leaves the spies connected.
struct ModelSignals {
    explicit ModelSignals(QAbstractItemModel* model)
        : inserted(model, &QAbstractItemModel::rowsInserted), removed(model, &QAbstractItemModel::rowsRemoved),
          moved(model, &QAbstractItemModel::rowsMoved), reset(model, &QAbstractItemModel::modelReset),
          layout(model, &QAbstractItemModel::layoutChanged), changed(model, &QAbstractItemModel::dataChanged) {}
    QSignalSpy inserted, removed, moved, reset, layout, changed;
    void clear()
    {
        for (QSignalSpy* spy : {&inserted, &removed, &moved, &reset, &layout, &changed})
            spy->clear();
    }
};
}

TEST(TranscriptViewModelTest, StreamingIntoALongConversationTouchesOnlyTheLastRow)
{
    TranscriptModel transcript;
    transcript.setMessages(longConversation());
    TranscriptViewModel proxy;
    // Attached while the proxy is still empty, so the first fill is checked as well. The tester
    // checks the model's rules as its signals arrive, and in Fatal mode a broken rule aborts the
    // run instead of only being logged.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setTranscript(&transcript);
    ModelSignals spies(&proxy);

    // The send: the question, the run, the empty reply.
    transcript.append(message(ChatRole::User, QStringLiteral("One more?")));
    // The run starts while the question is still the last row, so nothing streams yet; the empty
    // reply appended next becomes the streaming row. With 200 rows before the send, the question
    // is row 200 and the reply row 201.
    proxy.setRunning(true);
    transcript.append(message(ChatRole::Assistant, QString()));
    const int last = proxy.rowCount() - 1;
    EXPECT_EQ(spies.inserted.count(), 2);
    EXPECT_EQ(proxy.streamingRow(), last);
    spies.clear();

    QString reply;
    for (int i = 0; i < 2000; ++i) {
        reply += QStringLiteral("tok **b** ");
        transcript.setText(last, reply);
        // A view may ask for the blocks in the middle of a stream. Refreshes 0, 500, 1000 and 1500
        // do so and must get null; the count of 0 built blocks checked after the run shows that
        // asking started no parse either.
        if (i % 500 == 0) {
            EXPECT_FALSE(proxy.index(last, 0).data(TranscriptViewModel::BlocksRole).value<QObject*>());
        }
    }
    proxy.setRunning(false);

    EXPECT_EQ(spies.inserted.count() + spies.removed.count() + spies.moved.count() + spies.reset.count() + spies.layout.count(), 0);
    // One change for each of the 2000 setText calls, plus one when the run ends. Entry 2000 is
    // therefore the end of the run, which the branches below rely on.
    ASSERT_EQ(spies.changed.count(), 2001);
    for (int i = 0; i < spies.changed.count(); ++i) {
        const QList<QVariant> args = spies.changed.at(i);
        EXPECT_EQ(args.at(0).toModelIndex().row(), last);
        EXPECT_EQ(args.at(1).toModelIndex().row(), last);
        const auto roles = args.at(2).value<QList<int>>();
        // The first refresh takes the row from empty to showing text, so the text role is
        // announced along with the length. Later refreshes announce the length alone.
        if (i == 0) {
            EXPECT_EQ(roles, (QList<int>{TranscriptModel::TextRole, TranscriptViewModel::StreamedLengthRole}));
        } else if (i < 2000) {
            // Once the row shows some text, a view reading the text role at each refresh would
            // hold a copy of the text that the transcript's next append then copies whole.
            EXPECT_EQ(roles, QList<int>{TranscriptViewModel::StreamedLengthRole});
        } else {
            EXPECT_TRUE(roles.contains(TranscriptViewModel::IsStreamingRole));
            EXPECT_TRUE(roles.contains(TranscriptModel::TextRole)) << "the finished text reaches the views";
        }
    }
    // Each pass adds the ten characters of "tok **b** ", so the length is 20,000, and it can still
    // be read once the run is over.
    EXPECT_EQ(proxy.index(last, 0).data(TranscriptViewModel::StreamedLengthRole).toInt(), reply.size());
    EXPECT_EQ(proxy.blocksBuilt(), 0);

    // The finished reply parses once; scrolling the whole list down and back up parses nothing
    // again (each finished reply once, on its first showing).
    auto* blocks = proxy.index(last, 0).data(TranscriptViewModel::BlocksRole).value<MarkdownBlockModel*>();
    ASSERT_TRUE(blocks);
    EXPECT_EQ(blocks->sourceText(), reply);
    EXPECT_EQ(proxy.blocksBuilt(), 1);
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < proxy.rowCount(); ++row)
            proxy.index(pass == 0 ? row : proxy.rowCount() - 1 - row, 0).data(TranscriptViewModel::BlocksRole);
    // The two passes ask 404 times over 202 rows. The 101 user rows build nothing, the 100 older
    // replies are built on the way down, and the new reply was already built above, hence 1 + 100.
    EXPECT_EQ(proxy.blocksBuilt(), 1 + 100);
    // The same pointer, not just equal content: building 100 other replies has not pushed this one
    // out, so a view that holds it keeps a live object.
    EXPECT_EQ(proxy.index(last, 0).data(TranscriptViewModel::BlocksRole).value<MarkdownBlockModel*>(), blocks);
}

TEST(TranscriptViewModelTest, OnlyTheLastAssistantMessageStreamsAndOnlyWhileRunning)
{
    struct Case {
        const char* name;
        QList<ChatRole> roles;
        bool running;
        int streamingRow;
    };
    // A streamingRow of -1 means that no row streams. The two cases with an assistant before the
    // last row guard against a search for the latest assistant message: only the last row counts.
    const QList<Case> cases{
        {"trailing assistant while running", {ChatRole::User, ChatRole::Assistant}, true, 1},
        {"trailing assistant when idle", {ChatRole::User, ChatRole::Assistant}, false, -1},
        {"trailing user while running", {ChatRole::Assistant, ChatRole::User}, true, -1},
        {"trailing tool while running", {ChatRole::Assistant, ChatRole::Tool}, true, -1},
        {"trailing system while running", {ChatRole::User, ChatRole::System}, true, -1},
        {"empty while running", {}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranscriptModel transcript;
        QList<ChatMessage> messages;
        for (ChatRole role : c.roles)
            messages.append(message(role, QStringLiteral("text")));
        transcript.setMessages(messages);
        TranscriptViewModel proxy;
        proxy.setTranscript(&transcript);
        proxy.setRunning(c.running);
        EXPECT_EQ(proxy.streamingRow(), c.streamingRow);
        // The role read from each row has to agree with streamingRow(). Where -1 is expected no
        // row matches it, so every row must answer false.
        for (int row = 0; row < proxy.rowCount(); ++row)
            EXPECT_EQ(proxy.index(row, 0).data(TranscriptViewModel::IsStreamingRole).toBool(), row == c.streamingRow);
    }
}

TEST(TranscriptViewModelTest, StreamingMovesWithTheLastRowAndIsAnnouncedOnBothRows)
{
    TranscriptModel transcript;
    transcript.setMessages({message(ChatRole::User, QStringLiteral("q")), message(ChatRole::Assistant, QStringLiteral("a"))});
    TranscriptViewModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setTranscript(&transcript);
    proxy.setRunning(true);
    // Created after the run has started, so the change that marks row 1 as streaming is not in the
    // record.
    QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);

    // A tool message after the reply: the reply stops streaming, the tool message never starts.
    transcript.append(message(ChatRole::Tool, QStringLiteral("result")));
    // Only row 1 is announced, because it stops streaming. The new row 2 arrives through the
    // insertion signal and never had a streaming state to take back.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(proxy.streamingRow(), -1);

    // The next reply streams; a role change away from assistant ends it.
    transcript.append(message(ChatRole::Assistant, QString()));
    EXPECT_EQ(proxy.streamingRow(), 3);
    // A copy, not a reference: it is edited and handed back through replace(), and used again
    // below to restore the role.
    ChatMessage changedRole = transcript.messages().at(3);
    changedRole.role = ChatRole::System;
    transcript.replace(3, changedRole);
    EXPECT_EQ(proxy.streamingRow(), -1);

    // Removing the streaming row leaves nothing streaming and no stale row behind.
    changedRole.role = ChatRole::Assistant;
    transcript.replace(3, changedRole);
    EXPECT_EQ(proxy.streamingRow(), 3);
    // Keeps rows 0 to 2. The tool message is last again, so although the run goes on, the
    // streaming row must become -1 and not stay at 3, which no longer exists.
    transcript.truncate(3);
    EXPECT_EQ(proxy.streamingRow(), -1);
}

TEST(TranscriptViewModelTest, BlocksAreKeptPerMessageAndTextAndDroppedWhenTheTextChanges)
{
    TranscriptModel transcript;
    transcript.setMessages({message(ChatRole::User, QStringLiteral("**q**")), message(ChatRole::Assistant, QStringLiteral("first"))});
    TranscriptViewModel proxy;
    proxy.setTranscript(&transcript);

    EXPECT_FALSE(proxy.index(0, 0).data(TranscriptViewModel::BlocksRole).value<QObject*>()); // user text never parses
    auto* first = proxy.index(1, 0).data(TranscriptViewModel::BlocksRole).value<MarkdownBlockModel*>();
    ASSERT_TRUE(first);
    QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
    // No run is active, so the reply counts as finished and its blocks must be announced as well
    // as its text. The pointer in first is not used from here on, since the proxy may have let go
    // of the old blocks.
    transcript.setText(1, QStringLiteral("second"));
    // The text and, for a finished reply, the blocks that follow from it.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(2).value<QList<int>>(), QList<int>{TranscriptViewModel::BlocksRole});
    auto* second = proxy.index(1, 0).data(TranscriptViewModel::BlocksRole).value<MarkdownBlockModel*>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->sourceText(), QStringLiteral("second"));
    // One build for "first" and one for "second"; asking for the user row's blocks added none.
    EXPECT_EQ(proxy.blocksBuilt(), 2);
}

// A reply too long to parse on the window's thread is parsed on a worker: null until then, then
// announced; a parse whose text changed meanwhile is dropped for the new one.
TEST(TranscriptViewModelTest, AVeryLongReplyIsParsedAwayAndAnnouncedWhenReady)
{
    const QString words = QStringLiteral("Many **words** in one paragraph. ");
    // The division rounds down, so one extra copy already passes the limit and the second leaves a
    // margin. With a limit of 100 and these 33 characters, 100 / 33 + 2 is 5 copies, or 165
    // characters.
    const QString longText = words.repeated(TranscriptViewModel::BuildAwayAbove / words.size() + 2);
    TranscriptModel transcript;
    transcript.setMessages({message(ChatRole::User, QStringLiteral("Go on.")), message(ChatRole::Assistant, longText)});
    TranscriptViewModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setTranscript(&transcript);
    QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
    // Calling this is more than a look: reading the role is what starts a parse when no blocks are
    // ready for the current text.
    const auto blocks = [&] { return proxy.index(1, 0).data(TranscriptViewModel::BlocksRole).value<MarkdownBlockModel*>(); };

    EXPECT_EQ(blocks(), nullptr);
    EXPECT_EQ(blocks(), nullptr); // asked again while it parses: still one parse
    // The result comes back through the event loop, so the test has to spin it. The spy was made
    // after the fill, which leaves the blocks' announcement as its first entry.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{TranscriptViewModel::BlocksRole});
    MarkdownBlockModel* ready = blocks();
    ASSERT_NE(ready, nullptr);
    // Blocks made on a worker must end up belonging to the proxy's thread, since a QObject gets
    // its events, and may be used by the views, only on the thread it lives in.
    EXPECT_EQ(ready->thread(), proxy.thread());
    EXPECT_EQ(ready->sourceText(), longText);
    EXPECT_GT(ready->count(), 1); // cut into continued rows
    EXPECT_EQ(proxy.blocksBuilt(), 1);

    // Changed while it parses: the first parse is dropped, the second one announced.
    const QString other = longText + QStringLiteral("The end.");
    transcript.setText(1, longText + QStringLiteral("More."));
    changed.clear();
    // Starts the parse of the text ending in "More."; the next setText makes that parse out of
    // date before its result can be taken in, because the event loop has not run in between.
    EXPECT_EQ(blocks(), nullptr);
    transcript.setText(1, other);
    EXPECT_EQ(blocks(), nullptr);
    // Waits on the blocks themselves, since the setText above has already put an entry in the
    // changed spy and a wait for a signal would end at once.
    ASSERT_TRUE(TestSupport::spinUntil([&] { return blocks() != nullptr; }));
    EXPECT_EQ(blocks()->sourceText(), other);
    // A condition that is never true keeps the event loop running for the whole 200 ms. If the
    // late result of the dropped parse replaced the newer blocks, the next check would show it.
    TestSupport::spinUntil([] { return false; }, 200); // the dropped parse has its turn too
    EXPECT_EQ(blocks()->sourceText(), other);
    // One for the first long text and one for the text ending in "The end."; the dropped parse is
    // not counted.
    EXPECT_EQ(proxy.blocksBuilt(), 2);

    // Gone while it parses: nothing is left behind.
    transcript.setText(1, longText);
    {
        // A second proxy has no blocks of its own yet, so it starts its own parse and answers
        // null. It is destroyed at the end of the scope without the event loop having run, so the
        // parse finishes with nobody to deliver to.
        TranscriptViewModel leaving;
        leaving.setTranscript(&transcript);
        EXPECT_EQ(leaving.index(1, 0).data(TranscriptViewModel::BlocksRole).value<QObject*>(), nullptr);
    }
}

TEST(TranscriptViewModelTest, ThumbnailsListOnlyImageAttachmentsInOrder)
{
    ChatMessage m = message(ChatRole::User, QString());
    m.attachments = {Attachment{QUuid::createUuid(), "a.png", "image/png", "x"},
                     Attachment{QUuid::createUuid(), "notes.txt", "text/plain", "x"},
                     Attachment{QUuid::createUuid(), "b.jpg", "image/jpeg", "x"}};
    TranscriptModel transcript;
    transcript.setMessages({m});
    TranscriptViewModel proxy;
    proxy.setTranscript(&transcript);
    const QVariantList thumbnails = proxy.index(0, 0).data(TranscriptViewModel::ThumbnailsRole).toList();
    ASSERT_EQ(thumbnails.size(), 2);
    // QUuid writes braces by default, while the thumbnail ids are without them, so the expected
    // ids must be formatted the same way. Indexes 0 and 2 show that the text file between the
    // images is skipped.
    EXPECT_EQ(thumbnails.at(0).toMap().value("id").toString(), m.attachments.at(0).id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(thumbnails.at(1).toMap().value("id").toString(), m.attachments.at(2).id.toString(QUuid::WithoutBraces));
    EXPECT_TRUE(thumbnails.at(0).toMap().value("source").toUrl().toString().startsWith("image://quorspan-thumbnail/"));
}

TEST(TranscriptViewModelTest, PhotosOfMessagesNoLongerShownLeaveMemory)
{
    ChatMessage kept = message(ChatRole::User, QString());
    kept.attachments = {Attachment{QUuid::createUuid(), "kept.png", "image/png", "x"}};
    ChatMessage dropped = message(ChatRole::User, QString());
    dropped.attachments = {Attachment{QUuid::createUuid(), "dropped.png", "image/png", "y"}};
    const QString keptId = kept.attachments.at(0).id.toString(QUuid::WithoutBraces);
    const QString droppedId = dropped.attachments.at(0).id.toString(QUuid::WithoutBraces);
    // The composer's strip still shows the photo that the transcript drops.
    const int strip = 0;
    // The address of strip stands for the holder, so withdraw must be given the same one. A photo
    // stays published while at least one holder has it, here the strip and, later, the proxy.
    ThumbnailImageProvider::publish(droppedId, "y", &strip);

    TranscriptModel transcript;
    transcript.setMessages({kept, dropped});
    {
        TranscriptViewModel proxy;
        proxy.setTranscript(&transcript);
        // Reads the role as a view would, so that the proxy has published both photos before the
        // messages change. Nothing else here publishes the kept one.
        for (int row : {0, 1})
            proxy.index(row, 0).data(TranscriptViewModel::ThumbnailsRole);
        ASSERT_TRUE(ThumbnailImageProvider::isPublished(keptId));

        transcript.setMessages({kept}); // another conversation, or a message deleted
        EXPECT_TRUE(ThumbnailImageProvider::isPublished(keptId));
        EXPECT_TRUE(ThumbnailImageProvider::isPublished(droppedId)) << "the strip's hold ends only with the strip";
        // With the strip's hold gone the photo must disappear, which also proves that the proxy
        // gave up its own hold when the message left the transcript.
        ThumbnailImageProvider::withdraw(droppedId, &strip);
        EXPECT_FALSE(ThumbnailImageProvider::isPublished(droppedId));
    }
    EXPECT_FALSE(ThumbnailImageProvider::isPublished(keptId)) << "the view is gone";
}

// Adds nothing to the fixture; it gives these tests their own suite name with the engine and the
// scripted replies at hand.
class TranscriptEngineTest : public ChatFixture {};

TEST_F(TranscriptEngineTest, ProxyStaysConsistentThroughLoadSendStreamNewChatAndDelete)
{
    start({"openai"}, false);
    TranscriptViewModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With an engine set, the proxy follows both its transcript and its running state, so no
    // setTranscript or setRunning call is needed here.
    proxy.setEngine(engine.get());

    SavedConversation saved;
    saved.transcript = {message(ChatRole::User, QStringLiteral("hi")), message(ChatRole::Assistant, QStringLiteral("hello"))};
    engine->load(saved);
    EXPECT_EQ(proxy.rowCount(), 2);

    bool sawStreaming = false;
    // Streaming is over by the time waitForEnd() returns, so it has to be noticed while it
    // happens, at each change the proxy announces.
    QObject::connect(&proxy, &QAbstractItemModel::dataChanged, &proxy, [&] { sawStreaming |= proxy.streamingRow() >= 0; });
    script.append(textReply(QStringLiteral("A *streamed* reply.")));
    ASSERT_TRUE(engine->send(QStringLiteral("more")));
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(sawStreaming);
    EXPECT_EQ(proxy.streamingRow(), -1);
    // The two loaded messages, the question "more" and its reply. Deleting the question at index 2
    // below takes the reply with it and leaves two rows.
    ASSERT_EQ(proxy.rowCount(), 4);
    EXPECT_EQ(proxy.index(3, 0).data(TranscriptModel::TextRole).toString(), QStringLiteral("A *streamed* reply."));

    // Deleting a message drops it and everything after it.
    engine->deleteMessage(engine->transcript().at(2).id);
    EXPECT_EQ(proxy.rowCount(), 2);
    engine->newChat();
    EXPECT_EQ(proxy.rowCount(), 0);
}
