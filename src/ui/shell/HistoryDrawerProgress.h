#pragma once

// Which way a drag on the chat column was locked; undecided until it moved far enough to tell.
enum class HistoryDrawerDragAxis { undecided, horizontal, vertical };

namespace HistoryDrawerProgress {
// Progress past either end of the drawer, softened: below 0 it approaches −0.18, above 1 it
// approaches 1.12, and neither is reached; in between the value is unchanged.
double rubberBanded(double p);
}
