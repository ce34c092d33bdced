#pragma once

class QQuickWindow;

// How a window gives back what Qt Quick's renderer kept while a long reply streamed.
//
// The scene graph's renderer groups what it draws into batches, each with a vertex buffer, and
// keeps rebuilt batches in a pool for reuse with their buffers, which it never shrinks. A
// refresh of a streaming reply adds and removes text nodes, so every refresh rebuilds the
// batches and the pool hands them out again in another order: after a few thousand refreshes
// every batch holds a buffer the size of the largest one (the text near the screen), tens of
// megabytes that Qt 6.4 keeps as long as the window lives. Replacing the renderer frees them;
// the next frame builds a new one over the same items.
namespace RendererRelease {

// Replaces the window's renderer in its next frame, then returns the heap's free pages. False,
// and nothing done, for a window that draws no frame (none, or hidden).
bool releaseAtNextFrame(QQuickWindow* window);

// releaseAtNextFrame for every Qt Quick window of the application; with none shown, the heap's
// free pages are returned at once.
void releaseAll();

} // namespace RendererRelease
