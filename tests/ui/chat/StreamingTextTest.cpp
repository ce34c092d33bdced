// The pieces a streaming reply's raw text is cut into (the text stays the same, only the tail row
// changes while the text grows), the window of them that has items, and the block views of a finished reply, built as a viewport
// comes near them with stand-ins for the others.
#include "chat/ChatRole.h"
#include "engine/TranscriptModel.h"
#include "markdown/MarkdownBlockModel.h"
#include "ui/chat/MarkdownBlockRange.h"
#include "ui/chat/StreamingPieceWindow.h"
#include "ui/chat/StreamingTextModel.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {
using Piece = StreamingTextModel::Piece;

// The text back from the rows: each piece after its separator, a blank line or a line feed.
QString joined(const StreamingTextModel& model)
{
    QString text;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (row > 0)
            text += index.data(StreamingTextModel::SpacedRole).toBool() ? QStringLiteral("\n\n") : QStringLiteral("\n");
        text += index.data(StreamingTextModel::TextRole).toString();
    }
    return text;
}

QStringList rows(const StreamingTextModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append((model.index(row).data(StreamingTextModel::SpacedRole).toBool() ? QStringLiteral("+") : QString())
                     + model.index(row).data(StreamingTextModel::TextRole).toString());
    return texts;
}

// A reply with what a streamed text holds: paragraphs, runs of blank lines, a line feed at the
// end of a piece, a long listing without blank lines, CR LF, and a line far longer than a piece.
QString awkwardReply()
{
    QString listing;
    for (int i = 0; i < 400; ++i)
        listing += QStringLiteral("    line %1 of the listing\n").arg(i);
    return QStringLiteral("# Title\n\nFirst **paragraph** with a line\nbreak.\n\n\n\nAfter three blank lines.\r\n\r\nCR LF above.\n\n```\n")
        + listing + QStringLiteral("```\n\n") + QString(5000, u'x') + QStringLiteral("\n\nThe end.\n");
}
} // namespace

TEST(StreamingTextModel, piecesAreTheTextCutAtLineFeeds)
{
    struct Case {
        QString text;
        QStringList rows; // "+" marks a piece after a blank line
    };
    const QList<Case> cases {
        {"", {""}},
        {"one line", {"one line"}},
        {"a\nb", {"a\nb"}},
        {"a\n\nb", {"a", "+b"}},
        {"a\n\n", {"a", "+"}},
        {"a\n", {"a\n"}},
        {"a\n\n\nb", {"a", "+\nb"}},
        {"a\n\n\n\nb", {"a", "+", "+b"}},
        {"\n\na", {"", "+a"}},
        {"a\r\n\r\nb", {"a\r\n\r\nb"}},
    };
    for (const Case& c : cases) {
        StreamingTextModel model;
        model.setText(c.text);
        EXPECT_EQ(rows(model), c.rows) << c.text.toStdString();
        EXPECT_EQ(joined(model), c.text) << c.text.toStdString();
    }
    // A long run of lines without a blank one settles at a line feed once a piece is long.
    const QString line = QString(99, u'y') + u'\n';
    const QString listing = line.repeated(60) + QStringLiteral("end");
    const QList<Piece> pieces = StreamingTextModel::cut(listing);
    ASSERT_GT(pieces.size(), 2);
    for (const Piece& piece : pieces.first(pieces.size() - 1)) {
        EXPECT_GE(piece.length, StreamingTextModel::LongPiece);
        EXPECT_LT(piece.length, StreamingTextModel::LongPiece + line.size());
        EXPECT_FALSE(piece.spaced && piece.start > 0);
    }
}

