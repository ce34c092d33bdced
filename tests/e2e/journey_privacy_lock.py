"""Settings › Privacy's lock switch with its password field open, in the light and the dark: the
switch shows on while the field waits, Escape in the field closes only the field, and a second
click on the switch gives the wish up too. No password is submitted: the system would count it
against the real account."""

import pyatspi

from driver import _poll
from journey_general_appearance import choose
from journey_settings import open_settings, page_titled
from journeys import pass_onboarding

LOCK = "Device Password Lock"
FIELD = "Unlock Quorspan"


def expect_switch(app, on):
    _poll(f"the lock switch {'on' if on else 'off'}",
          lambda: app.find("check box", LOCK).getState().contains(pyatspi.STATE_CHECKED) == on or None, 10)


def open_field(app):
    """Switching the lock on opens the password field, focused, with the switch on."""
    app.click("check box", LOCK)
    field = app.find("password text", FIELD)
    expect_switch(app, True)
    _poll("the password field to have the focus", lambda: field.getState().contains(pyatspi.STATE_FOCUSED) or None, 10)


def privacy_lock_switch(context):
    home = context.home("privacy-lock")
    context.seed(home)
    app = context.launch(home, "privacy-lock")
    pass_onboarding(app)
    open_settings(app)
    for mode in ("light", "dark"):
        if mode == "dark":
            app.click("push button", "General")
            page_titled(app, "General")
            choose(app, "Dark")
        app.click("push button", "Privacy")
        page_titled(app, "Privacy")
        expect_switch(app, False)

        open_field(app)
        app.type("not submitted")
        app.rest_pointer()
        app.screenshot(f"privacy-lock-field-{mode}")
        # Escape closes the field, and only the field.
        app.key("Escape")
        app.absent("password text", FIELD)
        expect_switch(app, False)
        app.find("push button", "Done")
        page_titled(app, "Privacy")

        # A second click on the switch gives the wish up as well.
        open_field(app)
        app.click("check box", LOCK)
        app.absent("password text", FIELD)
        expect_switch(app, False)
        app.find("push button", "Done")
    app.quit()


ALL = [privacy_lock_switch]
