"""The history drawer's rows: a short swipe towards "Delete", let go at a person's pace, leaves
the row at rest as it was (no red row, nothing deleted), and a click on it then opens the
conversation; in both appearances."""

import pyatspi

from driver import _poll
from journey_general_appearance import store_mode
from journey_learned_preferences import same_area
from journeys import GREETING, pass_onboarding, send, slow_swipe


def conversation_row(app):
    """The history's one row, found by its title: the first words sent, or the title the model
    gave it a moment later (the date after it moves on)."""
    return _poll("the conversation's row", lambda: next(
        iter(acc for acc in app.all_showing("list item") if (acc.name or "").startswith(("Hello, ", "Journey chat, "))),
        None), 15)


def partial_swipe_on_a_history_row(context):
    for mode in ("light", "dark"):
        home = context.home("history-swipe-" + mode)
        context.seed(home)
        store_mode(home, mode)
        app = context.launch(home, "history-swipe-" + mode)
        pass_onboarding(app)
        send(app, "Hello")
        app.wait_text(GREETING, timeout=60)
        app.click("push button", "New Conversation")
        app.click("push button", "Open chats")
        row = conversation_row(app)
        name = row.name
        app.rest_pointer()
        # The drawer may still be settling when its row first shows: the row as it was is the one
        # two screenshots in a row agree on.
        x, y, w, h = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        crop = f"{w - 8}x{h - 8}+{x + 4}+{y + 4}"
        shots = [app.screenshot("history-row-before-swipe-" + mode)]

        def settled():
            shots.append(app.screenshot("history-row-before-swipe-" + mode))
            return same_area(shots[-2], shots[-1], crop) or None
        _poll("the drawer at rest", settled, 15)
        before = shots[-1]

        # Dragged about 120 px towards "Delete", slowly, then let go.
        x, y, w, h = slow_swipe(app, row, -10, steps=12)
        app.rest_pointer()
        crop = f"{w - 8}x{h - 8}+{x + 4}+{y + 4}"
        _poll("the row back at rest, as it was",
              lambda: same_area(before, app.screenshot("history-row-after-swipe-" + mode), crop) or None, 15)

        # Nothing was deleted, and a click where "Delete" showed opens the conversation.
        app._pointer_to(x + w - 40, y + h // 2)
        app._xdotool("click", "1")
        app.absent("list item", name)
        app.click("push button", "Open chats")
        conversation_row(app)
        app.quit()


ALL = [partial_swipe_on_a_history_row]
