"""The app lock against a program already running in the session and against a slow or talkative
system: a "Copy code" and a "Session cap" held from before the lock do nothing while locked; every message the
system gives during one check shows under the password field; a window locked again during a slow
check takes the next password at once."""

import os
import stat

import pyatspi

from driver import StepFailed, _focused, _name, _poll, _walk
from journey_reply_actions import SECRET
from journey_splash_lock import LOCKED, PASSWORD_FIELD, PamAnswers, _root_window, expect_only_the_lock, submit_password
from journeys import (MESSAGE_FIELDS, first_of, open_learned_preferences, open_settings, page_titled, pass_onboarding,
                      reveal_in_settings, send)

MARKER = "clipboard before the lock"


def _active(app):
    try:
        return app.root.getChildAtIndex(0).getState().contains(pyatspi.STATE_ACTIVE)
    except Exception:
        return False


def lose_focus(app):
    """Another window takes the keyboard (no window manager runs: the root window stands in), and
    the window has seen it: it is no longer the active one, and it is locked."""
    app._xdotool("windowfocus", "--sync", _root_window(app))
    _poll("the window to notice it lost the focus", lambda: not _active(app), 10)
    app.find("heading", LOCKED)


def come_back(app):
    app._xdotool("windowfocus", "--sync", app.window)
    _poll("the window to be the active one again", lambda: _active(app), 10)
    _poll("the password field to have the focus",
          lambda: _focused(app.find("password text", PASSWORD_FIELD)), 10)


def locked_window(context, name, answers):
    """A home with the test provider connected, past onboarding (which the lock does not cover),
    then the lock switched on; the window opened again with a password the journey's PAM
    accepts, in the chat."""
    home = context.home(name)
    context.seed(home)
    first = context.launch(home, name + "-first")
    pass_onboarding(first)
    first_of(first, "text", MESSAGE_FIELDS)
    first.quit()
    context.store_bool(home, "faceIDLockEnabled", True)
    answers_for_home = answers(home)
    answers_for_home.answer(True)
    app = context.launch(home, name, env=answers_for_home.env)
    submit_password(app, "right password")
    app.absent("heading", LOCKED)
    return app, answers_for_home


def act(acc, name="press"):
    """Does the control's action through the reference held, as a program on the bus would.
    False when the reference no longer answers."""
    try:
        action = acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() == name:
                return action.doAction(i)
    except Exception:
        return False
    return False


def _description(acc):
    try:
        return acc.description or ""
    except Exception:
        return ""


def held_controls_do_nothing_while_locked(context):
    """A program takes hold of a reply's "Copy code" and, in the settings left open, of "Session
    cap" while the window is open. The window locks (it lost the focus): the held button copies
    nothing, the held stepper steps nothing, and a fresh look at the bus finds neither. Unlocked,
    the clipboard still holds what it held before the lock, and the cap is what it was."""
    app, answers = locked_window(context, "lock-held-controls", lambda home: PamAnswers(context, home))
    send(app, "Show me some code")
    app.wait_text("That is the whole script.", timeout=30)
    held = app.find("push button", "Copy code")
    field = first_of(app, "text", MESSAGE_FIELDS)

    def put_marker_on_clipboard():
        app.click_into("text", field)
        app.type(MARKER)
        _poll("the composer to hold the marker", lambda: MARKER in app.text_of(app.find("text", field)), 10)
        app.key("ctrl+a")
        app.key("ctrl+c")
        app.key("BackSpace")

    # Pressed while open, the held button copies: the step below would otherwise prove nothing.
    if not act(held):
        raise StepFailed("the held \"Copy code\" did not answer while the window was open")
    app.click_into("text", field)
    app.key("ctrl+v")
    _poll("the code pasted from the held button", lambda: "print(len(key))" in app.text_of(app.find("text", field)), 10)
    app.key("ctrl+a")
    app.key("BackSpace")
    put_marker_on_clipboard()

    # The session cap, held in the settings left open over the chat; it steps while open.
    open_settings(app)
    app.click("push button", "Usage")
    page_titled(app, "Usage")
    cap = app.find("spin button", "Session cap")
    before = _description(cap)
    if not act(cap, "increase"):
        raise StepFailed("the held \"Session cap\" did not answer while the window was open")
    _poll("the held cap to step while open", lambda: _description(cap) not in ("", before), 10)
    cap_before_lock = _description(cap)

    answers.answer(False)
    lose_focus(app)
    expect_only_the_lock(app, ("Copy code", "Session cap"), "locked with a reply's code and the usage page open")
    act(held)
    act(cap, "increase")
    app.screenshot("held-controls-pressed-while-locked")

    come_back(app)
    answers.answer(True)
    submit_password(app, "right password")
    app.absent("heading", LOCKED)
    cap = app.find("spin button", "Session cap")
    if _description(cap) != cap_before_lock:
        raise StepFailed(f"the held \"Session cap\" stepped while locked: {cap_before_lock!r} became "
                         f"{_description(cap)!r}")
    app.click("push button", "Done")
    app.absent("push button", "Done")
    field = first_of(app, "text", MESSAGE_FIELDS)
    app.click_into("text", field)
    app.key("ctrl+v")
    _poll("something pasted", lambda: app.text_of(app.find("text", field)).strip(), 10)
    pasted = app.text_of(app.find("text", field))
    if MARKER not in pasted or "print(len(key))" in pasted or SECRET in pasted:
        raise StepFailed("the held \"Copy code\" acted while the window was locked: pasted " + repr(pasted))
    app.key("ctrl+a")
    app.key("BackSpace")
    app.quit()