TEST(StreamingTextModel, anEndlessLineSettlesAtASpaceOrInAnEndlessWord)
{
    const qsizetype L = StreamingTextModel::LongLine;
    // One paragraph with no line feed at all, as a model that never breaks lines writes it: cut at
    // the first space past LongLine characters of each line, the space giving way to the break.
    const QString flat = QStringLiteral("seven w").repeated(int(3 * L / 7));
    const QList<Piece> pieces = StreamingTextModel::cut(flat);
    ASSERT_GE(pieces.size(), 3);
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        EXPECT_GE(pieces[i].length, L);
        EXPECT_LT(pieces[i].length, L + 7);
        EXPECT_FALSE(pieces[i].spaced);
        EXPECT_EQ(flat.at(pieces[i].start + pieces[i].length), u' ');
        EXPECT_EQ(pieces[i + 1].start, pieces[i].start + pieces[i].length + 1);
    }
    EXPECT_EQ(pieces.last().start + pieces.last().length, flat.size());
    // A word longer than twice that is cut inside, losing nothing; a space after the cut starts over.
    const QString word = QString(2 * L + 10, u'z') + QStringLiteral(" tail");
    EXPECT_EQ(StreamingTextModel::cut(word), (QList<Piece>{{0, 2 * L, false}, {2 * L, 15, false}}));
    // Lines that end in time are cut only at their line feeds.
    const QString lines = (QString(L - 10, u'a') + u' ' + QString(9, u'a') + u'\n').repeated(2) + QStringLiteral("b");
    EXPECT_EQ(StreamingTextModel::cut(lines), (QList<Piece>{{0, L, false}, {L + 1, L, false}, {2 * L + 2, 1, false}}));

    // Growing in steps lands on the same pieces as the whole text at once.
    StreamingTextModel grown, whole;
    QAbstractItemModelTester tester(&grown, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (qsizetype at = 0; at < flat.size(); at += 37)
        grown.setText(flat.left(at));
    grown.setText(flat);
    whole.setText(flat);
    EXPECT_EQ(rows(grown), rows(whole));
    EXPECT_EQ(grown.rowCount(), pieces.size());
}

TEST(StreamingTextModel, growingTextChangesOnlyTheTailRowAndAddsRowsAtTheEnd)
{
    const QString reply = awkwardReply();
    // The whole text so far set at each step, or what each step adds appended.
    for (const bool appending : {false, true}) {
        SCOPED_TRACE(appending ? "appended" : "set whole");
        StreamingTextModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Deltas of one to seven characters, as a stream brings them.
        for (qsizetype at = 0, step = 1; at < reply.size(); at += step, step = step % 7 + 1) {
            const int rowsBefore = model.rowCount();
            const QStringList settledBefore = rows(model).first(rowsBefore - 1);
            changed.clear();
            inserted.clear();
            if (appending)
                model.appendText(QStringView(reply).sliced(at, std::min(step, reply.size() - at)));
            else
                model.setText(reply.left(at + step));
            ASSERT_EQ(joined(model), reply.left(at + step));
            // The settled rows keep their words; a change names the old tail row only.
            ASSERT_EQ(rows(model).first(rowsBefore - 1), settledBefore);
            for (const QList<QVariant>& args : std::as_const(changed)) {
                ASSERT_EQ(args.at(0).toModelIndex().row(), rowsBefore - 1);
                ASSERT_EQ(args.at(1).toModelIndex().row(), rowsBefore - 1);
            }
            for (const QList<QVariant>& args : std::as_const(inserted))
                ASSERT_EQ(args.at(1).toInt(), rowsBefore);
        }
        EXPECT_TRUE(removed.isEmpty());
        EXPECT_TRUE(reset.isEmpty());
        // Grown a little at a time, the pieces are those of the whole text cut at once.
        StreamingTextModel whole;
        whole.setText(reply);
        EXPECT_EQ(rows(model), rows(whole));
        EXPECT_GT(model.rowCount(), 8);
    }
}

