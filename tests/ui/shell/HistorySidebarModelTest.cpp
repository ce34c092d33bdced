/*
 * Checks the history sidebar's model from the outside: which rows it shows, what text each role
 * returns, and which signals a change sends. A test usually fills the store, calls makeModel, acts
 * through the model, the engine or the store, and compares rows() with a flat list of strings such
 * as "header:Pinned" or "row:P1". The store, engine, clock and haptics recorder come from the
 * fixture and are shared within a test, so a save or a clock step is visible to the model as well.
 * The relative date text has its own test, which needs no fixture.
 */
#include "HistorySidebarFixture.h"

#include "chat/ModelDisplayName.h"
#include "ui/shell/RelativeDateText.h"

#include <QSignalSpy>

namespace {
class HistorySidebarModelTest : public HistorySidebarFixture {};

// One row of the section table: how many conversations to save, what to search for, and the exact
// rows that must result. In the expected strings a toggle reads label|archived count|expanded, so
// "toggle:Hide archived|3|1" is an open section of three.
struct SectionCase {
    const char* name;
    // Conversations by flags: p pinned, r recent, a archived; titles P1.., R1.., A1.. newest first.
    int pinned;
    int recents;
    int archived;
    QString query;
    bool showArchived;
    QStringList expected;
};
}

// Runs each table entry against a store emptied of the one before. Two rules are easy to miss.
// With no query, an empty Recents keeps its header and a "none" line when nothing is pinned but
// something is archived; once there is a pinned row, it is dropped. Under a query, a section
// without matches loses its header.
TEST_F(HistorySidebarModelTest, SectionsFollowTheStoreAndTheQuery)
{
    const QString bubbles = QStringLiteral("placeholder:bubble.left.and.bubble.right|No conversations yet|New chats will appear here.");
    const QString noMatches = QStringLiteral("placeholder:magnifyingglass|No matches|");
    const SectionCase cases[] = {
        {"empty store, no query", 0, 0, 0, {}, false, {"new", bubbles}},
        {"empty store, a query", 0, 0, 0, "x", false, {"new", noMatches}},
        {"a query that matches nothing", 1, 1, 1, "zebra", false, {"new", noMatches}},
        {"a query of spaces lists everything, archived expanded, no toggle", 1, 1, 2, "   ", false,
         {"new", "header:Pinned", "row:P1", "header:Recents", "row:R1", "header:Archived", "row:A1", "row:A2"}},
        {"all archived, no query", 0, 0, 2, {}, false,
         {"new", "header:Recents", "none", "header:Archived", "toggle:Show archived|2|0"}},
        {"pinned only: no Recents", 2, 0, 0, {}, false, {"new", "header:Pinned", "row:P1", "row:P2"}},
        {"pinned and archived only: no Recents", 1, 0, 1, {}, false,
         {"new", "header:Pinned", "row:P1", "header:Archived", "toggle:Show archived|1|0"}},
        {"three archived, collapsed", 0, 1, 3, {}, false,
         {"new", "header:Recents", "row:R1", "header:Archived", "toggle:Show archived|3|0"}},
        {"three archived, expanded", 0, 1, 3, {}, true,
         {"new", "header:Recents", "row:R1", "header:Archived", "toggle:Hide archived|3|1", "row:A1", "row:A2",
          "row:A3"}},
        {"a search shows archived matches without the toggle", 1, 2, 2, "a2", false,
         {"new", "header:Archived", "row:A2"}},
        {"a search matching only recents: no Pinned", 2, 2, 0, "r1", false, {"new", "header:Recents", "row:R1"}},
        {"a search matching only pinned: no Recents line", 1, 1, 0, "p1", false,
         {"new", "header:Pinned", "row:P1"}},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is held in a local copy because remove changes the store's own list while this
        // loop runs.
        const QList<ConversationSummaryRef> previous = store->savedConversations();
        for (const ConversationSummaryRef& old : previous)
            store->remove(old->id);
        // A larger number means an older conversation, so P1 is the newest and newest-first order
        // equals number order. The same holds for R and A below.
        for (int i = 1; i <= c.pinned; ++i)
            saved(make(QStringLiteral("P%1").arg(i), hoursAgo(i), true));
        for (int i = 1; i <= c.recents; ++i)
            saved(make(QStringLiteral("R%1").arg(i), hoursAgo(i)));
        for (int i = 1; i <= c.archived; ++i)
            saved(make(QStringLiteral("A%1").arg(i), hoursAgo(i), false, true));
        makeModel();
        // The query goes in exactly as typed. Three spaces still count as a search for the layout,
        // which opens the archived rows and hides the toggle, yet they filter nothing out.
        model->setQuery(c.query);
        // toggleArchived flips the state rather than setting it, so it is called just for the
        // cases that expect an open section.
        if (c.showArchived)
            model->toggleArchived();
        EXPECT_EQ(rows(), c.expected);
    }
}

