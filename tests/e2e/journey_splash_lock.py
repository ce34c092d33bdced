"""The launch splash, then the app lock over a chat a person left with a draft in the composer."""

import pyatspi

from driver import StepFailed, _name, _poll, _text, _walk
from journeys import MESSAGE_FIELDS, SPLASH, first_of, pass_onboarding, wait_past_splash

DRAFT = "Draft about the quarterly plan"


def splash_then_lock(context):
    """A start shows the splash, then first run; with a provider connected a draft is typed and the window closed. With the
    lock switched on, the next start covers the chat with "Quorspan is locked", the password field
    has the focus, and nothing on the accessibility bus carries the draft. No password is
    submitted: the system would count it against the real account."""
    home = context.home("splash-lock")
    context.seed(home)
    seen = []
    app = context.launch(home, "splash", past_splash=False,
                         on_bus_first=lambda started: seen.append(started.find("animation", SPLASH, timeout=5)))
    if seen:
        app.screenshot("splash")
    wait_past_splash(app, shown_first=False)
    app.find("push button", "Continue")
    pass_onboarding(app)
    field = first_of(app, "text", MESSAGE_FIELDS)
    app.click("text", field)
    app.type(DRAFT)
    _poll("the composer to hold the draft", lambda: DRAFT in app.text_of(app.find("text", field)), 10)
    app.quit()

    context.store_bool(home, "faceIDLockEnabled", True)
    again = context.launch(home, "locked")
    again.find("heading", "Quorspan is locked")
    again.wait_text("Use Device Password to open your chats and keys on this device.")
    again.find("push button", "Unlock with Device Password")
    password = again.find("password text", "Unlock Quorspan")
    _poll("the password field to have the focus",
          lambda: password.getState().contains(pyatspi.STATE_FOCUSED), 10)
    again.screenshot("locked")
    for acc in _walk(again.root):
        if DRAFT in _name(acc) or DRAFT in _text(acc):
            raise StepFailed(f"the draft is on the accessibility bus behind the lock ({acc.getRoleName()})")
    again.quit()


ALL = [splash_then_lock]