// Following a model row: the pieces read the row's text on the next turn of the event loop after
// it changes, once for several changes, and append what it added, holding no copy of the row's
// text in between (which would make its owner's next append copy it whole). A source dropped
// before that turn leaves the pieces as they were; a text that starts over replaces them.
TEST(StreamingTextModel, followsASourceRowByWhatItsTextAdds)
{
    const QString reply = awkwardReply();
    TranscriptModel transcript;
    ChatMessage question;
    question.role = ChatRole::User;
    question.text = QStringLiteral("Tell me");
    ChatMessage answer;
    answer.role = ChatRole::Assistant;
    transcript.setMessages({question, answer});
    const QString& held = transcript.messages().at(1).text;

    StreamingTextModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSource(&transcript);
    model.setSourceRow(1);
    QSignalSpy textChanged(&model, &StreamingTextModel::textChanged);
    qsizetype at = 0;
    int turns = 0;
    int sharedAfterATurn = 0;
    while (at < reply.size()) {
        // Three changes in one turn.
        for (int k = 0; k < 3 && at < reply.size(); ++k) {
            const qsizetype step = std::min<qsizetype>(5 + k, reply.size() - at);
            ASSERT_TRUE(transcript.appendText(1, at, QStringView(reply).sliced(at, step)));
            at += step;
        }
        QCoreApplication::processEvents();
        ++turns;
        ASSERT_EQ(joined(model), reply.left(at));
        sharedAfterATurn += held.data_ptr().isShared();
    }
    EXPECT_EQ(textChanged.count(), turns);
    EXPECT_EQ(sharedAfterATurn, 0);
    StreamingTextModel whole;
    whole.setText(reply);
    EXPECT_EQ(rows(model), rows(whole));

    // Dropped before the turn that would read the change: the pieces stay as the last frame showed them.
    transcript.appendText(1, at, u" more");
    model.setSource(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(joined(model), reply);

    // Another text in the row (a new answer in its place) replaces the pieces.
    model.setSource(&transcript);
    transcript.setText(1, QStringLiteral("Other.\n\nWords."));
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(model), (QStringList{QStringLiteral("Other."), QStringLiteral("+Words.")}));
}

TEST(StreamingTextModel, anyOtherChangeAnnouncesOnlyTheRowsThatDiffer)
{
    struct Case {
        const char* name;
        QString before;
        QString after;
        int firstChanged; // -1: no row changed in place
    };
    const QList<Case> cases {
        {"a new reply", "One.\n\nTwo.\n\nThree.", "Other.", 0},
        {"emptied", "One.\n\nTwo.", "", 0},
        {"middle piece edited", "One.\n\nTwo.\n\nThree.", "One.\n\nTwo!\n\nThree.", 1},
        {"tail cut back", "One.\n\nTwo.\n\nThree.", "One.\n\nTw", 1},
        {"the tail's first character, which decided the cut before it", QString(2100, u'a') + "\nb", QString(2100, u'a') + "\n\nb", 1},
        {"blank lines added before the tail", "One.\n\nTwo.", "One.\n\n\n\nTwo.", 1},
    };
    for (const Case& c : cases) {
        StreamingTextModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setText(c.before);
        const QStringList before = rows(model);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setText(c.after);
        EXPECT_EQ(joined(model), c.after) << c.name;
        StreamingTextModel fresh;
        fresh.setText(c.after);
        EXPECT_EQ(rows(model), rows(fresh)) << c.name;
        int firstChanged = -1;
        for (const QList<QVariant>& args : std::as_const(changed)) {
            const int row = args.at(0).toModelIndex().row();
            firstChanged = firstChanged < 0 ? row : std::min(firstChanged, row);
        }
        EXPECT_EQ(firstChanged, c.firstChanged) << c.name;
        // The rows before the first change kept their words.
        for (int row = 0; row < (c.firstChanged < 0 ? 0 : c.firstChanged); ++row)
            EXPECT_EQ(rows(model).at(row), before.at(row)) << c.name;
    }
}

namespace {
QString longReply(int paragraphs)
{
    QString text;
    for (int i = 0; i < paragraphs; ++i)
        text += QStringLiteral("Paragraph %1 has **some** words, enough for two lines or so at the width of a reply card.\n\n").arg(i);
    return text + QStringLiteral("- last\n- list");
}

// The rows as keys, a stand-in as "~first-last" of the blocks it stands for.
QStringList keysOf(const QAbstractItemModel& model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        keys.append(index.data(MarkdownBlockModel::KindRole).toInt() == MarkdownBlockRange::StandIn
                        ? QStringLiteral("~") : index.data(MarkdownBlockModel::KeyRole).toString());
    }
    return keys;
}

