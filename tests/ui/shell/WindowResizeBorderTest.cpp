/*
 * Checks which window edges a pointer position grabs, given the window size and a border margin.
 */
#include "ui/shell/WindowResizeBorder.h"

#include <gtest/gtest.h>

TEST(WindowResizeBorder, EdgesAndCornersGrabNearTheBorderOnly)
{
    const QSizeF size(920, 600);
    const qreal margin = 6;
    struct Case {
        const char* name;
        QPointF at;
        Qt::Edges edges;
    };
    // With margin 6, x = 0 grabs the left edge but x = 6 does not, and x = 920 is already outside.
    // Corners reach further along an edge than the margin: 10 from the corner still grabs both
    // edges, 12 grabs one.
    const Case cases[] = {
        {"inside", {460, 300}, {}},
        {"just inside the margin", {6, 300}, {}},
        {"left edge", {0, 300}, Qt::LeftEdge},
        {"right edge", {917, 300}, Qt::RightEdge},
        {"top edge", {460, 2}, Qt::TopEdge},
        {"bottom edge", {460, 599}, Qt::BottomEdge},
        {"top-left corner", {1, 1}, Qt::TopEdge | Qt::LeftEdge},
        {"bottom-right corner", {919, 599}, Qt::BottomEdge | Qt::RightEdge},
        {"top edge near the right corner", {910, 3}, Qt::TopEdge | Qt::RightEdge},
        {"left edge near the bottom corner", {2, 590}, Qt::LeftEdge | Qt::BottomEdge},
        {"top edge clear of the corner", {12, 3}, Qt::TopEdge},
        {"outside", {-1, 300}, {}},
        {"past the right side", {920, 300}, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WindowResizeBorder::edgesAt(row.at, size, margin), row.edges);
    }
    // A zero margin turns grabbing off, even at the very corner.
    EXPECT_EQ(WindowResizeBorder::edgesAt({0, 0}, size, 0), Qt::Edges{});
}
