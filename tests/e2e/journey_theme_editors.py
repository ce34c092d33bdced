"""The theme editors, reached from the chat header through Settings › General › Customize
appearance: a preset applied in the theme studio and a solid chat background chosen in the
background editor, each named on the Appearance page afterwards."""

import pyatspi

from driver import _poll
from journey_settings import open_settings, page_titled
from journeys import pass_onboarding


def click_page_done(app):
    """The page's own "Done" in its header, above the settings window's "Done" at the bottom."""
    def both():
        found = app.all_showing("push button", "Done")
        return found if len(found) == 2 else None
    buttons = _poll("the page's and the window's Done", both, 15)
    extents = [b.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for b in buttons]
    x, y, w, h = min(extents, key=lambda e: e[1])
    app._pointer_to(x + w // 2, y + h // 2)
    app._xdotool("click", "1")


def theme_studio_and_chat_background(context):
    home = context.home("theme-editors")
    context.seed(home)
    app = context.launch(home, "theme-editors")
    pass_onboarding(app)
    open_settings(app)
    app.click("push button", "Customize appearance")
    page_titled(app, "Appearance")

    app.click("push button", "Theme Studio, Quorspan")
    page_titled(app, "Theme Studio")
    app.click("push button", "Midnight")
    app.rest_pointer()
    app.keep("theme-studio", context.readme_shots)
    app.click("push button", "Apply")
    page_titled(app, "Appearance")
    app.find("push button", "Theme Studio, Midnight")

    app.click("push button", "Chat Background, None")
    page_titled(app, "Chat Background")
    app.click("radio button", "Solid")
    app.screenshot("chat-background-solid")
    click_page_done(app)
    page_titled(app, "Appearance")
    app.find("push button", "Chat Background, Solid")
    app.quit()


ALL = [theme_studio_and_chat_background]