// The blocks that have views, by their keys, in order.
QStringList builtKeys(const QAbstractItemModel& model)
{
    QStringList keys = keysOf(model);
    keys.removeAll(QStringLiteral("~"));
    return keys;
}

qreal standInHeights(const QAbstractItemModel& model)
{
    qreal height = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        height += model.index(row, 0).data(MarkdownBlockRange::StandInHeightRole).toReal();
    return height;
}

void measure(MarkdownBlockRange& range)
{
    range.setProperty("width", 500);
    range.setProperty("lineHeight", 22);
    range.setProperty("characterWidth", 7);
    range.setProperty("spacing", 14);
}
} // namespace

// A reply starts as one stand-in. Reaching a viewport builds what it shows at once and queues
// the blocks within the margin around it, nearest first; slices build the queue and nothing
// beyond it, so a long reply's far parts are never built unless reached.
TEST(MarkdownBlockRange, buildsWhatAViewportShowsAtOnceAndWhatIsNearInSlices)
{
    struct Case {
        const char* name;
        qreal top; // of the viewport, in the reply; negative: from its end
        QStringList shape; // the rows once the queue is built: "~" stand-in, "b" built blocks
    };
    for (const Case& c : {Case{"at the top", 0, {"b", "~"}}, Case{"at the end", -700, {"~", "b"}},
                          Case{"in the middle", 4000, {"~", "b", "~"}}}) {
        MarkdownBlockModel blocks(longReply(200));
        MarkdownBlockRange range;
        QAbstractItemModelTester tester(&range, QAbstractItemModelTester::FailureReportingMode::Fatal);
        measure(range);
        range.setBlocks(&blocks);
        ASSERT_EQ(keysOf(range), QStringList {QStringLiteral("~")}) << c.name;
        const qreal total = range.estimatedTotal();
        EXPECT_DOUBLE_EQ(standInHeights(range), total) << c.name;
        const qreal top = c.top < 0 ? total + c.top : c.top;

        // Two lines a paragraph: some ten blocks cover 700 points, far from all 201.
        const int now = range.reach(0, top, top + 700, 700);
        EXPECT_GT(now, 5) << c.name;
        EXPECT_LT(now, 40) << c.name;
        EXPECT_EQ(range.built(), now) << c.name;
        EXPECT_TRUE(range.building()) << c.name;
        // The rows keep the model's order; the stand-ins hold all the rest of the estimate.
        const QStringList all = keysOf(blocks);
        const QStringList built = builtKeys(range);
        EXPECT_EQ(built, all.mid(all.indexOf(built.first()), built.size())) << c.name;

        // The queue, nearest first: each slice adds blocks next to the built ones.
        int slices = 0;
        while (range.building()) {
            const int before = range.built();
            range.buildQueued(0);
            ASSERT_EQ(range.built(), before + 1) << c.name << " a slice builds at least one block";
            const QStringList grown = builtKeys(range);
            EXPECT_EQ(grown, all.mid(all.indexOf(grown.first()), grown.size())) << c.name << " nearest first";
            ++slices;
        }
        // A screen either side (or the one side there is): another twenty blocks or so.
        EXPECT_GT(slices, 10) << c.name;
        EXPECT_LT(range.built(), 80) << c.name;
        EXPECT_FALSE(range.complete()) << c.name;
        QStringList shape;
        for (const QString& key : keysOf(range)) {
            const QString kind = key == QStringLiteral("~") ? key : QStringLiteral("b");
            if (shape.isEmpty() || shape.last() != kind)
                shape.append(kind);
        }
        EXPECT_EQ(shape, c.shape) << c.name;

        range.showAll();
        EXPECT_TRUE(range.complete()) << c.name;
        EXPECT_EQ(keysOf(range), all) << c.name;
        EXPECT_EQ(standInHeights(range), 0) << c.name;
        EXPECT_FALSE(range.building()) << c.name;
    }
}

