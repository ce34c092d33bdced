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
    app.click("check box", "Tools")
    app.absent("menu item", "Photo Library")
    _poll("the plus button to read Tools off", lambda: _tools_value(app) == "Tools off", 10)
    app.click("push button", ATTACH)
    app.click("check box", "Tools")
    _poll("the plus button to read Tools on", lambda: _tools_value(app) == "Tools on", 10)

    # Focused, the composer moves its controls under the editor and shows the model chip.
    app.click("text", first_of(app, "text", MESSAGE_FIELDS))
    chip = app.find("push button", contains="Custom, ")
    app.click("push button", chip.name)
    app.find("menu item", "Browse all models\u2026")
    app.screenshot("quick-model-menu")
    app.click("menu item", "Browse all models\u2026")
    app.absent("menu item", "Browse all models\u2026")
    app.screenshot("model-picker")
    app.quit()


ALL = [attach_menu_and_tools]
