#include "DrawerFixture.h"
#include "ui/chat/WorkspaceMotion.h"
#include "ui/shell/LeadingEdgePanTracker.h"

#include <cmath>
#include <limits>

namespace {
// Container widths that give the sidebar widths the cases speak of.
constexpr double Width300 = 1180; // 0.32 × w above the 300 cap
constexpr double Width280 = 875;  // 0.32 × 875 = 280

// A drawer of its own for one case of a table; its completions never run.
std::unique_ptr<WorkspaceDrawer> laidOut(double width, bool open)
{
    auto d = std::make_unique<WorkspaceDrawer>();
    d->setSchedule([](int, std::function<void()>) {});
    d->setContainerWidth(width);
    d->setIsOpen(open);
    d->appear();
    return d;
}

TEST(HistoryDrawerProgress, RubberBandsPastEitherEnd)
{
    const struct {
        double p;
        double expected;
    } cases[] = {{-1, -0.1356}, {-0.1, -0.0421}, {0, 0}, {0.5, 0.5}, {1, 1}, {1.1, 1.0377}, {2, 1.0985}, {100, 1.1197}};
    for (const auto& c : cases)
        EXPECT_NEAR(HistoryDrawerProgress::rubberBanded(c.p), c.expected, 5e-5) << "p " << c.p;
    EXPECT_GT(HistoryDrawerProgress::rubberBanded(-1e9), -0.18);
    EXPECT_LT(HistoryDrawerProgress::rubberBanded(1e9), 1.12);
}

TEST(WorkspaceDrawerWidth, RegularAndNotRegular)
{
    const struct {
        double width;
        bool regular;
        double expected;
    } cases[] = {
        {920, true, 280},    // 257.6 raised to the floor
        {920, false, 294.4}, // the window's minimum width: 0.32 × w
        {1200, true, 320},   // 336 lowered to the cap
        {1180, false, 300},  // the cap from 430 up
        {420, false, 252},   // the floor, 88 pt still left over
        {300, false, 212},   // 300 − 88 wins over the 252 floor
    };
    for (const auto& c : cases)
        EXPECT_NEAR(WorkspaceDrawer::sidebarWidth(c.width, c.regular), c.expected, 1e-9)
            << c.width << (c.regular ? " regular" : " not regular");
}

using WorkspaceDrawerTest = DrawerFixture;

TEST_F(WorkspaceDrawerTest, ChatColumnDragLocksItsAxisFirst)
{
    const struct {
        const char* name;
        QList<std::pair<double, double>> moves; // translations (x, y) as reported
        HistoryDrawerDragAxis axis;
        bool moved;
    } cases[] = {
        {"9 across, 5 down locks horizontal", {{-9, 5}}, HistoryDrawerDragAxis::horizontal, true},
        {"8 across locks nothing yet", {{-8, 0}}, HistoryDrawerDragAxis::undecided, false},
        {"across but not 1.2 times the drop", {{-10, 9}}, HistoryDrawerDragAxis::undecided, false},
        {"13 down first locks vertical for good", {{0, 13}, {-200, 13}}, HistoryDrawerDragAxis::vertical, false},
    };
    for (const auto& c : cases) {
        auto drawn = laidOut(Width300, true);
        WorkspaceDrawer& d = *drawn;
        for (const auto& [x, y] : c.moves)
            d.panelDragChanged(x, y);
        EXPECT_EQ(d.dragAxis(), c.axis) << c.name;
        EXPECT_EQ(d.isDragging(), c.moved) << c.name;
        EXPECT_EQ(d.progress() < 1, c.moved) << c.name;
    }
}

TEST_F(WorkspaceDrawerTest, CloseDragEndsByVelocityOrProjectedPosition)
{
    const struct {
        const char* name;
        double translation;
        double velocity;
        bool open;
    } cases[] = {
        {"fast left closes from anywhere", 60, -721, false},
        {"fast right opens from anywhere", -260, 721, true},
        {"slow -170 ends at 0.433 and reopens", -170, 0, true},
        {"slow -180 ends at 0.4 and closes", -180, 0, false},
        {"-720 is not yet a flick", 0, -720, true}, // 1 − 86.4/300 = 0.712
        {"projection counts the velocity", -150, -300, false}, // 1 + (−150 − 36)/300 = 0.38
    };
    for (const auto& c : cases) {
        auto drawn = laidOut(Width300, true);
        WorkspaceDrawer& d = *drawn;
        d.panelDragChanged(c.translation, 0);
        d.panelDragEnded(c.translation, c.velocity);
        EXPECT_EQ(d.isOpen(), c.open) << c.name;
        EXPECT_EQ(d.progress(), c.open ? 1 : 0) << c.name;
        EXPECT_FALSE(d.isDragging()) << c.name;
        EXPECT_EQ(d.dragAxis(), HistoryDrawerDragAxis::undecided) << c.name;
    }
}

TEST_F(WorkspaceDrawerTest, AVerticalDragEndsWithoutMovingTheDrawer)
{
    show(Width300, true);
    drawer.panelDragChanged(0, 20);
    drawer.panelDragChanged(-250, 20);
    const int generation = drawer.settleGeneration();
    drawer.panelDragEnded(-250, -900);
    EXPECT_TRUE(drawer.isOpen());
    EXPECT_EQ(drawer.settleGeneration(), generation);
    EXPECT_EQ(drawer.dragAxis(), HistoryDrawerDragAxis::undecided);
    EXPECT_EQ(generic(), 0);
}

TEST_F(WorkspaceDrawerTest, EdgeDragOpensPastTheThresholdAndAClickChangesNothing)
{
    show(Width280, false);
    ASSERT_DOUBLE_EQ(drawer.drawerWidth(), 280);
    ASSERT_TRUE(drawer.showsEdgeStrip());

    // A click: no drag began, no movement, no velocity (or none measurable).
    for (double v : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        drawer.edgeDragEnded(0, v);
        EXPECT_FALSE(drawer.isOpen());
        EXPECT_EQ(drawer.settleGeneration(), 0);
    }

    drawer.edgeDragChanged(120);
    EXPECT_TRUE(drawer.isDragging());
    EXPECT_NEAR(drawer.progress(), 120.0 / 280, 1e-12);
    drawer.edgeDragEnded(120, 200); // (120 + 24) / 280 = 0.514
    EXPECT_TRUE(drawer.isOpen());
    EXPECT_EQ(drawer.progress(), 1);
    EXPECT_TRUE(drawer.progressAnimated());
    EXPECT_EQ(generic(), 1);

    // A short slow drag falls back closed; a short fast one opens.
    auto drawn = laidOut(Width280, false);
    WorkspaceDrawer& d = *drawn;
    d.edgeDragChanged(60);
    d.edgeDragEnded(60, 100); // (60 + 12) / 280 = 0.257
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.progress(), 0);
    d.edgeDragChanged(30);
    d.edgeDragEnded(30, 721);
    EXPECT_TRUE(d.isOpen());
}