// Queued blocks are built between the events of the loop, a slice at a time: announced to whoever
// keeps the view in place, and built by the range itself when nobody takes the slice.
TEST(MarkdownBlockRange, queuedBlocksAreBuiltInSlicesBetweenEvents)
{
    MarkdownBlockModel blocks(longReply(100));
    MarkdownBlockRange range;
    measure(range);
    range.setBlocks(&blocks);
    range.reach(0, 0, 300, 600);
    ASSERT_TRUE(range.building());
    const int atOnce = range.built();
    QSignalSpy due(&range, &MarkdownBlockRange::sliceDue);
    QSignalSpy building(&range, &MarkdownBlockRange::buildingChanged);
    // Nothing more is built before the loop runs.
    EXPECT_EQ(range.built(), atOnce);
    ASSERT_TRUE(building.wait(5000));
    EXPECT_FALSE(range.building());
    EXPECT_GT(range.built(), atOnce);
    EXPECT_GE(due.size(), 1);
    EXPECT_FALSE(range.complete());

    // A new reply drops the queue of the old one.
    range.reach(int(range.rowCount()) - 1, 0, 300, 600);
    ASSERT_TRUE(range.building());
    MarkdownBlockModel other(QStringLiteral("Another reply."));
    range.setBlocks(&other);
    EXPECT_FALSE(range.building());
    EXPECT_EQ(range.built(), 0);
}

// The stand-ins for blocks not built yet come from the texts as written; long link targets,
// which show nothing, must not make them several times taller than the words they stand for.
TEST(MarkdownBlockRange, standInsForLinkedTextsAreAsTallAsTheirWords)
{
    const QString target = QStringLiteral("https://example.com/") + QStringLiteral("a/very/long/path/").repeated(12);
    const QStringList texts {
        QStringLiteral("See [the notes](%1) and ![a chart](%1) here.").arg(target),
        QStringLiteral("- an item with [a link](%1)\n- and [another](%1 \"titled\")").arg(target),
    };
    for (const QString& text : texts) {
        QString reply;
        for (int i = 0; i < 40; ++i)
            reply += text + QStringLiteral("\n\n");
        MarkdownBlockModel blocks(reply);
        MarkdownBlockRange range;
        measure(range);
        range.setBlocks(&blocks);
        qreal shown = 14 * (blocks.count() - 1);
        for (int row = 0; row < blocks.count(); ++row)
            shown += range.estimatedHeight(row);
        // Nothing is built, so every block is in the one stand-in.
        EXPECT_NEAR(standInHeights(range), shown, 0.25 * shown) << qPrintable(text);
    }
}

TEST(MarkdownBlockRange, estimatesGrowWithTheTextAndNewBlocksStartOver)
{
    MarkdownBlockModel blocks(QStringLiteral("Short.\n\n") + QString(700, u'w') + QStringLiteral("\n\n```\na\nb\nc\n```"));
    MarkdownBlockRange range;
    measure(range);
    range.setBlocks(&blocks);
    EXPECT_EQ(range.estimatedHeight(0), 22);
    EXPECT_EQ(range.estimatedHeight(1), 10 * 22); // 71 characters a line at 500 points
    EXPECT_GT(range.estimatedHeight(2), 3 * 22 * 0.85);
    range.showAll();
    EXPECT_TRUE(range.complete());
    EXPECT_EQ(range.rowCount(), 3);

    MarkdownBlockModel other(QStringLiteral("Another reply."));
    QSignalSpy reset(&range, &QAbstractItemModel::modelReset);
    range.setBlocks(&other);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(keysOf(range), QStringList {QStringLiteral("~")});
    EXPECT_FALSE(range.complete());
    range.setBlocks(nullptr);
    EXPECT_TRUE(range.complete());
}

