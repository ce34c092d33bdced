/*
 * Tests when a scrolled legal text counts as read to its end. The detector is given a viewport
 * height and the position of an end marker, and emits didReachEnd the first time a marker update
 * falls within range. The height has to be set before the marker, because a marker update runs the
 * test and a height change does not. After the first report the detector stays silent.
 */
#include "ui/onboarding/LegalEndDetector.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

// With a height of 500 the last accepted position is 500 + 16 = 516, and 516.5 is too far. The top
// bound is exclusive: a marker at exactly 0 is not reported.
TEST(LegalEndDetector, ReportsAMarkerFromTheTopEdgeTo16BelowTheBottom)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double position;
        bool reached;
    };
    const Case cases[] = {
        {"inside the viewport", 300, true},
        {"exactly 16 below the bottom", 516, true},
        {"16.5 below the bottom", 516.5, false},
        {"at the top edge", 0, false},
        {"above the top edge", -5, false},
        {"not a number", nan, false},
        {"the largest finite value", LegalEndDetector::noMarker, false},
    };
    // Each row needs its own detector, since one that has reported would stay silent for the rows
    // after it.
    for (const Case& c : cases) {
        LegalEndDetector detector;
        QSignalSpy reached(&detector, &LegalEndDetector::didReachEnd);
        detector.setViewportHeight(500);
        detector.setMarkerPosition(c.position);
        EXPECT_EQ(reached.size(), c.reached ? 1 : 0) << c.what;
        EXPECT_EQ(detector.reportedEnd(), c.reached) << c.what;
    }
}

TEST(LegalEndDetector, WithoutAMarkerNothingIsReported)
{
    LegalEndDetector detector;
    QSignalSpy reached(&detector, &LegalEndDetector::didReachEnd);
    detector.setViewportHeight(500);
    // noMarker is a finite number far beyond any real viewport, so an unset marker fails the
    // ordinary range test.
    EXPECT_EQ(detector.markerPosition(), LegalEndDetector::noMarker);
    detector.setMarkerPosition(std::numeric_limits<double>::quiet_NaN());
    // A NaN reads back as noMarker. Were it kept, this comparison would fail, because NaN is
    // unequal to every value.
    EXPECT_EQ(detector.markerPosition(), LegalEndDetector::noMarker);
    EXPECT_EQ(reached.size(), 0);
}

TEST(LegalEndDetector, ReportsOnceThoughTheEndComesBack)
{
    LegalEndDetector detector;
    QSignalSpy reached(&detector, &LegalEndDetector::didReachEnd);
    detector.setViewportHeight(500);
    // 490 is within 516 and reports, 2000 leaves the range, and 480 enters it again without a
    // second signal.
    detector.setMarkerPosition(490);
    detector.setMarkerPosition(2000);
    detector.setMarkerPosition(480);
    EXPECT_EQ(reached.size(), 1);
    EXPECT_TRUE(detector.reportedEnd());
}

TEST(LegalEndDetector, AViewportChangeAloneRunsNoTest)
{
    LegalEndDetector detector;
    QSignalSpy reached(&detector, &LegalEndDetector::didReachEnd);
    // At height 300 the limit is 316, so 600 is out of range. At 800 the limit is 816 and 600
    // would pass, yet nothing is emitted until the marker moves to 590.
    detector.setViewportHeight(300);
    detector.setMarkerPosition(600); // below the fold
    detector.setViewportHeight(800); // now in view, but the marker has not moved
    EXPECT_EQ(reached.size(), 0);
    detector.setMarkerPosition(590);
    EXPECT_EQ(reached.size(), 1);
}