TEST_F(WorkspaceDrawerTest, OnlyTheNewestSettleCompletes)
{
    show(Width300, false);
    drawer.settle(true);
    drawer.settle(false);
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[0].first, 450);
    complete(0); // superseded
    EXPECT_TRUE(drawer.isSettling());
    complete(1);
    EXPECT_FALSE(drawer.isSettling());
    EXPECT_EQ(drawer.progress(), 0);
    EXPECT_FALSE(drawer.isOpen());

    // Reduce Motion: the completion comes sooner.
    drawer.setReduceMotion(true);
    drawer.settle(true);
    EXPECT_EQ(pending.last().first, 180);
    EXPECT_EQ(drawer.curve().duration, 160);
}

TEST_F(WorkspaceDrawerTest, ADragDuringASettleTakesOverAndTheOldCompletionDoesNothing)
{
    show(Width300, true);
    drawer.tapChatSide(); // closing settle
    ASSERT_TRUE(drawer.isSettling());
    drawer.panelDragChanged(40, 0); // from the target 0, pulling open again
    EXPECT_FALSE(drawer.isSettling());
    EXPECT_TRUE(drawer.isDragging());
    const double dragged = drawer.progress();
    EXPECT_NEAR(dragged, 40.0 / 300, 1e-12);
    complete(0);
    EXPECT_EQ(drawer.progress(), dragged);
    EXPECT_TRUE(drawer.isDragging());
    EXPECT_FALSE(drawer.isSettling());
}

TEST_F(WorkspaceDrawerTest, SidebarTakesInputOnlyOpenAndAtRestAndIsRebuiltOnEveryClose)
{
    show(Width300, false);
    EXPECT_FALSE(drawer.sidebarInteractive());
    drawer.settle(true);
    EXPECT_FALSE(drawer.sidebarInteractive()); // settling
    EXPECT_EQ(drawer.sidebarResetGeneration(), 0); // opening keeps the sidebar
    completeAll();
    EXPECT_TRUE(drawer.sidebarInteractive());
    drawer.panelDragChanged(-20, 0);
    EXPECT_FALSE(drawer.sidebarInteractive()); // dragged
    drawer.panelDragEnded(-20, 0);
    EXPECT_EQ(drawer.sidebarResetGeneration(), 0); // settled open again
    completeAll();
    EXPECT_TRUE(drawer.sidebarInteractive());
    drawer.escape();
    EXPECT_EQ(drawer.sidebarResetGeneration(), 1); // at the start of the closing settle
    EXPECT_FALSE(drawer.sidebarInteractive());
    completeAll();
    drawer.setIsOpen(true); // from outside
    drawer.setIsOpen(false);
    EXPECT_EQ(drawer.sidebarResetGeneration(), 2);
}