namespace {
// The pieces a window should hold: those whose extent meets [from, to], in the source's order,
// placed one under the other by their measured heights.
QStringList piecesMeeting(const StreamingTextModel& pieces, const StreamingPieceWindow& window, qreal from, qreal to)
{
    QStringList texts;
    qreal top = 0;
    for (int row = 0; row < pieces.rowCount(); ++row) {
        const qreal height = StreamingPieceWindow::measure(pieces.textAt(row), pieces.pieceAt(row).spaced, window.font(),
                                                           window.width(), window.lineHeight())
                                 .height;
        if (top + height >= from && top <= to)
            texts.append(pieces.textAt(row).toString());
        top += height;
    }
    return texts;
}

QStringList windowRows(const StreamingPieceWindow& window)
{
    QStringList texts;
    for (int row = 0; row < window.rowCount(); ++row)
        texts.append(window.index(row).data(StreamingPieceWindow::TextRole).toString());
    return texts;
}
} // namespace

TEST(StreamingPieceWindow, holdsThePiecesNearTheViewWhereverItMovesAndWhileTheTextGrows)
{
    const QString reply = awkwardReply();
    StreamingTextModel pieces;
    StreamingPieceWindow window;
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    window.setLineHeight(20);
    // Until the view has a width, nothing is laid out at a width where every character breaks.
    pieces.setText(QStringLiteral("Before.\n\nThe view has a width."));
    window.setPieces(&pieces);
    EXPECT_EQ(window.rowCount(), 0);
    EXPECT_EQ(window.contentHeight(), 0);
    window.setWidth(300);
    EXPECT_EQ(windowRows(window), (QStringList{QStringLiteral("Before."), QStringLiteral("The view has a width.")}));
    EXPECT_EQ(window.contentHeight(), 60);
    window.setShownFrom(0);
    window.setShownTo(400);
    // Grown in stream-sized steps with the view on the top screen: only the first pieces have rows.
    for (qsizetype at = 0, step = 1; at < reply.size(); at += step, step = step % 37 + 1) {
        pieces.setText(reply.left(at + step));
        ASSERT_EQ(windowRows(window), piecesMeeting(pieces, window, 0, 400)) << at;
    }
    ASSERT_GT(pieces.rowCount(), 8);
    EXPECT_LT(window.rowCount(), pieces.rowCount());

    // Moved down a screen at a time, then back, and to every piece at once and to none.
    const qreal end = window.contentHeight();
    struct Range {
        qreal from, to;
    };
    QList<Range> ranges;
    for (qreal top = 0; top < end; top += 350)
        ranges.append({top - 400, top + 800});
    for (qsizetype i = ranges.size() - 1; i >= 0; --i)
        ranges.append(ranges.at(i));
    ranges.append({-qInf(), qInf()});
    ranges.append({end + 10, end + 500});
    ranges.append({-qInf(), -qInf()});
    ranges.append({end - 300, end + 500});
    for (const Range& range : ranges) {
        window.setShown(range.from, range.to);
        ASSERT_EQ(windowRows(window), piecesMeeting(pieces, window, range.from, range.to)) << range.from << " " << range.to;
    }

    // A jump gives items only to what the new range holds, never for a moment to what lies
    // between the old range and the new one: from the top to the end, and from the end to none
    // (a reply that finished with its end in view).
    qsizetype insertedRows = 0;
    QObject::connect(&window, &QAbstractItemModel::rowsInserted, &window,
                     [&](const QModelIndex&, int first, int last) { insertedRows += last - first + 1; });
    window.setShown(0, 400);
    insertedRows = 0;
    window.setShown(end - 300, end + 500);
    EXPECT_LE(insertedRows, piecesMeeting(pieces, window, end - 300, end + 500).size());
    insertedRows = 0;
    window.setShown(-qInf(), -qInf());
    EXPECT_EQ(insertedRows, 0);
    window.setShown(end - 300, end + 500);

    // Each row knows where it lies and whether it is the tail; the last has the cursor's line.
    ASSERT_GT(window.rowCount(), 0);
    const int last = window.rowCount() - 1;
    EXPECT_TRUE(window.index(last).data(StreamingPieceWindow::TailRole).toBool());
    EXPECT_FALSE(window.index(0).data(StreamingPieceWindow::TailRole).toBool());
    qreal top = 0;
    for (int row = 0; row < window.pieceOf(0); ++row)
        top += StreamingPieceWindow::measure(pieces.textAt(row), pieces.pieceAt(row).spaced, window.font(), 300, 20).height;
    EXPECT_EQ(window.index(0).data(StreamingPieceWindow::TopRole).toReal(), top);

    // Growing at the end moves the tail role to the new last piece; another text starts over.
    pieces.setText(reply + QStringLiteral("\nOne more."));
    EXPECT_EQ(windowRows(window).constLast(), QStringLiteral("One more."));
    EXPECT_FALSE(window.index(window.rowCount() - 2).data(StreamingPieceWindow::TailRole).toBool());
    pieces.setText(QStringLiteral("Short."));
    EXPECT_EQ(windowRows(window), piecesMeeting(pieces, window, end - 300, end + 500));
    window.setShownFrom(0);
    EXPECT_EQ(windowRows(window), QStringList{QStringLiteral("Short.")});
    EXPECT_EQ(window.contentHeight(), 20);
}

