#pragma once

// How the process gives memory back to the system, for a window that lives for days while replies
// of hundreds of kilobytes stream through it.
//
// The C library keeps freed memory for reuse. By default it also raises its own thresholds each
// time a large block is freed, so that after a few long replies (whose text is held whole, and
// copied whole, many times while it streams) blocks of that size stay in the heap and the heap is
// no longer trimmed: the window keeps the most it ever needed. Fixed thresholds send large blocks
// back at once, and a trim after a run returns the free pages the run left between live ones.
namespace HeapRelease {

// Fixes the thresholds; once, before the window is built. Does nothing off the GNU C library.
void configure();

// Returns the heap's free pages to the system, on a worker thread (it walks every arena, which
// takes a few milliseconds once a heap has grown).
void releaseSoon();

// The block size from which the heap hands blocks to the system directly.
inline constexpr int LargeBlockBytes = 128 * 1024;
// The free space at the heap's top beyond which it shrinks at once. Not much smaller: each shrink
// makes every core that ran one of the process's threads drop its address cache, which at the
// rate a streaming window frees memory cost a fifth of its time.
inline constexpr int TrimAtBytes = 8 * 1024 * 1024;

} // namespace HeapRelease