TEST_F(WorkspaceDrawerTest, OutsideChangesAnimateEndDragsAndIgnoreTheFirstLayout)
{
    drawer.setContainerWidth(Width300);
    drawer.setIsOpen(true); // before the first layout: no settle
    EXPECT_EQ(drawer.settleGeneration(), 0);
    drawer.appear();
    EXPECT_EQ(drawer.progress(), 1);
    EXPECT_FALSE(drawer.progressAnimated());

    drawer.panelDragChanged(-30, 0);
    ASSERT_TRUE(drawer.isDragging());
    drawer.setIsOpen(false); // an outside toggle ends the drag
    EXPECT_FALSE(drawer.isDragging());
    EXPECT_EQ(drawer.dragAxis(), HistoryDrawerDragAxis::undecided);
    EXPECT_EQ(drawer.progress(), 0);
    EXPECT_TRUE(drawer.isSettling());
    EXPECT_EQ(generic(), 0); // the one who changed the flag plays the haptic

    // The drawer's own settle finds the progress at its target: one animation, not two.
    completeAll();
    int generation = drawer.settleGeneration();
    drawer.settle(true);
    EXPECT_EQ(drawer.settleGeneration(), generation + 1);
    completeAll();
    drawer.settle(false);
    completeAll();

    // An outside change within 0.04 of where a drag left the progress ends the drag and starts
    // nothing.
    drawer.edgeDragChanged(294); // 0.98
    generation = drawer.settleGeneration();
    drawer.setIsOpen(true);
    EXPECT_FALSE(drawer.isDragging());
    EXPECT_FALSE(drawer.isSettling());
    EXPECT_EQ(drawer.settleGeneration(), generation);
    EXPECT_DOUBLE_EQ(drawer.progress(), 0.98);
}

TEST_F(WorkspaceDrawerTest, EscapeClosesWhenOpenOrPulledFarEnough)
{
    show(Width300, false);
    drawer.escape();
    EXPECT_EQ(drawer.settleGeneration(), 0);
    drawer.edgeDragChanged(30); // 0.1
    drawer.escape();
    EXPECT_EQ(drawer.settleGeneration(), 1);
    drawer.edgeDragChanged(90); // 0.3, the same drag
    drawer.escape();
    EXPECT_FALSE(drawer.isOpen());
    EXPECT_EQ(drawer.progress(), 0);
}

TEST_F(WorkspaceDrawerTest, OpeningReloadsOffTheMainThreadAndClosingNever)
{
    show(Width280, false);
    int expected = readsSettled(); // the store's own first load is not a background one
    ASSERT_EQ(expected, 0);

    // The header's button: the flag's owner settles, the drawer follows the flag.
    bool flag = false;
    WorkspaceMotion::settle(flag, [&](bool open) { flag = open; drawer.setIsOpen(open); }, true);
    EXPECT_EQ(readsSettled(), ++expected);
    WorkspaceMotion::settle(flag, [&](bool open) { flag = open; drawer.setIsOpen(open); }, false);
    EXPECT_EQ(readsSettled(), expected);

    drawer.edgeDragChanged(200);
    drawer.edgeDragEnded(200, 0);
    ASSERT_TRUE(drawer.isOpen());
    EXPECT_EQ(readsSettled(), ++expected);

    // A chat-column drag that ends open reloads, also from open.
    drawer.panelDragChanged(-20, 0);
    drawer.panelDragEnded(-20, 0);
    ASSERT_TRUE(drawer.isOpen());
    EXPECT_EQ(readsSettled(), ++expected);

    drawer.panelDragChanged(-200, 0);
    drawer.panelDragEnded(-200, 0);
    ASSERT_FALSE(drawer.isOpen());
    drawer.settle(false);
    EXPECT_EQ(readsSettled(), expected);
    EXPECT_EQ(readsOnMainThread.loadAcquire(), 0);
}

TEST_F(WorkspaceDrawerTest, OneGenericHapticPerSettleThatChangesTheFlag)
{
    show(Width300, false);
    drawer.settle(false); // already closed
    EXPECT_EQ(generic(), 0);
    drawer.settle(true);
    EXPECT_EQ(generic(), 1);
    drawer.settle(true); // already open: reloads, no haptic
    EXPECT_EQ(generic(), 1);
    drawer.panelDragChanged(-10, 0);
    drawer.panelDragEnded(-10, 0); // ends open
    EXPECT_EQ(generic(), 1);
    drawer.tapChatSide();
    EXPECT_EQ(generic(), 2);
    EXPECT_EQ(haptics.events().size(), 2);
}

