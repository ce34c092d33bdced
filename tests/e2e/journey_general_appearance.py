"""Settings › General and Personalization, reached from the chat header: the appearance mode turns
the window dark, the Appearance page shows it and keeps it when its reset is cancelled, and the
instructions typed for the selected model are there again after going back."""

import glob
import json
import os
import subprocess

import pyatspi

from driver import StepFailed, _poll
from journeys import open_settings, page_titled, pass_onboarding

INSTRUCTIONS = "Answer in plain words."


def window_brightness(app):
    """The window's mean brightness, 0 (black) to 1 (white)."""
    shot = app.screenshot("brightness")
    mean = subprocess.run(["convert", shot, "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                          capture_output=True, text=True, check=True).stdout
    return float(mean)


def is_checked(acc):
    return acc.getState().contains(pyatspi.STATE_CHECKED)


def choice(app, name):
    """One choice of a mode picker: a checkable control, which Qt reports as a check box."""
    return _poll(f"the choice {name!r}", lambda: (app.all_showing("radio button", name)
                                                  + app.all_showing("check box", name) or [None])[0], 15)


def choose(app, name):
    app.click(choice(app, name).getRoleName(), name)


def general_appearance_and_instructions(context):
    home = context.home("general")
    context.seed(home)
    app = context.launch(home, "general")
    pass_onboarding(app)
    open_settings(app)
    app.find("label", "Theme, Quorspan")
    app.rest_pointer()
    light = window_brightness(app)

    # "Dark" turns the whole window dark at once.
    choose(app, "Dark")
    _poll("the window turned dark", lambda: window_brightness(app) < light - 0.25 or None, 15)
    app.rest_pointer()
    app.screenshot("general-dark")

    # The Appearance page opens at its top with Dark chosen.
    app.click("push button", "Customize appearance")
    page_titled(app, "Appearance")
    _poll("Dark chosen on the Appearance page", lambda: is_checked(choice(app, "Dark")) or None, 10)
    app.find("push button", "Theme Studio, Quorspan")
    app.find("push button", "Chat Background, None")
    app.screenshot("appearance")

    # Its reset only asks; "Cancel" keeps everything.
    app.click("push button", "Reset Appearance")
    app.find("push button", "Cancel")
    app.wait_text("removes a custom chat background image")
    app.screenshot("reset-confirmation")
    app.click("push button", "Cancel")
    app.absent("push button", "Cancel")
    if not is_checked(choice(app, "Dark")):
        raise StepFailed("cancelling the reset changed the appearance mode")

    # Instructions typed for the selected model are stored on going back.
    app.click("push button", "Personalization")
    page_titled(app, "Personalization")
    app.click("push button", "Instructions")
    page_titled(app, "Instructions")
    app.find("label", "0/2000")
    app.type(INSTRUCTIONS)
    app.find("label", f"{len(INSTRUCTIONS)}/2000")
    app.find("push button", "Clear")
    app.screenshot("instructions")
    app.click("push button", "Back")
    page_titled(app, "Personalization")
    # The page under shows its title while the editor still slides away, and a stack that is
    # moving takes no clicks: the editor's own title leaving marks the end.
    app.absent("heading", "Instructions")
    app.click("push button", "Instructions")
    page_titled(app, "Instructions")
    app.wait_text(INSTRUCTIONS)
    app.quit()


def store_mode(home, mode):
    """Stores the appearance mode before the app starts, as the app stores it."""
    found = glob.glob(os.path.join(home, ".config", "**", "preferences.json"), recursive=True)
    if len(found) != 1:
        raise StepFailed(f"no single preferences file to store the mode in: {found}")
    with open(found[0], encoding="utf-8") as f:
        stored = json.load(f)
    stored["values"]["themeMode"] = {"string": mode}
    with open(found[0], "w", encoding="utf-8") as f:
        json.dump(stored, f)


def settings_in_mode(context, name, mode):
    """A fresh home with the local provider connected and the appearance mode stored, past
    onboarding, with Settings open."""
    home = context.home(name)
    context.seed(home)
    store_mode(home, mode)
    app = context.launch(home, name)
    pass_onboarding(app)
    open_settings(app)
    return app


def instructions_at_the_cap(context):
    """Typed fast past 2,000 characters, and typed on at the cap: the editor holds exactly what the
    counter shows and Save keeps, in both appearances."""
    for mode in ("light", "dark"):
        app = settings_in_mode(context, "instructions-cap-" + mode, mode)
        app.click("push button", "Personalization")
        page_titled(app, "Personalization")
        app.click("push button", "Instructions")
        page_titled(app, "Instructions")
        app.find("label", "0/2000")
        app._xdotool("type", "--delay", "1", "w" * 2050)
        app.find("label", "2000/2000")
        editor = app.find("text", "Instructions")
        _poll("the editor holding 2000 characters",
              lambda: len(app.text_of(editor)) == 2000 or None, 15)
        app.type("xyz")
        app.find("label", "2000/2000")
        if len(app.text_of(editor)) != 2000:
            raise StepFailed("typing at the cap grew the editor past 2000 characters")
        app.rest_pointer()
        app.screenshot("instructions-at-cap-" + mode)
        app.quit()


ALL = [general_appearance_and_instructions, instructions_at_the_cap]
