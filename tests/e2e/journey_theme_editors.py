"""The theme editors, reached from the chat header through Settings › General › Customize
appearance: a preset applied in the theme studio and a solid chat background chosen in the
background editor, each named on the Appearance page afterwards."""

import json
import os

import pyatspi

from driver import _poll
from journey_general_appearance import store_mode
from journeys import open_settings, open_theme_studio, page_titled, pass_onboarding

APP_ID = "org.quorspan.Quorspan"
SEEDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz", "seeds", "theme_import")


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
    open_theme_studio(app)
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


LONG_NAME_FILE = "Long-Name-Theme.json"


def long_name_theme(length):
    """A bare theme, as stored in the theme file, whose name is `length` characters long."""
    with open(os.path.join(SEEDS, "bare-theme.json"), encoding="utf-8") as f:
        theme = json.load(f)
    theme["name"] = "n" * length
    return json.dumps(theme)


def refused_theme_files(context):
    """A theme file with a ten-million-character name, imported, is refused with "Import Failed";
    stored as the current theme, the app still starts and Settings still opens, on the default
    theme, saying why. In both appearances."""
    for mode in ("light", "dark"):
        name = "theme-refused-" + mode
        home = context.home(name)
        context.seed(home)
        store_mode(home, mode)
        themes = os.path.join(home, ".local", "share", APP_ID, "Themes")
        os.makedirs(themes, exist_ok=True)
        with open(os.path.join(themes, "current-theme.json"), "w", encoding="utf-8") as f:
            f.write(long_name_theme(10_000_000))
        with open(os.path.join(home, LONG_NAME_FILE), "w", encoding="utf-8") as f:
            f.write(long_name_theme(10_000_000))

        app = context.launch(home, name)
        pass_onboarding(app)
        open_settings(app)
        app.find("label", "Theme, Quorspan")
        app.click("push button", "Customize appearance")
        page_titled(app, "Appearance")
        # The alert's message is not on the bus yet: its "OK" marks it.
        app.find("push button", "OK")
        app.rest_pointer()
        app.screenshot("stored-theme-refused-" + mode)
        app.click("push button", "OK")
        app.absent("push button", "OK")

        app.click("push button", "Theme Studio, Quorspan")
        page_titled(app, "Theme Studio")
        # Below the fold, past the colour rows.
        app.scroll_over(700, 450, clicks=40)
        app.click("push button", "Import Theme JSON")
        app.find("dialog", "Import Theme JSON")
        app.click("label", LONG_NAME_FILE)
        app.click("push button", "Open")
        app.find("push button", "OK")
        app.rest_pointer()
        app.screenshot("import-failed-" + mode)
        app.click("push button", "OK")
        app.absent("push button", "OK")
        app.find("push button", "Import Theme JSON")
        app.quit()


ALL = [theme_studio_and_chat_background, refused_theme_files]
