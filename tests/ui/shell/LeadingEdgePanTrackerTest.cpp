/*
 * Feeds pan phases with a translation and a velocity into the tracker and checks the changed and
 * ended signals that come out. Reports records both signals in one ordered list, so a test can
 * compare the whole sequence. The rule behind the tests is that a drag that has begun ends exactly
 * once, whether by release, cancellation, dismantling or destruction.
 */
#include "ui/shell/LeadingEdgePanTracker.h"

#include <QList>
#include <gtest/gtest.h>
#include <memory>

namespace {
using Phase = LeadingEdgePanTracker::PanPhase;

// Every report of a tracker, in order; `Ended` entries carry the velocity.
struct Reports {
    // The changed signal has no velocity, so its entries hold 0. Values are compared exactly,
    // which works because the tracker passes them on unchanged or with the sign flipped.
    struct Report {
        bool ended;
        double translation;
        double velocity;
        bool operator==(const Report&) const = default;
    };
    QList<Report> list;
    QList<QMetaObject::Connection> connections;

    // The lambdas write to this object, so it must stay where it is and outlive any signal. In the
    // tests a local tracker is destroyed after its Reports, so its drag has to be over by then.
    void listen(LeadingEdgePanTracker& tracker)
    {
        connections.append(QObject::connect(&tracker, &LeadingEdgePanTracker::changed,
                                            [this](double t) { list.append({false, t, 0}); }));
        connections.append(QObject::connect(&tracker, &LeadingEdgePanTracker::ended,
                                            [this](double t, double v) { list.append({true, t, v}); }));
    }
    void stop()
    {
        for (const auto& c : connections)
            QObject::disconnect(c);
        connections.clear();
    }
    qsizetype ends() const { return std::count_if(list.begin(), list.end(), [](const Report& r) { return r.ended; }); }
};

TEST(LeadingEdgePanTracker, ReportsEveryDirectionAndMirrorsForRightToLeft)
{
    LeadingEdgePanTracker tracker;
    Reports reports;
    reports.listen(tracker);
    // The possible phase reports nothing. Began already sends a first changed, while the end sends
    // only ended.
    tracker.handle(Phase::possible, 0, 0);
    tracker.handle(Phase::began, -3, -30);
    EXPECT_TRUE(tracker.isTracking());
    tracker.handle(Phase::changed, -25, -120);
    tracker.handle(Phase::ended, -25, -120);
    EXPECT_FALSE(tracker.isTracking());
    const QList<Reports::Report> leftward = {{false, -3, 0}, {false, -25, 0}, {true, -25, -120}};
    EXPECT_EQ(reports.list, leftward);

    reports.list.clear();
    // In a right-to-left layout both signs are flipped: a pan of 40 at 300 is reported as -40 at
    // -300.
    tracker.setIsRightToLeft(true);
    tracker.handle(Phase::began, 40, 300);
    tracker.handle(Phase::ended, 40, 300);
    const QList<Reports::Report> mirrored = {{false, -40, 0}, {true, -40, -300}};
    EXPECT_EQ(reports.list, mirrored);
}

TEST(LeadingEdgePanTracker, CancelledAndFailedEndThroughEnded)
{
    for (Phase end : {Phase::cancelled, Phase::failed}) {
        LeadingEdgePanTracker tracker;
        Reports reports;
        reports.listen(tracker);
        tracker.handle(Phase::began, 12, 90);
        tracker.handle(end, 14, 80);
        EXPECT_FALSE(tracker.isTracking());
        ASSERT_EQ(reports.ends(), 1);
        // The end reports its own values, 14 and 80, not the 12 and 90 of the beginning.
        EXPECT_EQ(reports.list.last(), (Reports::Report{true, 14, 80}));
    }
}

TEST(LeadingEdgePanTracker, RemovingTheStripMidDragEndsItOnceWithTheLastValues)
{
    LeadingEdgePanTracker tracker;
    Reports reports;
    reports.listen(tracker);
    tracker.handle(Phase::began, 5, 40);
    tracker.handle(Phase::changed, 60, 210);
    // dismantle brings no values of its own, so the last ones handled are reported. The second
    // call finds no drag and stays silent.
    tracker.dismantle();
    EXPECT_FALSE(tracker.isTracking());
    tracker.dismantle();
    // The removed drag's own end (a late release, a cancellation) reports nothing more.
    tracker.handle(Phase::changed, 70, 220);
    tracker.handle(Phase::ended, 70, 220);
    ASSERT_EQ(reports.ends(), 1);
    EXPECT_EQ(reports.list.last(), (Reports::Report{true, 60, 210}));

    // The next drag reports as usual.
    tracker.handle(Phase::began, 2, 10);
    tracker.handle(Phase::ended, 2, 10);
    EXPECT_EQ(reports.ends(), 2);

    // Destroying the strip while tracking ends the drag too; idle, it reports nothing.
    auto dying = std::make_unique<LeadingEdgePanTracker>();
    Reports last;
    last.listen(*dying);
    dying->handle(Phase::began, 33, 99);
    // The destructor itself sends the ended signal, so the listener has to be alive at this point.
    dying.reset();
    EXPECT_EQ(last.list.last(), (Reports::Report{true, 33, 99}));
    auto idle = std::make_unique<LeadingEdgePanTracker>();
    Reports none;
    none.listen(*idle);
    idle.reset();
    EXPECT_TRUE(none.list.isEmpty());
}

// The tracker keeps the drag's state itself, so a listener attached halfway gets the rest without
// having seen the beginning.
TEST(LeadingEdgePanTracker, CallbacksReplacedMidDragReceiveTheLaterReports)
{
    LeadingEdgePanTracker tracker;
    Reports first, second;
    first.listen(tracker);
    tracker.handle(Phase::began, 4, 20);
    first.stop();
    second.listen(tracker);
    tracker.handle(Phase::changed, 30, 100);
    tracker.handle(Phase::ended, 30, 100);
    EXPECT_EQ(first.list.size(), 1);
    const QList<Reports::Report> later = {{false, 30, 0}, {true, 30, 100}};
    EXPECT_EQ(second.list, later);
}
}