def confirmation_after_a_lock(context):
    """With the settings left open at Learned Preferences, the window locks and is unlocked: the
    page's "Reset all learned preferences" still opens its confirmation over the window, and
    "Cancel" closes it."""
    app, answers = locked_window(context, "lock-confirmation", lambda home: PamAnswers(context, home))
    open_settings(app)
    open_learned_preferences(app)
    app.scroll_over(700, 400, clicks=15)
    reveal_in_settings(app, "push button", "Reset all learned preferences", "Learned Preferences")

    answers.answer(False)
    lose_focus(app)
    come_back(app)
    answers.answer(True)
    submit_password(app, "right password")
    app.absent("heading", LOCKED)

    app.click("push button", "Reset all learned preferences")
    app.find("push button", "Reset all")
    app.rest_pointer()
    app.screenshot("confirmation-after-lock")
    app.click("push button", "Cancel")
    app.absent("push button", "Reset all")
    app.quit()


class SlowTalkingPam(PamAnswers):
    """The journey's PAM service, which can also speak before it answers (pam_echo) and hold its
    answer until the journey lets it go (pam_exec of a script that waits for a file)."""

    def __init__(self, context, home):
        super().__init__(context, home)
        self.release_file = os.path.join(self.folder, "release")
        self.script = os.path.join(self.folder, "wait-for-release.sh")
        with open(self.script, "w") as script:
            script.write(f"#!/bin/sh\nwhile [ ! -e '{self.release_file}' ]; do sleep 0.05; done\n")
        os.chmod(self.script, stat.S_IRWXU)

    def lines(self, *lines):
        with open(os.path.join(self.folder, "quorspan"), "w") as service:
            service.write("".join(line + "\n" for line in lines))

    def hold(self):
        if os.path.exists(self.release_file):
            os.remove(self.release_file)

    def release(self):
        open(self.release_file, "w").close()


ACCOUNT_LOCKED = "The account is locked due to 3 failed logins."
TIME_LEFT = "(The account will be unlocked in 10 minutes)"


def message_lines(app):
    """The texts under the password field that hold what the system said, top to bottom."""
    found = []
    for acc in _walk(app.root):
        if _name(acc) in (ACCOUNT_LOCKED, TIME_LEFT):
            x, y, _w, _h = acc.queryComponent().getExtents(0)
            found.append((y, _name(acc)))
    return [name for _y, name in sorted(found)]


def lock_screen_hears_the_system(context):
    """With the window locked: a refusal that comes with two messages (the account locked after
    failed logins, then the time left) shows both under the field, in order. Then a check that
    takes long: the window locks again meanwhile, and on coming back the field takes a password
    at once; Return shows the screen checking, and once the slow check ends the new password
    opens the window."""
    app, pam = locked_window(context, "lock-system-words", lambda home: SlowTalkingPam(context, home))
    pam.lines(f"auth optional pam_echo.so {ACCOUNT_LOCKED}", f"auth optional pam_echo.so {TIME_LEFT}",
              "auth required pam_deny.so")
    lose_focus(app)
    come_back(app)
    submit_password(app, "wrong password")
    app.wait_text("Authentication failed.")
    _poll("both messages under the field, in order",
          lambda: message_lines(app) == [ACCOUNT_LOCKED, TIME_LEFT], 10)
    app.screenshot("two-system-messages")

    # A slow check, given up by locking again.
    pam.hold()
    pam.lines(f"auth required pam_exec.so quiet {pam.script}", "auth required pam_permit.so")
    submit_password(app, "slow password")
    app.wait_text("Checking…")
    lose_focus(app)
    come_back(app)
    app.click_into("password text", PASSWORD_FIELD)
    app.type("new password")
    _poll("the field to take the new password",
          lambda: len(app.text_of(app.find("password text", PASSWORD_FIELD))) == len("new password"), 10)
    app.key("Return")
    app.wait_text("Checking…")
    app.screenshot("checking-after-relock")
    pam.release()
    app.absent("heading", LOCKED, timeout=20)
    app.quit()


ALL = [held_controls_do_nothing_while_locked, lock_screen_hears_the_system, confirmation_after_a_lock]