TEST_F(WorkspaceDrawerTest, PresenceFollowsTheClampedProgress)
{
    const struct {
        double translation; // edge drag on W = 300
        bool hairline, content, tapCatcher, hiddenFromAccessibility, peek;
    } cases[] = {
        {0, false, true, false, false, false},
        {15, true, true, false, false, false},   // 0.05
        {30, true, true, true, false, false},    // 0.1
        {165, true, true, true, false, false},   // 0.55
        {180, true, false, false, false, true},  // 0.6
        {270, true, false, false, true, true},   // 0.9
    };
    show(Width300, false);
    for (const auto& c : cases) {
        drawer.edgeDragChanged(c.translation);
        EXPECT_EQ(drawer.showsHairline(), c.hairline) << c.translation;
        EXPECT_EQ(drawer.chatContentInteractive(), c.content) << c.translation;
        EXPECT_EQ(drawer.showsTapCatcher(), c.tapCatcher) << c.translation;
        EXPECT_EQ(drawer.chatHiddenFromAccessibility(), c.hiddenFromAccessibility) << c.translation;
        EXPECT_EQ(drawer.showsPeekStrip(), c.peek) << c.translation;
        EXPECT_TRUE(drawer.showsEdgeStrip()) << "while dragging";
    }
    drawer.edgeDragEnded(270, 0);
    completeAll();
    EXPECT_FALSE(drawer.showsEdgeStrip());
    EXPECT_DOUBLE_EQ(drawer.chatColumnWidth(1), Width300 - 300);
    EXPECT_DOUBLE_EQ(drawer.peekStripWidth(1), Width300 - 300);
    EXPECT_DOUBLE_EQ(drawer.chatColumnX(1.4), 300); // drawn values clamp like the rest
}

TEST_F(WorkspaceDrawerTest, RightToLeftMirrorsPlacementAndDrags)
{
    show(Width280, false);
    drawer.setRightToLeft(true);
    LeadingEdgePanTracker pan;
    pan.setIsRightToLeft(true);
    QObject::connect(&pan, &LeadingEdgePanTracker::changed, &drawer, &WorkspaceDrawer::edgeDragChanged);
    QObject::connect(&pan, &LeadingEdgePanTracker::ended, &drawer, &WorkspaceDrawer::edgeDragEnded);

    // The sidebar and the edge strip at the right edge; the other strip's space on the left.
    EXPECT_DOUBLE_EQ(drawer.sidebarX(), Width280 - 280);
    EXPECT_DOUBLE_EQ(drawer.edgeStripX(), Width280 - 22);

    // A leftward drag from the right edge opens.
    pan.handle(LeadingEdgePanTracker::PanPhase::began, -10, -50);
    pan.handle(LeadingEdgePanTracker::PanPhase::changed, -120, -200);
    EXPECT_NEAR(drawer.progress(), 120.0 / 280, 1e-12);
    pan.handle(LeadingEdgePanTracker::PanPhase::ended, -120, -200);
    EXPECT_TRUE(drawer.isOpen());

    // Open: the chat column is narrowed and moved left, its hairline faces the sidebar, the peek
    // strip sits at the left.
    EXPECT_DOUBLE_EQ(drawer.chatColumnX(1), 0);
    EXPECT_DOUBLE_EQ(drawer.chatColumnWidth(1), Width280 - 280);
    EXPECT_DOUBLE_EQ(drawer.hairlineX(1), Width280 - 280 - 0.5);
    EXPECT_DOUBLE_EQ(drawer.peekStripX(1), 0);
    completeAll();

    // Pulling the chat column right closes; the same pull in left-to-right would keep it open.
    drawer.panelDragChanged(180, 0);
    EXPECT_NEAR(drawer.progress(), 1 - 180.0 / 280, 1e-12);
    drawer.panelDragEnded(180, 0);
    EXPECT_FALSE(drawer.isOpen());

    drawer.settle(true);
    drawer.tapChatSide(); // the peek strip's tap
    EXPECT_FALSE(drawer.isOpen());
}

TEST_F(WorkspaceDrawerTest, LeftToRightPlacement)
{
    show(Width300, true);
    EXPECT_DOUBLE_EQ(drawer.sidebarX(), 0);
    EXPECT_DOUBLE_EQ(drawer.edgeStripX(), 0);
    EXPECT_DOUBLE_EQ(drawer.chatColumnX(1), 300);
    EXPECT_DOUBLE_EQ(drawer.hairlineX(1), 0);
    EXPECT_DOUBLE_EQ(drawer.peekStripX(1), 300);
    EXPECT_DOUBLE_EQ(drawer.peekStripWidth(1), Width300 - 300);
    // A narrow window keeps at least 88 pt to tap back.
    drawer.setContainerWidth(300);
    EXPECT_DOUBLE_EQ(drawer.peekStripWidth(1), 88);
}
}
