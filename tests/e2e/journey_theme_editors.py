"""The theme editors, reached from the chat header through Settings › General › Customize
appearance: a preset applied in the theme studio and a solid chat background chosen in the
background editor, each named on the Appearance page afterwards."""

import json
import os

from journey_general_appearance import choose, store_mode, window_brightness
from journeys import (open_settings, open_theme_studio, page_titled, pass_onboarding, seeded_chat, send,
                      wait_for_run_end)

APP_ID = "org.quorspan.Quorspan"
SEEDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz", "seeds", "theme_import")


def click_page_done(app):
    """The page's own "Done" in its title bar: the only one, the window's gives way to it."""
    app.click("push button", "Done")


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


def gradient_background_in_the_dark(context):
    """Chat Background › Gradient › Done, then the dark scheme: the gradient the user chose stays
    chosen, and the reply over it (its text, "MODEL RESPONSE", its list badges) reads as on the
    dark chat background, under a veil the contrast engine measures against the gradient."""
    app = seeded_chat(context, "gradient-dark")
    wait_for_run_end(app, send(app, "Show me some code"))
    app.wait_text("That is the whole script.")
    open_settings(app)
    app.click("push button", "Customize appearance")
    page_titled(app, "Appearance")
    app.click("push button", "Chat Background, None")
    page_titled(app, "Chat Background")
    app.click("radio button", "Gradient")
    app.rest_pointer()
    app.screenshot("chat-background-gradient")
    click_page_done(app)
    page_titled(app, "Appearance")
    app.find("push button", "Chat Background, Gradient")
    app.key("Escape")
    app.absent("push button", "Done")
    app.rest_pointer()
    app.screenshot("gradient-light")

    open_settings(app)
    app.click("push button", "Customize appearance")
    page_titled(app, "Appearance")
    choose(app, "Dark")
    app.key("Escape")
    app.absent("push button", "Done")
    app.wait_text("That is the whole script.")
    app.rest_pointer()
    # The pale gradient under a dark veil: the window reads dark, as the dark scheme's text needs.
    brightness = window_brightness(app)
    if brightness > 0.35:
        raise AssertionError(f"the chat over the gradient is still light in the dark scheme: {brightness:.2f}")
    app.screenshot("gradient-dark")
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


ALL = [theme_studio_and_chat_background, refused_theme_files, gradient_background_in_the_dark]
