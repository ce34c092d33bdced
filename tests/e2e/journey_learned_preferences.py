"""Learned Preferences: the continuity rule Vidod Urara starts with, gone when its switch goes off,
back after "Reset all learned preferences" is confirmed."""

from driver import _poll

CONTINUITY_RULE = ("Keep the current model during follow-ups, When the current route still meets hard "
                   "requirements, Vidod Urara prefers it.")
EMPTY = ("No learned preferences yet. Manually choosing a model after Vidod Urara can teach a preference "
         "for similar tasks.")
SWITCH = "Keep current model on follow-ups"


def switch_role(app, name):
    """The role Qt gives a switch on the bus."""
    def probe():
        for role in ("check box", "toggle button", "push button"):
            if len(app.all_showing(role, name)) == 1:
                return role
        return None
    return _poll(f"a switch named {name!r}", probe, 15)


def undo_and_reset(context):
    home = context.home("learned-preferences")
    app = context.launch(home, "learned-preferences", ["--open", "learned-preferences"])
    app.find("heading", "Learned Preferences")
    app.find("list item", CONTINUITY_RULE)
    app.screenshot("learned-preferences")

    app.click(switch_role(app, SWITCH), SWITCH)
    app.absent("list item", CONTINUITY_RULE)
    app.wait_text(EMPTY)

    app.reveal("push button", "Reset all learned preferences")
    app.click("push button", "Reset all learned preferences")
    app.find("push button", "Reset all")
    app.screenshot("reset-confirmation")
    app.click("push button", "Reset all")
    app.absent("push button", "Reset all")
    app.reveal("list item", CONTINUITY_RULE)
    app.screenshot("after-reset")
    app.quit()


ALL = [undo_and_reset]
