"""The composer's menus: the plus button's attach-and-tools menu and the model chip's quick menu."""

from driver import StepFailed, _poll
from journeys import MESSAGE_FIELDS, first_of, pass_onboarding

ATTACH = "Add attachment"
TOOLS_HINT = "Choose a photo or file. Tools options available in menu. "


def _tools_value(app):
    return (app.find("push button", ATTACH).description or "")[len(TOOLS_HINT):]


def attach_menu_and_tools(context):
    """Open the plus button's menu, see the attach items, switch the tools off and on again."""
    home = context.home("composer-menus")
    context.seed(home)
    app = context.launch(home, "composer-menus")
    pass_onboarding(app)

    if _tools_value(app) != "Tools on":
        raise StepFailed("the tools start switched on")
    app.click("push button", ATTACH)
    app.find("menu item", "Photo Library")
    app.find("menu item", "Choose File")
    app.screenshot("attach-menu")
    app.click("menu item", "Tools")
    app.absent("menu item", "Photo Library")
    _poll("the plus button to read Tools off", lambda: _tools_value(app) == "Tools off", 10)
    app.click("push button", ATTACH)
    app.click("menu item", "Tools")
    _poll("the plus button to read Tools on", lambda: _tools_value(app) == "Tools on", 10)

    # Focused, the composer moves its controls under the editor and shows the model chip.
    app.click("text", first_of(app, "text", MESSAGE_FIELDS))
    app.click("push button", app.find("push button", contains="Custom, ").name)
    app.find("menu item", "Browse all models\u2026")
    app.screenshot("quick-model-menu")
    app.click("menu item", "Browse all models\u2026")
    app.absent("menu item", "Browse all models\u2026")
    app.screenshot("model-picker")
    app.click("push button", "Done")

    # A model from the quick menu switches Vidod Urara off: the chip names the model now.
    app.click("push button", app.find("push button", contains="Custom, ").name)
    app.click("menu item", "E2e Model")
    _poll("the chip to name the chosen model",
          lambda: [acc.name for acc in app.all_showing("push button", contains="Custom, ")] == ["Custom, e2e-model"], 10)
    app.screenshot("model-chosen")
    app.quit()


ALL = [attach_menu_and_tools]