// Follows the toggle through open, search and close, and requires that the rows change by
// insertion and removal. A model reset would make an attached view throw away its state, such as
// the scroll position.
TEST_F(HistorySidebarModelTest, TheArchiveToggleExpandsAndCollapsesTheArchivedRows)
{
    for (int i = 1; i <= 3; ++i)
        saved(make(QStringLiteral("A%1").arg(i), hoursAgo(i), false, true));
    makeModel();
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    // Four rows come before the toggle: "new", the Recents header, its "none" line and the
    // Archived header. mid(4) therefore starts at the toggle.
    EXPECT_EQ(rows().mid(4), QStringList{"toggle:Show archived|3|0"});
    EXPECT_EQ(model->archivedCount(), 3);
    // The position is looked up once and used again after the toggle. That works because the
    // archived rows are added below it, so it stays at row 4 while its label changes.
    const int toggle = int(rows().indexOf("toggle:Show archived|3|0"));
    EXPECT_EQ(model->index(toggle).data(HistorySidebarModel::AccessibilityLabelRole), "Show archived chats");

    model->toggleArchived();
    EXPECT_EQ(rows().mid(4), (QStringList{"toggle:Hide archived|3|1", "row:A1", "row:A2", "row:A3"}));
    EXPECT_EQ(model->index(toggle).data(HistorySidebarModel::AccessibilityLabelRole), "Hide archived chats");
    // The expansion survives a search, during which the toggle is hidden.
    model->setQuery(QStringLiteral("a"));
    // Clearing the query brings the toggle back, and the section must still be open, as the user
    // left it before searching.
    model->setQuery(QString());
    EXPECT_TRUE(model->showArchived());
    model->toggleArchived();
    EXPECT_EQ(rows().mid(4), QStringList{"toggle:Show archived|3|0"});
    EXPECT_EQ(reset.count(), 0);
}

// Gives each searchable field its own distinctive word, so a hit shows which field was read. The
// cases also cover surrounding spaces, letter case and text outside ASCII.
TEST_F(HistorySidebarModelTest, SearchReadsTitleModelProviderAndTheFirstUserMessageOnly)
{
    SavedConversation byTitle = make(QStringLiteral("Garden PLANS"), hoursAgo(1));
    SavedConversation byModel = make(QStringLiteral("One"), hoursAgo(2));
    byModel.modelID = QStringLiteral("GPT-4o-mini");
    byModel.providerID = QStringLiteral("openai");
    SavedConversation byProvider = make(QStringLiteral("Two"), hoursAgo(3));
    byProvider.providerID = QStringLiteral("Anthropic");
    SavedConversation byMessage = make(QStringLiteral("Three"), hoursAgo(4));
    // The system message comes first on purpose: the search must find the first message by the
    // user, not the first in the list. Each of the other messages holds a word found nowhere else,
    // so a wrong match shows at once.
    byMessage.transcript = {message(ChatRole::System, QStringLiteral("system words: kiwi")),
                            message(ChatRole::User, QStringLiteral("Tell me about Photosynthesis")),
                            message(ChatRole::Assistant, QStringLiteral("It involves chlorophyll")),
                            message(ChatRole::User, QStringLiteral("and what about mitochondria"))};
    // Outside ASCII the first question is matched as it was written, case folded alike.
    SavedConversation byWideMessage = make(QStringLiteral("Five"), hoursAgo(5));
    byWideMessage.transcript = {message(ChatRole::User, QStringLiteral("Wann säe ich ÆRTER? 日本語のテキスト 🌱"))};
    for (const SavedConversation& c : {byTitle, byModel, byProvider, byMessage, byWideMessage})
        saved(c);
    makeModel();

    // The titles are listed newest first, the order of the store. "O" finds One and Two by title
    // and Three through its first question. "saee" finds nothing, because "ä" is matched as itself
    // and not spelled out as "ae".
    const struct {
        const char* query;
        QStringList titles;
    } cases[] = {
        {"plans", {"Garden PLANS"}},
        {"  GARDEN  ", {"Garden PLANS"}},
        {"4O-MINI", {"One"}},
        {"openai", {"One"}},
        {"anthrop", {"Two"}},
        {"photosynthesis", {"Three"}},
        {"mitochondria", {}},  // only in a later user message
        {"chlorophyll", {}},   // only in a reply
        {"kiwi", {}},          // only in a system message
        {"O", {"One", "Two", "Three"}},
        {"SÄE", {"Five"}},
        {"ærter", {"Five"}},
        {"テキスト", {"Five"}},
        {"🌱", {"Five"}},
        {"saee", {}},
    };
    // As saved, then as read back from the files.
    for (const bool reloaded : {false, true}) {
        // The second pass reads the files again, so the searchable text has to come out the same
        // from disk as from a save in memory.
        if (reloaded)
            store->loadAll();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.query);
            SCOPED_TRACE(reloaded ? "read from the files" : "as saved");
            // The table holds UTF-8 bytes, so they are decoded explicitly; otherwise "SÄE" or the
            // emoji would not reach the search as the characters meant.
            model->setQuery(QString::fromUtf8(c.query));
            QStringList titles;
            // filter is called directly on the whole store list, with the query set on the model.
            // Sections, headers and the archive toggle therefore play no part in this result.
            for (const ConversationSummaryRef& s : model->filter(store->savedConversations()))
                titles << s->title;
            EXPECT_EQ(titles, c.titles);
        }
    }
}

