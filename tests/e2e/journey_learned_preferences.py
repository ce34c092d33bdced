"""Learned Preferences: the continuity rule Vidod Urara starts with, gone when its switch goes off,
back after "Reset all learned preferences" is confirmed."""

import subprocess
import time

import pyatspi

from driver import _poll
from journey_general_appearance import settings_in_mode
from journeys import open_learned_preferences, open_settings, pass_onboarding, reveal_in_settings, switch_role

CONTINUITY_RULE = ("Keep the current model during follow-ups, When the current route still meets hard "
                   "requirements, Vidod Urara prefers it.")
EMPTY = ("No learned preferences yet. Manually choosing a model after Vidod Urara can teach a preference "
         "for similar tasks.")
SWITCH = "Keep current model on follow-ups"


def undo_and_reset(context):
    """From the chat: Settings, Models & Routing, then its Learned Preferences row."""
    home = context.home("learned-preferences")
    context.seed(home)
    app = context.launch(home, "learned-preferences")
    pass_onboarding(app)
    open_settings(app)
    open_learned_preferences(app)
    app.find("list item", CONTINUITY_RULE)
    app.screenshot("learned-preferences")

    app.click(switch_role(app, SWITCH), SWITCH)
    app.absent("list item", CONTINUITY_RULE)
    app.wait_text(EMPTY)

    # Far below the fold, past the insights, where a control is not on the bus until scrolled to.
    app.scroll_over(700, 400, clicks=15)
    reveal_in_settings(app, "push button", "Reset all learned preferences", "Learned Preferences")
    app.click("push button", "Reset all learned preferences")
    app.find("push button", "Reset all")
    app.screenshot("reset-confirmation")
    app.click("push button", "Reset all")
    app.absent("push button", "Reset all")
    app.scroll_over(700, 400, clicks=-15)
    reveal_in_settings(app, "list item", CONTINUITY_RULE, "Learned Preferences")
    app.screenshot("after-reset")
    app.quit()


def partial_swipe(context):
    """A short swipe on a rule, let go early: the row is back at rest as it was, not red, and the
    rule is kept; in both appearances."""
    for mode in ("light", "dark"):
        app = settings_in_mode(context, "learned-swipe-" + mode, mode)
        open_learned_preferences(app)
        row = app.find("list item", CONTINUITY_RULE)
        x, y, w, h = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        app.rest_pointer()
        before = app.screenshot("rule-before-swipe-" + mode)

        # Dragged a fifth of the way, slowly, then let go.
        start, middle = x + w - 30, y + h // 2
        app._pointer_to(start, middle)
        app._xdotool("mousedown", "1")
        for step in range(1, 9):
            app._xdotool("mousemove", "--sync", str(start - step * (w // 40)), str(middle))
            time.sleep(0.05)  # a person's pace: a fast flick opens the row all the way
        app._xdotool("mouseup", "1")
        app.rest_pointer()
        app.find("list item", CONTINUITY_RULE)
        crop = f"{w - 8}x{h - 8}+{x + 4}+{y + 4}"
        _poll("the row back at rest, as it was",
              lambda: same_area(before, app.screenshot("rule-after-swipe-" + mode), crop) or None, 15)
        app.quit()


def same_area(first, second, crop):
    """Whether two screenshots agree inside one rectangle (WxH+X+Y)."""
    done = subprocess.run(["compare", "-metric", "AE", "-extract", crop, first, second, "null:"],
                          capture_output=True, text=True)
    return done.stderr.strip() == "0"


ALL = [undo_and_reset, partial_swipe]
