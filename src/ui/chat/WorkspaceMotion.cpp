/*
 * Picks the drawer's spring or ease-out curve and carries out an open or close request in a fixed
 * order: reload, haptic, then the caller's setter.
 */
#include "ui/chat/WorkspaceMotion.h"

#include "engine/ConversationStore.h"
#include "platform/Haptics.h"

namespace WorkspaceMotion {
namespace {
constexpr double OpeningResponse = 0.38;
constexpr double ClosingResponse = 0.34;
constexpr double DampingFraction = 0.94;
constexpr int ReducedMotionMs = 160;
}

QuorSpringCurve curve(bool opening, bool reduceMotion)
{
    if (reduceMotion)
        return QuorSpringCurve{ReducedMotionMs, QuorMotion::easeOut()};
    return QuorMotion::spring(opening ? OpeningResponse : ClosingResponse, DampingFraction);
}

void reloadConversations() { ConversationStore::shared()->loadAllInBackground(); }

void settle(bool current, const std::function<void(bool)>& setOpen, bool open)
{
    if (open)
        reloadConversations();
    // A request that leaves the flag as it was gives no haptic, yet setOpen still runs.
    if (open != current)
        Haptics::shared()->perform(Haptics::Pattern::Generic);
    setOpen(open);
}
}