// Covers the fallbacks in a row's text: a blank title, a missing model name, and the state word at
// the end of the accessibility label. It ends with the mark on the open conversation.
TEST_F(HistorySidebarModelTest, RowTextsAndTheSelectedRow)
{
    // A title of nothing but white space is shown as "New Conversation". The next one has text
    // inside its spaces, so it is only trimmed.
    SavedConversation blank = make(QStringLiteral("  \n "), hoursAgo(2));
    blank.modelID = QStringLiteral("claude-sonnet-4-20250514");
    SavedConversation noModel = make(QStringLiteral("  Trip notes "), hoursAgo(26), true);
    // 24 * 40 hours is 40 days, which is past one month but short of two and so reads "1 mo. ago".
    // The 26 hours above give "1 day ago" in the same way.
    SavedConversation archived = make(QStringLiteral("Old"), hoursAgo(24 * 40), false, true);
    for (const SavedConversation& c : {blank, noModel, archived})
        saved(c);
    makeModel();
    // Archived conversations have rows only while their section is open, and the checks on the
    // archived one below need its row.
    model->toggleArchived();

    // The expected name comes from the same helper that makes display names, so a change of
    // wording there does not break this test.
    const QString sonnet = ModelDisplayName::shortFriendly(*blank.modelID);
    // With an empty name the expected lines below would end in a bare separator and the comparison
    // would say nothing useful, so the test stops here.
    ASSERT_FALSE(sonnet.isEmpty());
    EXPECT_EQ(roleOf(blank, HistorySidebarModel::TitleRole), "New Conversation");
    EXPECT_EQ(roleOf(blank, HistorySidebarModel::MetadataLineRole), QStringLiteral("2 hr. ago \u00B7 ") + sonnet);
    EXPECT_EQ(roleOf(blank, HistorySidebarModel::AccessibilityLabelRole),
              QStringLiteral("New Conversation, 2 hr. ago \u00B7 ") + sonnet);
    EXPECT_EQ(roleOf(noModel, HistorySidebarModel::TitleRole), "Trip notes");
    EXPECT_EQ(roleOf(noModel, HistorySidebarModel::MetadataLineRole), "1 day ago");
    EXPECT_EQ(roleOf(noModel, HistorySidebarModel::AccessibilityLabelRole), "Trip notes, 1 day ago, Pinned");
    EXPECT_EQ(roleOf(archived, HistorySidebarModel::MetadataLineRole), "1 mo. ago");
    EXPECT_EQ(roleOf(archived, HistorySidebarModel::AccessibilityLabelRole), "Old, 1 mo. ago, Archived");

    // The separator dot appears only between two parts that both have text. With the date missing
    // the model name stands alone, and with both missing the line is empty.
    EXPECT_EQ(HistorySidebarModel::metadataLine(QString(), sonnet), sonnet);
    EXPECT_EQ(HistorySidebarModel::metadataLine(QString(), QString()), QString());
    // The two flags are pinned and archived, in that order. An empty metadata line leaves no stray
    // comma: the result is "T, Pinned", not "T, , Pinned".
    EXPECT_EQ(HistorySidebarModel::accessibilityLabel("T", QString(), true, false), "T, Pinned");

    // Nothing is current until the engine loads a conversation. The mark follows the engine's
    // conversation and is not set by the model's caller.
    EXPECT_FALSE(roleOf(noModel, HistorySidebarModel::IsCurrentRole).toBool());
    engine->load(noModel);
    EXPECT_TRUE(roleOf(noModel, HistorySidebarModel::IsCurrentRole).toBool());
    EXPECT_FALSE(roleOf(blank, HistorySidebarModel::IsCurrentRole).toBool());
}

// Passes "now" in explicitly, so the result depends on the table alone and not on the machine's
// clock.
TEST(RelativeDateText, AbbreviatedInTheLargestWholeUnit)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    // The remainder is dropped, not rounded: 2 * 3600 + 59 seconds is still "2 hr. ago", and 59
    // seconds stay seconds while 60 become a minute. Fourteen days are given as weeks. A negative
    // value lies in the future and turns the wording round to "in 1 hr.".
    const struct {
        qint64 secondsAgo;
        const char* expected;
    } cases[] = {
        {5, "5 sec. ago"},         {59, "59 sec. ago"},       {60, "1 min. ago"},
        {2 * 3600 + 59, "2 hr. ago"}, {86400 * 3, "3 days ago"}, {86400 * 14, "2 wk. ago"},
        {86400 * 400, "1 yr. ago"}, {-3600, "in 1 hr."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelativeDateText::format(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.expected))
            << c.secondsAgo;
}