// The pieces are stacked by these heights: a piece measured a line shorter than its text item
// lays it out would be drawn over the next one. The items lay text out with design metrics only
// while the windows draw Qt's own glyphs; on a desktop that hints fully, hinted advances wrap
// differently.
TEST(StreamingPieceWindow, measuresAPieceAsTheWindowsTextItemLaysItOutInEitherRendering)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 11);
    QString paragraph;
    for (int sentence = 1; sentence <= 80; ++sentence)
        paragraph += QStringLiteral("Sentence %1 of it, with ill-fitting words like minimum, WWW and lilt. ").arg(sentence);
    // The default goes back for the tests after this one, whatever this one finds.
    struct Restore {
        QQuickWindow::TextRenderType type;
        ~Restore() { QQuickWindow::setTextRenderType(type); }
    } restore{QQuickWindow::textRenderType()};
    for (const QQuickWindow::TextRenderType type : {QQuickWindow::QtTextRendering, QQuickWindow::NativeTextRendering}) {
        QQuickWindow::setTextRenderType(type);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nText { width: 300; textFormat: Text.PlainText; wrapMode: Text.Wrap;"
                          " lineHeightMode: Text.FixedHeight; lineHeight: 20 }",
                          QUrl());
        std::unique_ptr<QObject> item(component.create());
        ASSERT_TRUE(item) << qPrintable(component.errorString());
        item->setProperty("font", font);
        item->setProperty("text", paragraph);
        const int lines = item->property("lineCount").toInt();
        ASSERT_GT(lines, 40);
        EXPECT_EQ(StreamingPieceWindow::measure(paragraph, false, font, 300, 20).height, 20 * lines)
            << (type == QQuickWindow::NativeTextRendering ? "native" : "Qt's glyphs");
    }
}

TEST(StreamingPieceWindow, measuresAPieceAsWrappedLinesOfTheLineHeightAfterItsBlankLine)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 11);
    struct Case {
        const char* name;
        QString text;
        bool spaced;
        int lines;
    };
    const QList<Case> cases{
        {"empty", "", false, 1},
        {"one short line", "Short.", false, 1},
        {"after a blank line", "Short.", true, 2},
        {"line feeds", "a\nb\nc", false, 3},
        {"a trailing line feed", "a\n", false, 2},
        {"a word longer than the width breaks anywhere", QString(200, u'w'), false, -1},
    };
    for (const Case& c : cases) {
        const StreamingPieceWindow::Measure measure = StreamingPieceWindow::measure(c.text, c.spaced, font, 300, 20);
        if (c.lines > 0)
            EXPECT_EQ(measure.height, 20 * c.lines) << c.name;
        else
            EXPECT_GT(measure.height, 20 * 3) << c.name;
        EXPECT_LE(measure.widest, 300) << c.name;
    }
    // Wider lines for a wider view, never more lines.
    const QString paragraph = QStringLiteral("word ").repeated(200);
    EXPECT_LT(StreamingPieceWindow::measure(paragraph, false, font, 600, 20).height,
              StreamingPieceWindow::measure(paragraph, false, font, 300, 20).height);
}
