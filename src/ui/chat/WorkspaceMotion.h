#pragma once

#include "ui/kit/QuorMotion.h"

#include <functional>

// How every path opens and closes the history drawer: the same reload, haptic and curve whether
// the header's button, the sidebar, home or a drag asked for it.
namespace WorkspaceMotion {
// Opening spring, closing spring, or a short ease-out under Reduce Motion.
QuorSpringCurve curve(bool opening, bool reduceMotion);

// Reloads the saved conversations so the sidebar lists what is on disk; the files are read off
// this thread, so the drawer starts moving at once.
void reloadConversations();

// Sets the open flag through `setOpen`, after a reload when opening and the generic haptic when
// `open` differs from `current`. A flag change carries no animation of its own in Qt Quick: the
// drawer that watches the flag animates with `curve(open, reduceMotion)`.
void settle(bool current, const std::function<void(bool)>& setOpen, bool open);
}