// Checks the values derived from the drawer's progress, then that the controls refuse clicks while
// they are disabled.
TEST_F(HistorySidebarModelTest, ProgressDrivesOffsetFadesAndControls)
{
    makeModel();
    // The offset is 10 * (1 - p) with no clamping, so an overshoot to 1.1 gives -1. The list fades
    // in from 0.12 to 0.55: at 0.35 that is 0.23 / 0.43 = 0.5349. The bottom bar fades in from
    // 0.35 to 0.85: at 0.5 that is 0.15 / 0.5 = 0.3. Both fades stay within 0 and 1.
    const struct {
        double p;
        double offset;
        double list;
        double bar;
        bool enabled;
    } cases[] = {
        {0.0, 10.0, 0.0, 0.0, false}, {0.12, 8.8, 0.0, 0.0, false}, {0.35, 6.5, 0.5349, 0.0, false},
        {0.5, 5.0, 0.8837, 0.3, false}, {0.55, 4.5, 1.0, 0.4, true}, {0.85, 1.5, 1.0, 1.0, true},
        {1.0, 0.0, 1.0, 1.0, true},    {1.1, -1.0, 1.0, 1.0, true},  {-0.1, 11.0, 0.0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        model->setProgress(c.p);
        EXPECT_NEAR(model->contentOffset(), c.offset, 1e-9);
        // The table gives this value to four decimals, hence the wider tolerance than for the
        // offset and the bar.
        EXPECT_NEAR(model->listOpacity(), c.list, 1e-4);
        EXPECT_NEAR(model->bottomBarOpacity(), c.bar, 1e-9);
        EXPECT_EQ(model->controlsEnabled(), c.enabled);
        EXPECT_DOUBLE_EQ(model->controlsOpacity(), c.enabled ? 1.0 : 0.45);
    }
    // With reduced motion the content does not slide. At 0.3 the offset would otherwise be 7.
    model->setReduceMotion(true);
    model->setProgress(0.3);
    EXPECT_EQ(model->contentOffset(), 0.0);

    // Below 0.55 the settings, search and new-chat controls ignore clicks.
    QSignalSpy close(model.get(), &HistorySidebarModel::closeRequested);
    QSignalSpy settings(model.get(), &HistorySidebarModel::settingsRequested);
    // A new chat would give the engine another id, so keeping this one shows that the click was
    // ignored.
    const QUuid before = engine->conversationID();
    model->setProgress(0.5);
    model->newChat();
    model->showSettings();
    model->beginSearch();
    EXPECT_EQ(engine->conversationID(), before);
    EXPECT_EQ(close.count(), 0);
    EXPECT_EQ(settings.count(), 0);
    EXPECT_FALSE(model->isSearching());
    // A refused click gives no haptic feedback either, so nothing suggests to the user that it
    // worked.
    EXPECT_TRUE(haptics.events().isEmpty());
    // The limit itself counts as enabled: exactly 0.55 is enough.
    model->setProgress(0.55);
    model->showSettings();
    model->beginSearch();
    EXPECT_EQ(settings.count(), 1);
    EXPECT_TRUE(model->isSearching());
}

// Builds the store, engine and model by hand instead of calling makeModel, because the order of
// the setup is what is being tested.
TEST_F(HistorySidebarModelTest, AClosedSidebarReadsNothingUntilTheDrawerOpens)
{
    saved(make(QStringLiteral("Earlier"), hoursAgo(1)));
    // A store made as the window starts is still reading its folder.
    store = std::make_unique<ConversationStore>(QDir(root.path()).filePath(QStringLiteral("chats")), &prefs, &sync);
    ConversationStore::install(store.get());
    engine = std::make_unique<AgentEngine>();
    model = std::make_unique<HistorySidebarModel>();
    // Progress is set to 0 before the store is attached, so the model already knows it is closed
    // when the store arrives and leaves it unread.
    model->setProgress(0);
    model->setStore(store.get());
    model->setEngine(engine.get());
    // In fatal mode the tester aborts the run at the first inconsistent signal or index, so a
    // wrong row update cannot pass unnoticed.
    tester = std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(store->isLoaded());
    // A closed model that has not read the store has no rows at all, not even "new".
    EXPECT_EQ(model->rowCount(), 0);

    model->setProgress(0.02); // the opening's first frame
    EXPECT_TRUE(store->isLoaded());
    EXPECT_EQ(rows(), (QStringList{"new", "header:Recents", "row:Earlier"}));

    // Closed again, it lets changes wait until it shows again.
    model->setProgress(0);
    // The spy starts after closing, so it counts only what is sent while the drawer is hidden.
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    saved(make(QStringLiteral("Later"), hoursAgo(0.5)));
    EXPECT_EQ(inserted.count(), 0);
    // Showing again brings in the waiting change. "Later" is half an hour old and so goes above
    // "Earlier", which is an hour old.
    model->setProgress(0.3);
    EXPECT_EQ(rows(), (QStringList{"new", "header:Recents", "row:Later", "row:Earlier"}));
}

// The row comes from what the store remembers of the save, so it stays listed after its file has
// gone bad. The failure shows when the row is opened.
TEST_F(HistorySidebarModelTest, ARowWhoseFileNoLongerReadsOpensNothingAndLeaves)
{
    SavedConversation c = saved(make(QStringLiteral("Broken later"), hoursAgo(1)));
    makeModel();
    const QString path = QDir(store->localFolder()).filePath(ConversationStore::fileName(c.id));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // This is well-formed JSON whose content is not a readable conversation, so the failure lies
    // in the conversation data and not in the JSON syntax.
    file.write(R"({"title":"Broken later","transcript":[{"role":"robot"}]})");
    file.close();
    QSignalSpy close(model.get(), &HistorySidebarModel::closeRequested);
    const QUuid before = engine->conversationID();

    // A failed open must leave the current chat alone, keep the drawer open, give no haptic
    // feedback, and take the dead row out of the list.
    model->open(idOf(c));
    EXPECT_EQ(engine->conversationID(), before);
    EXPECT_EQ(close.count(), 0);
    EXPECT_TRUE(haptics.events().isEmpty());
    EXPECT_EQ(rows(), (QStringList{"new", "placeholder:bubble.left.and.bubble.right|No conversations yet|New chats will appear here."}));
    EXPECT_TRUE(QFile::exists(path)); // nothing is lost: the file stays for whoever can mend it
}

// Opening a row and starting a new chat both close the drawer, but each has its own haptic
// pattern.
TEST_F(HistorySidebarModelTest, RowClickLoadsAndClosesNewChatStartsOver)
{
    SavedConversation c = make(QStringLiteral("Recipe"), hoursAgo(1));
    c.transcript = {message(ChatRole::User, QStringLiteral("soup?")), message(ChatRole::Assistant, QStringLiteral("yes"))};
    saved(c);
    makeModel();
    QSignalSpy close(model.get(), &HistorySidebarModel::closeRequested);

    model->open(idOf(c));
    EXPECT_EQ(engine->conversationID(), c.id);
    EXPECT_EQ(engine->conversationTitle(), "Recipe");
    EXPECT_EQ(engine->transcript().size(), 2);
    EXPECT_EQ(close.count(), 1);
    EXPECT_EQ(haptics.events(), (QList<RecordingHaptics::Event>{{Haptics::Pattern::Alignment, 1.0}}));

    // The recorder is cleared so that the next comparison holds only the new chat's event. The
    // close spy is not cleared, which is why its count goes on to 2.
    haptics.clear();
    model->newChat();
    EXPECT_NE(engine->conversationID(), c.id);
    EXPECT_TRUE(engine->transcript().isEmpty());
    EXPECT_EQ(close.count(), 2);
    EXPECT_EQ(haptics.events(), (QList<RecordingHaptics::Event>{{Haptics::Pattern::Generic, 1.0}}));

    // Search mode: "Cancel" leaves it and empties the query.
    model->beginSearch();
    model->setQuery(QStringLiteral("rec"));
    model->cancelSearch();
    EXPECT_FALSE(model->isSearching());
    EXPECT_EQ(model->query(), QString());
}

// Follows conversations between the three sections and checks the stored fields as well as the
// rows, since the rows alone would not show a stale pin time.
TEST_F(HistorySidebarModelTest, PinArchiveAndUnarchiveGoThroughTheStore)
{
    const SavedConversation older = saved(make(QStringLiteral("Older"), hoursAgo(5)));
    const SavedConversation newer = saved(make(QStringLiteral("Newer"), hoursAgo(1)));
    const SavedConversation pinned = saved(make(QStringLiteral("Pinned one"), hoursAgo(9), true));
    const SavedConversation archived = saved(make(QStringLiteral("Shelved"), hoursAgo(3), false, true));
    makeModel();
    model->toggleArchived();

    // The actions depend on the state: an archived conversation offers only "Unarchive", so it
    // cannot be pinned before it is brought back.
    EXPECT_EQ(model->stateActions(idOf(archived)), QStringList{"Unarchive"});
    EXPECT_EQ(model->stateActions(idOf(newer)), (QStringList{"Pin", "Archive"}));
    EXPECT_EQ(model->stateActions(idOf(pinned)), (QStringList{"Unpin", "Archive"}));

    // Pinning puts it at the top of "Pinned" with the pin time now; unpinning returns it by date.
    clock.advanceMs(1000);
    model->togglePin(idOf(older));
    // Six rows reach just far enough to show the order in both sections here, and leave out the
    // archived part, which these steps do not touch.
    EXPECT_EQ(rows().mid(0, 6),
              (QStringList{"new", "header:Pinned", "row:Older", "row:Pinned one", "header:Recents", "row:Newer"}));
    EXPECT_EQ(store->conversation(older.id)->pinnedAt, clock.now());
    // Pinning must not touch the conversation's own date, because that date decides where it lands
    // in Recents once it is unpinned.
    EXPECT_EQ(store->conversation(older.id)->date, older.date);
    model->togglePin(idOf(older));
    EXPECT_EQ(rows().mid(0, 6),
              (QStringList{"new", "header:Pinned", "row:Pinned one", "header:Recents", "row:Newer", "row:Older"}));
    EXPECT_EQ(store->conversation(older.id)->pinnedAt, std::nullopt);

    // Archiving a pinned one unpins it.
    model->archive(idOf(pinned));
    const SavedConversation nowArchived = *store->conversation(pinned.id);
    EXPECT_TRUE(nowArchived.isArchived);
    EXPECT_FALSE(nowArchived.isPinned);
    EXPECT_EQ(nowArchived.pinnedAt, std::nullopt);
    EXPECT_EQ(model->stateActions(idOf(pinned)), QStringList{"Unarchive"});

    // Unarchiving lands in "Recents", unpinned, and it can then be pinned.
    model->unarchive(idOf(archived));
    // "Shelved" is 3 hours old and goes between "Newer" at 1 and "Older" at 5. The toggle still
    // counts one archived conversation, which is now "Pinned one".
    EXPECT_EQ(rows(), (QStringList{"new", "header:Recents", "row:Newer", "row:Shelved", "row:Older", "header:Archived",
                                   "toggle:Hide archived|1|1", "row:Pinned one"}));
    EXPECT_EQ(model->stateActions(idOf(archived)), (QStringList{"Pin", "Archive"}));
}

// Uses an id that is no longer valid, as a menu or rename field left open would. An action that
// saved its own copy would bring the deleted conversation back.
TEST_F(HistorySidebarModelTest, ActionsOnAConversationDeletedMeanwhileChangeNothing)
{
    const SavedConversation c = saved(make(QStringLiteral("Gone soon"), hoursAgo(1)));
    makeModel();
    model->beginRename(idOf(c));
    model->setRenameText(QStringLiteral("Renamed"));
    // Another store on the same folder deletes it; ours still lists it.
    ConversationStore other(store->localFolder(), &prefs, &sync);
    other.remove(c.id);
    // The reload makes our store drop the entry, while the rename begun above is still pending
    // with the old id.
    store->loadAll();
    ASSERT_FALSE(store->conversation(c.id));

    model->archive(idOf(c));
    model->unarchive(idOf(c));
    model->togglePin(idOf(c));
    model->commitRename();
    EXPECT_TRUE(store->savedConversations().isEmpty());
    // The folder is checked too, because a conversation written back by mistake would show up as a
    // new file.
    EXPECT_TRUE(QDir(store->localFolder()).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty());
    // The rename ends although there was nothing to rename; otherwise the field would stay open on
    // a row that is gone.
    EXPECT_FALSE(model->isRenaming());
}

// Deleting removes a conversation from the store and leaves the engine alone, even when it is the
// one being shown.
TEST_F(HistorySidebarModelTest, DeleteIsImmediateAndTheOpenConversationComesBackOnItsNextSave)
{
    const SavedConversation other = saved(make(QStringLiteral("Other"), hoursAgo(2)));
    SavedConversation open = make(QStringLiteral("Open one"), hoursAgo(1));
    open.transcript = {message(ChatRole::User, QStringLiteral("hi")), message(ChatRole::Assistant, QStringLiteral("hello"))};
    saved(open);
    makeModel();
    engine->load(open);

    model->remove(idOf(other));
    EXPECT_FALSE(store->conversation(other.id));
    model->remove(idOf(open));
    EXPECT_FALSE(store->conversation(open.id));
    EXPECT_EQ(rows(), (QStringList{"new", QStringLiteral("placeholder:bubble.left.and.bubble.right|No conversations yet|"
                                                         "New chats will appear here.")}));
    // The engine was not told: the chat stays, and its next save lists it again, still current.
    EXPECT_EQ(engine->conversationID(), open.id);
    EXPECT_EQ(engine->transcript().size(), 2);
    // The save uses the same id as before the deletion, so the entry returns as the same
    // conversation and is marked as current.
    engine->saveCurrentConversation();
    EXPECT_EQ(rows(), (QStringList{"new", "header:Recents", "row:Open one"}));
    EXPECT_TRUE(roleOf(open, HistorySidebarModel::IsCurrentRole).toBool());
}

// A rename does not store the typed text as it is: the text is turned into a title first. The
// engine hears of it only when the renamed conversation is the one it has open.
TEST_F(HistorySidebarModelTest, RenameMakesATitleAndTellsTheEngineOnlyForTheOpenConversation)
{
    const SavedConversation target = saved(make(QStringLiteral("  Old title "), hoursAgo(1)));
    const SavedConversation open = saved(make(QStringLiteral("Open"), hoursAgo(2)));
    makeModel();
    engine->load(open);
    QSignalSpy engineTitle(engine.get(), &AgentEngine::conversationTitleChanged);

    // Text that is empty, blank or only a dash gives the default title. Of two sentences the first
    // is kept, with its full stop. A long single sentence is cut after a whole word, here "lead".
    const struct {
        const char* text;
        const char* title;
    } cases[] = {
        {"", "New Conversation"},
        {"   \n\t", "New Conversation"},
        {"-", "New Conversation"},
        {"Fix the login bug. It fails whenever the password has accents", "Fix the login bug."},
        {"Plan the quarterly review with every team lead before the offsite in May",
         "Plan the quarterly review with every team lead"},
        {"Weekend trip", "Weekend trip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        model->beginRename(idOf(target));
        ASSERT_TRUE(model->isRenaming());
        model->setRenameText(QString::fromUtf8(c.text));
        model->commitRename();
        EXPECT_FALSE(model->isRenaming());
        EXPECT_EQ(store->conversation(target.id)->title, QString::fromUtf8(c.title));
        // The field keeps what was typed, even where the stored title came out differently.
        EXPECT_EQ(model->renameText(), QString::fromUtf8(c.text));
    }
    // The six renames above were all on a conversation that is not open, so the engine must not
    // have sent a single title change.
    EXPECT_EQ(engineTitle.count(), 0);
    EXPECT_EQ(engine->conversationTitle(), "Open");

    // The field starts with the stored title, untrimmed.
    SavedConversation spaced = *store->conversation(target.id);
    spaced.title = QStringLiteral("  Spaced  ");
    // Saving straight to the store skips the step that makes titles, which is the way to get a
    // stored title with spaces around it.
    store->save(spaced);
    model->beginRename(idOf(target));
    EXPECT_EQ(model->renameText(), "  Spaced  ");
    model->cancelRename();
    EXPECT_EQ(store->conversation(target.id)->title, "  Spaced  ");

    // Renaming the open conversation changes the header title at once.
    model->beginRename(idOf(open));
    model->setRenameText(QStringLiteral("Budget"));
    model->commitRename();
    EXPECT_EQ(engine->conversationTitle(), "Budget");
    EXPECT_EQ(store->conversation(open.id)->title, "Budget");
}

// The rename starts before the other save and is committed after it. The commit must therefore
// change the title on the latest stored version; a copy taken when the rename began would wipe out
// the two new messages.
TEST_F(HistorySidebarModelTest, ARunSavingDuringTheRenameKeepsItsMessages)
{
    SavedConversation c = saved(make(QStringLiteral("Draft"), hoursAgo(1)));
    makeModel();
    model->beginRename(idOf(c));
    model->setRenameText(QStringLiteral("Final"));
    c.transcript = {message(ChatRole::User, QStringLiteral("new question")),
                    message(ChatRole::Assistant, QStringLiteral("new answer"))};
    // This save still carries the title "Draft", so the commit has to put the new title on top of
    // it.
    store->save(c);
    model->commitRename();
    const SavedConversation stored = *store->conversation(c.id);
    EXPECT_EQ(stored.title, "Final");
    EXPECT_EQ(stored.transcript.size(), 2);
}

// Guards the cost of an update in a long list: a change to one conversation may signal only the
// rows it concerns.
TEST_F(HistorySidebarModelTest, ThousandConversationsUpdateOneRowAtATime)
{
    // The test writes the files itself, without going through the store's save, so the folder has
    // to exist first.
    QDir().mkpath(store->localFolder());
    QList<SavedConversation> all;
    for (int i = 0; i < 1000; ++i) {
        // The first three are pinned. Each age is different, so every conversation has one
        // definite place in the list.
        SavedConversation c = make(QStringLiteral("Chat %1").arg(i), hoursAgo(i + 1), i < 3);
        QFile file(QDir(store->localFolder()).filePath(ConversationStore::fileName(c.id)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(c.toJson()).toJson(QJsonDocument::Compact));
        all.append(c);
    }
    store->loadAll();
    ASSERT_EQ(store->savedConversations().size(), 1000);
    makeModel();

    // The spies are made after the model is filled, so building the list does not count.
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // The sum of all five signals. Comparing it with the expected number rules out any extra
    // signal of another kind.
    const auto noisy = [&] { return reset.count() + removed.count() + inserted.count() + moved.count() + changed.count(); };

    // Pinning one recent conversation moves that one row.
    const SavedConversation& target = all[500];
    // Rows 0 to 5 are "new", the Pinned header, three pinned rows and the Recents header. Chat 3
    // is then row 6, which puts chat 500 at row 503.
    const int before = model->rowOf(target.id);
    clock.advanceMs(1000);
    model->togglePin(idOf(target));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    // A move, or a removal followed by an insertion, is equally good for a view, so both are
    // accepted.
    if (moved.count() == 1) {
        EXPECT_EQ(noisy(), 1);
    } else {
        ASSERT_EQ(removed.count(), 1);
        ASSERT_EQ(inserted.count(), 1);
        // The arguments are the parent, the first row and the last row. Equal first and last rows
        // mean that a single row was affected.
        EXPECT_EQ(removed[0][1].toInt(), before);
        EXPECT_EQ(removed[0][2].toInt(), before);
        EXPECT_EQ(inserted[0][1].toInt(), 2);
        EXPECT_EQ(inserted[0][2].toInt(), 2);
        EXPECT_EQ(noisy(), 2);
    }
    // Row 2 is the first place under the Pinned header, where the latest pin goes.
    EXPECT_EQ(model->rowOf(target.id), 2);

    // Switching the open conversation reports the two rows concerned.
    engine->load(all[10]);
    changed.clear();
    engine->load(all[700]);
    ASSERT_EQ(changed.count(), 2);
    QSet<int> rowsChanged;
    for (const QList<QVariant>& args : changed) {
        const QModelIndex from = args[0].toModelIndex();
        // Each signal must cover one row. A single range from the old row to the new one would
        // repaint the hundreds between them.
        EXPECT_EQ(from, args[1].toModelIndex());
        rowsChanged.insert(from.row());
    }
    // A set is compared because the order of the two signals does not matter.
    EXPECT_EQ(rowsChanged, (QSet<int>{model->rowOf(all[10].id), model->rowOf(all[700].id)}));
    EXPECT_EQ(reset.count(), 0);
}

// A long mixed run of operations with few direct checks: the model tester does the checking after
// each signal.
TEST_F(HistorySidebarModelTest, TheModelStaysConsistentThroughEveryOperation)
{
    QList<SavedConversation> all;
    for (int i = 0; i < 30; ++i) {
        // Pins 0, 9, 18 and 27 and archives 3, 10, 17 and 24. The two groups do not overlap, and
        // the other 22 are recents.
        SavedConversation c = make(QStringLiteral("Topic %1").arg(i), hoursAgo(i + 1), i % 9 == 0, i % 7 == 3);
        c.modelID = i % 2 ? QStringLiteral("gpt-4o") : QStringLiteral("claude-3-5-haiku");
        all.append(saved(c));
    }
    makeModel(); // the tester checks every signal from here on
    model->toggleArchived();
    engine->load(all[4]);
    // The queries go from some matches to others, to everything, to none and back, so that rows
    // leave and return in every section.
    for (const char* q : {"topic 1", "haiku", "   ", "nothing at all", "2", ""})
        model->setQuery(QString::fromUtf8(q));
    // Number 9 is already pinned, so the same call unpins it. Numbers 10 and 17 start out
    // archived.
    for (int i : {1, 2, 5, 9, 10, 17}) {
        clock.advanceMs(1000);
        model->togglePin(idOf(all[i]));
    }
    for (int i : {0, 3, 9, 12})
        model->archive(idOf(all[i]));
    model->unarchive(idOf(all[10]));
    model->toggleArchived();
    model->beginRename(idOf(all[5]));
    model->setRenameText(QStringLiteral("Zebra notes"));
    model->commitRename();
    model->setQuery(QStringLiteral("zebra"));
    // Number 5 was pinned above and then renamed, so the search finds it under its new title and
    // still in Pinned.
    EXPECT_EQ(rows(), (QStringList{"new", "header:Pinned", "row:Zebra notes"}));
    model->setQuery(QString());
    for (int i : {5, 6, 7, 4})
        model->remove(idOf(all[i]));
    // A copy again, because each removal shortens the store's list.
    const QList<ConversationSummaryRef> left = store->savedConversations();
    for (const ConversationSummaryRef& c : left)
        model->remove(c->id.toString(QUuid::WithoutBraces));
    // With nothing left, "new" and the placeholder remain.
    EXPECT_EQ(rows().size(), 2);
    // Number 4 was deleted while open, and the engine still holds it.
    EXPECT_EQ(engine->conversationID(), all[4].id);
}

// What the drawer does on each opening: the folder changes behind the store's back, the clock
// moves, the store reloads, and a sidebar made for the opening shows it all beside the one that
// stayed, which follows row by row.
TEST_F(HistorySidebarModelTest, AReloadReachesTheOpenSidebarRowByRowAndANewSidebarWhole)
{
    const SavedConversation kept = saved(make(QStringLiteral("Kept"), hoursAgo(2)));
    SavedConversation renamed = saved(make(QStringLiteral("Before"), hoursAgo(3)));
    const SavedConversation removed = saved(make(QStringLiteral("Removed"), hoursAgo(4)));
    store->loadAll(); // the store now knows each file's state
    makeModel();
    engine->load(kept);
    ASSERT_EQ(rows(), (QStringList{"new", "header:Recents", "row:Kept", "row:Before", "row:Removed"}));
    EXPECT_EQ(roleOf(kept, HistorySidebarModel::MetadataLineRole), "2 hr. ago");

    // The file is closed when the lambda returns, so its content is on disk before the store
    // reloads. A failed assertion in here leaves only the lambda, not the test.
    const auto writeBehindTheStore = [&](const SavedConversation& c) {
        QFile file(QDir(store->localFolder()).filePath(ConversationStore::fileName(c.id)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(c.toJson()).toJson(QJsonDocument::Compact));
    };
    renamed.title = QStringLiteral("After, renamed elsewhere");
    writeBehindTheStore(renamed);
    // This one is made but not saved, so the store first learns of it from the folder.
    const SavedConversation added = make(QStringLiteral("Added"), hoursAgo(1));
    writeBehindTheStore(added);
    ASSERT_TRUE(QFile::remove(QDir(store->localFolder()).filePath(ConversationStore::fileName(removed.id))));

    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy gone(model.get(), &QAbstractItemModel::rowsRemoved);
    clock.advanceMs(2 * 3600 * 1000);
    store->loadAll();
    // Only the changed and the added file are read. "Kept" is taken over unread because its file
    // has not changed.
    EXPECT_EQ(store->lastLoadCounts().read, 2);
    const QStringList expected{"new", "header:Recents", "row:Added", "row:Kept", "row:After, renamed elsewhere"};
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(reset.count(), 0);
    // One insertion for "Added" and one removal for "Removed". The renamed conversation keeps its
    // row and changes in place, as its date is the same.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(gone.count(), 1);

    // The sidebar made for the next opening, with another conversation open.
    engine->load(added);
    // The earlier model is kept alive on purpose, so two models follow the same store at once.
    const auto earlier = std::move(model);
    // The tester is bound to the earlier model, so it is let go before the next model is made.
    tester.reset();
    makeModel();
    engine->load(added);
    EXPECT_EQ(rows(), expected);
    // Two hours have passed on the clock, so the ages of 2, 3 and 1 hours have become 4, 5 and 3.
    for (const auto& [c, line] : {std::pair{kept, "4 hr. ago"}, std::pair{renamed, "5 hr. ago"}, std::pair{added, "3 hr. ago"}}) {
        EXPECT_EQ(roleOf(c, HistorySidebarModel::MetadataLineRole), line) << c.title.toStdString();
        EXPECT_EQ(roleOf(c, HistorySidebarModel::IsCurrentRole).toBool(), c.id == added.id) << c.title.toStdString();
    }
    EXPECT_EQ(roleOf(renamed, HistorySidebarModel::AccessibilityLabelRole), "After, renamed elsewhere, 5 hr. ago");
}
