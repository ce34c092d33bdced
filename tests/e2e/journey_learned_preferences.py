"""Learned Preferences: the continuity rule Vidod Urara starts with, gone when its switch goes off,
back after "Reset all learned preferences" is confirmed."""

import subprocess

from driver import StepFailed, _poll
from journey_general_appearance import settings_in_mode
from journeys import (extents, focused_control, open_learned_preferences, open_settings, pass_onboarding,
                      reveal_in_settings, slow_swipe, switch_role)

CONTINUITY_RULE = ("Keep the current model during follow-ups, When the current route still meets hard "
                   "requirements, Vidod Urara prefers it.")
EMPTY = ("No learned preferences yet. Manually choosing a model after Vidod Urara can teach a preference "
         "for similar tasks.")
SWITCH = "Keep current model on follow-ups"
# The chat's own controls, under the Settings sheet.
CHAT_CONTROLS = ("Open chats", "Home", "New Conversation", "Follow up\u2026", "Send message", "Add attachment")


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
        app.rest_pointer()
        before = app.screenshot("rule-before-swipe-" + mode)

        # Dragged a fifth of the way, slowly, then let go.
        x, y, w, h = slow_swipe(app, row, -(extents(row)[2] // 40))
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


def remove_rule_keeps_the_keys(context):
    """"Remove rule" from a rule's context menu, then Tab, Tab, Tab: the keys stay on the
    Learned Preferences page, and nothing behind Settings (the chat's "Open chats") takes them."""
    app = settings_in_mode(context, "learned-remove-keys", "light")
    open_learned_preferences(app)
    app.click("list item", CONTINUITY_RULE, button="3")
    app.click("menu item", "Remove rule")
    app.absent("list item", CONTINUITY_RULE)
    app.wait_text(EMPTY)
    for _ in range(4):
        app.key("Tab")
        control = _poll("a control with the keys", lambda: focused_control(app), 10)
        name = control.name or ""
        if name in CHAT_CONTROLS:
            raise StepFailed(f"Tab went to the chat's {name!r} behind Settings")
    app.find("push button", "Done")
    app.screenshot("learned-after-remove-tab")
    app.quit()


ALL = [undo_and_reset, partial_swipe, remove_rule_keeps_the_keys]
