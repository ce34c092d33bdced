// The chat screen's fixed words and lists: header titles, the starters and the pending-attachment
// rows.
#include "ui/chat/ChatHeaderTitle.h"
#include "ui/chat/EmptyChatStarter.h"
#include "ui/chat/PendingAttachmentsModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

// Checks the header title, the starter list and the attachment rows directly, with no engine,
// server or fixture behind them. Titles and starters are compared with literal values, so a change
// of wording has to be made here too. The row model is instead driven through append, remove and
// clear while signal spies count what an attached view would be told. The tests share no state and
// can run in any order.
TEST(ChatHeaderTitle, BrandNameUntilTheConversationHasATitleOfItsOwn)
{
    struct Case {
        bool transcriptEmpty;
        QString title;
        QString shown;
    };
    // An empty transcript wins over the title: "Trip plan" in the last row shows as the brand
    // name, while the same words with messages present show as themselves, trimmed.
    const QList<Case> cases = {
        {false, "New Conversation", "Quorspan"},
        {false, "", "Quorspan"},
        {false, "   ", "Quorspan"},
        {false, " \n\t", "Quorspan"},
        {false, "Quorspan", "Quorspan"},
        {false, " Trip plan ", "Trip plan"},
        {false, "new conversation", "new conversation"}, // the comparison is case-sensitive
        {false, " New Conversation", "New Conversation"}, // and on the untrimmed title
        {true, "Trip plan", "Quorspan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(ChatHeaderTitle::text(c.transcriptEmpty, c.title), c.shown);
    }
}

TEST(EmptyChatStarter, TheThreeDefaultsInOrder)
{
    const QList<EmptyChatStarter>& starters = EmptyChatStarter::defaults();
    // Stops the test on a wrong size, because the lookups of entries 0 and 2 below would otherwise
    // read past the end.
    ASSERT_EQ(starters.size(), 3);
    using T = EmptyChatStarter::Tone;
    const QList<EmptyChatStarter> expected = {
        {"clarify", "Make this clearer", "Tighten wording", "Rewrite this so it\u2019s clearer and more direct:\n\n",
         "text.badge.checkmark", T::Cool},
        {"plan", "Plan the next steps", "Break it down", "Break this into a short plan with concrete next steps:\n\n",
         "list.bullet.rectangle", T::Warm},
        {"decide", "Help me decide", "Compare options", "Compare the options and recommend one, with trade-offs:\n\n",
         "arrow.left.arrow.right", T::Sage},
    };
    EXPECT_EQ(starters, expected);
    EXPECT_EQ(starters[0].toneName(), QStringLiteral("cool"));
    EXPECT_EQ(starters[2].toneName(), QStringLiteral("sage"));
}

TEST(PendingAttachmentsModel, RowsComeAndGoOneAtATime)
{
    PendingAttachmentsModel model;
    // Attached before the first change so that it watches every insert and removal; in Fatal mode
    // an inconsistent model aborts the run at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    const Attachment photo{QUuid::createUuid(), "photo.jpg", "image/jpeg", "jpg"};
    const Attachment notes{QUuid::createUuid(), "notes.txt", "text/plain", "text"};
    model.append(photo);
    model.append(notes);
    EXPECT_EQ(inserted.count(), 2);
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, PendingAttachmentsModel::IdRole), photo.id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(model.data(first, PendingAttachmentsModel::FilenameRole), QStringLiteral("photo.jpg"));
    EXPECT_EQ(model.data(first, PendingAttachmentsModel::MimeTypeRole), QStringLiteral("image/jpeg"));
    EXPECT_EQ(model.data(first, PendingAttachmentsModel::IsImageRole), true);
    EXPECT_EQ(model.data(model.index(1), PendingAttachmentsModel::IsImageRole), false);
    const QHash<int, QByteArray> roles = model.roleNames();
    EXPECT_EQ(roles.value(PendingAttachmentsModel::IsImageRole), "isImage");

    // An unknown id matches no row: the call returns false and must not add to the removal count
    // checked below.
    EXPECT_FALSE(model.remove(QUuid::createUuid().toString()));
    EXPECT_TRUE(model.remove(photo.id.toString(QUuid::WithoutBraces)));
    EXPECT_EQ(model.attachments(), QList<Attachment>{notes});
    model.clear();
    // One removal comes from remove() and one from clear(), which here had a single row left.
    // clear() therefore reports rows going away and not a model reset.
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.count(), 0);
}
