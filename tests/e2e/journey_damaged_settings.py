"""A settings file damaged while the app was closed: cut short, it is reset and the window says so
once, naming where the old file was kept, and the lock is on; one value that does not decode is
left out alone and the chat, the custom endpoint and the rest open as they were; the lock's own
value lost starts the window locked. And a custom endpoint's key whose base URL is gone reads
as needing one, never as connected to some default host."""

import glob
import json
import os

from driver import StepFailed, _poll
from journey_splash_lock import LOCKED, PamAnswers, submit_password
from journeys import (CUSTOM_ROW, GREETING, MESSAGE_FIELDS, first_of, pass_first_run_pages, pass_onboarding,
                      reveal_in_settings, send, skip_intro)

NOTICE = "Your settings could not be read, so Quorspan started with its defaults."


def settings_file(home):
    return os.path.join(home, ".config", "org.quorspan.Quorspan", "preferences.json")


def kept_copies(home):
    return sorted(glob.glob(settings_file(home) + ".damaged-*"))


def rewrite_values(home, change):
    """Edits the stored values as a damaged disk or a careless hand would, while the app is closed."""
    path = settings_file(home)
    with open(path) as handle:
        document = json.load(handle)
    change(document["values"])
    with open(path, "w") as handle:
        json.dump(document, handle)


def seeded_past_onboarding(context, name):
    """A home with the local provider connected, past first run, closed again."""
    home = context.home(name)
    context.seed(home)
    app = context.launch(home, name)
    pass_onboarding(app)
    first_of(app, "text", MESSAGE_FIELDS)
    app.quit()
    return home


def reset_settings_are_said_once(context):
    """A settings file cut short: first run again, with the notice above it naming the kept file;
    "OK" puts it away. The lock may have been on, so it is: after first run comes the lock screen.
    The next start says nothing more."""
    home = context.home("settings-cut-short")
    os.makedirs(os.path.dirname(settings_file(home)), exist_ok=True)
    with open(settings_file(home), "w") as handle:
        handle.write('{"format":1,"values":{"hasCompletedOnboarding":{"bool":tr')
    answers = PamAnswers(context, home)
    answers.answer(True)
    app = context.launch(home, "settings-cut-short", env=answers.env)
    notice = app.find("alert", contains=NOTICE)
    kept = kept_copies(home)
    if len(kept) != 1:
        raise StepFailed(f"the cut-short file was not kept aside once: {kept}")
    named = "~/" + os.path.relpath(kept[0], home)
    if named not in notice.name:
        raise StepFailed(f"the notice does not name the kept file {named}: {notice.name!r}")
    app.find("push button", "Continue")
    app.screenshot("reset-notice")
    app.click("push button", "OK")
    app.absent("alert", NOTICE)
    pass_first_run_pages(app)
    app.find("heading", LOCKED)
    app.screenshot("locked-after-reset")
    submit_password(app, "right password")
    skip_intro(app)
    # The chat of a person with no provider connected (the file kept no key; the keyring has none).
    app.find("push button", "Connect a provider")
    app.quit()

    again = context.launch(home, "settings-read-whole", env=answers.env)
    again.find("heading", LOCKED)
    if again.all_showing("alert", contains=NOTICE):
        raise StepFailed("the reset was said again at the next start")
    again.quit()


def one_bad_value_keeps_the_rest(context):
    """One value of each kind that does not decode: the window opens on the chat as before, with
    no notice, and the custom endpoint still answers. Then the lock's own value does not decode:
    the window starts locked."""
    home = seeded_past_onboarding(context, "settings-one-bad-value")

    def damage(values):
        values["tool.calculator.enabled"] = {"int": "notanumber"}
        values["lastExportedTheme"] = {"bytes": "!!!"}
        values["routingStrategy"] = {"date": "2026-12-16"}
    rewrite_values(home, damage)
    app = context.launch(home, "settings-one-bad-value-again")
    first_of(app, "text", MESSAGE_FIELDS)
    app.absent("push button", "Continue")
    if app.all_showing("alert", contains=NOTICE):
        raise StepFailed("one value left out was said as a reset of every setting")
    send(app, "Hello")
    app.wait_text(GREETING, timeout=30)
    app.screenshot("kept-the-rest")
    app.quit()
    if len(kept_copies(home)) != 1:
        raise StepFailed(f"the file with bad values was not kept aside once: {kept_copies(home)}")

    rewrite_values(home, lambda values: values.update({"faceIDLockEnabled": {"bool": "yes"}}))
    locked = context.launch(home, "settings-lock-value-lost", env=PamAnswers(context, home).env)
    locked.find("heading", LOCKED)
    locked.screenshot("locked-lost-switch")
    locked.quit()


def custom_key_without_base_url(context):
    """The custom endpoint's key stays in the keyring while its base URL is gone from the settings:
    the chat asks for a provider instead of offering to send, and the endpoint's row asks for a
    base URL instead of reading connected; the field is empty and the section says "not set"."""
    home = seeded_past_onboarding(context, "custom-key-no-address")
    rewrite_values(home, lambda values: values.pop("customBaseURL"))
    app = context.launch(home, "custom-key-no-address-again")
    app.wait_text("Connect a provider to send a message")
    app.click("push button", "Settings")
    app.click("push button", "Providers")
    app.find("heading", "Providers & API Keys")
    row = CUSTOM_ROW + ", not connected: enter a base URL"
    app.reveal("push button", row)
    reveal_in_settings(app, "push button", row)
    if app.all_showing("push button", CUSTOM_ROW + ", connected"):
        raise StepFailed("the custom endpoint reads connected without a base URL")
    field = reveal_in_settings(app, "text", "Custom base URL")
    _poll("an empty base URL field", lambda: app.text_of(field) == "", 10)
    app.find("label", "Currently not set")
    app.screenshot("custom-needs-base-url")
    app.click("push button", "Done")
    app.absent("heading", "Providers & API Keys")
    app.quit()


ALL = [reset_settings_are_said_once, one_bad_value_keeps_the_rest, custom_key_without_base_url]
