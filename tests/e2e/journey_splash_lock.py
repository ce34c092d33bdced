"""The launch splash, then the app lock over a chat a person left with a draft in the composer; a
page asked for with `--open` behind the lock; a settings sheet left open across a lock, a
minimise and a restore."""

import os
import re
import subprocess

import pyatspi

from driver import StepFailed, _name, _poll, _text, _walk
from journeys import MESSAGE_FIELDS, SPLASH, first_of, open_theme_studio, pass_onboarding, wait_past_splash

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

    answers = PamAnswers(context, home)
    open_page_waits_behind_the_lock(context, home, answers)
    sheet_stays_behind_the_lock(context, home, answers)


LOCKED = "Quorspan is locked"
PASSWORD_FIELD = "Unlock Quorspan"
PROVIDERS_TITLE = "Providers & API Keys"
# What the settings window shows on its first page, and its own "Done".
SETTINGS_CONTROLS = ("Done", "General", "Privacy", "Providers")


class PamAnswers:
    """The app lock's answers: the app's PAM reads the "quorspan" service from a folder of the
    journey's own (tests/support/E2ePamConfdir.cpp), which says yes (pam_permit) or no
    (pam_deny). No real account is asked."""

    def __init__(self, context, home):
        self.folder = os.path.join(home, "pam.d")
        os.makedirs(self.folder, exist_ok=True)
        self.env = {"LD_PRELOAD": os.path.join(os.path.dirname(context.server), "libe2e_pam_confdir.so"),
                    "QUORSPAN_E2E_PAM_DIR": self.folder}
        self.answer(False)

    def answer(self, accept):
        with open(os.path.join(self.folder, "quorspan"), "w") as service:
            service.write(f"auth required {'pam_permit.so' if accept else 'pam_deny.so'}\n")


def submit_password(app, password):
    app.click_into("password text", PASSWORD_FIELD)
    app.type(password)
    app.key("Return")


def on_the_bus(app, names):
    """The accessible names among `names` anywhere in the app's tree, shown or hidden: whatever a
    screen reader could reach."""
    return sorted({_name(acc) for acc in _walk(app.root) if _name(acc) in names})


def expect_only_the_lock(app, names, when):
    app.find("heading", LOCKED)
    found = on_the_bus(app, names)
    if found:
        raise StepFailed(f"{when}, the lock screen has {found} on the accessibility bus behind it")


def open_page_waits_behind_the_lock(context, home, answers):
    """`--open providers` with the lock on: the lock screen is on top and nothing of the page is on
    the bus, through a refused password too, until a password is accepted; then the page shows."""
    answers.answer(False)
    # Providers, of all pages, because it holds the keys: a page a launcher asks for must wait
    # behind the lock like the chat does, not open over it.
    app = context.launch(home, "locked-open", args=["--open", "providers"], env=answers.env)
    expect_only_the_lock(app, (PROVIDERS_TITLE,), "opened with --open providers")
    app.screenshot("open-page-behind-lock")
    submit_password(app, "wrong password")
    app.wait_text("Authentication failed.")
    expect_only_the_lock(app, (PROVIDERS_TITLE,), "after a refused password")
    answers.answer(True)
    submit_password(app, "right password")
    app.find("heading", PROVIDERS_TITLE)
    app.absent("heading", LOCKED)
    app.screenshot("open-page-unlocked")
    app.quit()


def _root_window(app):
    out = subprocess.run(["xwininfo", "-root"], env=app.environment(), capture_output=True, text=True).stdout
    found = re.search(r"Window id: (0x[0-9a-f]+)", out)
    if not found:
        raise StepFailed("xwininfo named no root window")
    return found.group(1)


def sheet_stays_behind_the_lock(context, home, answers):
    """Settings left open; the window loses the focus and locks; the lock screen's own minimise
    control, then the window back: no control of the sheet is on the bus or takes a click until
    the password is accepted, and then the sheet is back as it was."""
    answers.answer(True)
    app = context.launch(home, "locked-sheet", env=answers.env)
    submit_password(app, "right password")
    app.absent("heading", LOCKED)
    app.click("push button", "Settings")
    done = app.find("push button", "Done")
    x, y, w, h = done.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    app.screenshot("settings-open")
    answers.answer(False)

    # Another window takes the keyboard (no window manager runs: the root window stands in).
    app._xdotool("windowfocus", "--sync", _root_window(app))
    expect_only_the_lock(app, SETTINGS_CONTROLS, "once the window lost the focus")
    # The lock screen's own minimise control; as no window manager runs, the journey then hides
    # and shows the window as one would.
    app.click("push button", "Minimize window")
    app._xdotool("windowunmap", "--sync", app.window)
    app._xdotool("windowmap", "--sync", app.window)
    app._xdotool("windowfocus", "--sync", app.window)
    expect_only_the_lock(app, SETTINGS_CONTROLS, "after a minimise and a restore")
    # The pointer still rests on the minimise control, whose tool tip once brought the sheet back.
    _poll("the password field to have the focus",
          lambda: app.find("password text", PASSWORD_FIELD).getState().contains(pyatspi.STATE_FOCUSED), 10)
    expect_only_the_lock(app, SETTINGS_CONTROLS, "with the pointer over the window controls")
    app.screenshot("locked-after-restore")
    # A click where "Done" was reaches the lock screen, not the sheet.
    app._pointer_to(x + w // 2, y + h // 2)
    app._xdotool("click", "1")
    expect_only_the_lock(app, SETTINGS_CONTROLS, "after a click where the sheet's Done was")

    # Accepted, the sheet is back as it was, and takes clicks.
    answers.answer(True)
    submit_password(app, "right password")
    app.absent("heading", LOCKED)
    app.find("push button", "Done")
    app.screenshot("settings-back")
    app.click("push button", "Done")
    app.absent("push button", "Done")
    app.quit()


# The Midnight theme's accent in light and in dark; the default theme's is a warm yellow.
MIDNIGHT_ACCENTS = ("#5B8DEF", "#7AA7FF")
# The yellow of the app's icon, the splash's centre piece once it has come in.
ICON_YELLOW = "#FFD550"


def share_of_colour(shot, colour, crop, fuzz="6%"):
    """The share of the pixels inside `crop` (WxH+X+Y) within `fuzz` of `colour`."""
    done = subprocess.run(["convert", shot, "-crop", crop, "+repage", "-fuzz", fuzz, "-fill", "black", "+opaque", colour,
                           "-fill", "white", "+opaque", "black", "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                          capture_output=True, text=True, check=True)
    return float(done.stdout)


def window_box(app):
    """The window's place on the screen as `convert` and `compare` crop it (WxH+X+Y)."""
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", app.window], env=app.environment(),
                              capture_output=True, text=True, check=True).stdout
    box = dict(line.split("=", 1) for line in geometry.split())
    return f"{box['WIDTH']}x{box['HEIGHT']}+{box['X']}+{box['Y']}", int(box["WIDTH"]) * int(box["HEIGHT"])


def still_splash_frame(context, home, name):
    """Starts the app and takes one screenshot of its splash once the splash has drawn its icon:
    the splash's first frame is only its backdrop (the icon and words are built just after it, so
    that the window shows at once), and on a busy machine a screenshot can fall on that frame.
    Shots are taken until one shows the icon while the splash is still on the bus. The still
    splash lasts 0.85 s, and a screenshot takes a good part of that on a busy machine: the app is
    started again, at most three times, until a shot falls within the splash. Returns the shot
    and the app."""
    for attempt in range(3):
        frames = []

        def one_frame(started):
            x, y, w, h = started.find("animation", SPLASH, timeout=5).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            crop = f"{w}x{h}+{x}+{y}"
            while True:
                shot = started.screenshot("splash")
                if not started.all_showing("animation", SPLASH):
                    return
                if share_of_colour(shot, ICON_YELLOW, crop, fuzz="12%") >= 0.01:
                    frames.append(shot)
                    return

        app = context.launch(home, f"{name}-{attempt + 1}", past_splash=False, on_bus_first=one_frame)
        if frames:
            wait_past_splash(app, shown_first=False)
            return frames[0], app
        app.quit()
    raise StepFailed("in three starts, no screenshot of the splash's icon fell within the splash")


def splash_under_reduce_motion(context):
    """A person picks the Midnight theme in the Theme Studio; with Reduce Motion on, the splash
    holds its final frame still (two starts caught at different moments show the same frame),
    drawn in Midnight's accent rather than the default theme's."""
    home = context.home("splash-reduced")
    context.seed(home)
    app = context.launch(home, "splash-theme")
    pass_onboarding(app)
    open_theme_studio(app)
    app.click("push button", "Midnight")
    app.click("push button", "Apply")
    app.find("push button", "Theme Studio, Midnight")
    app.quit()

    context.store_bool(home, "accessibility.reduceMotion", True)
    first, app = still_splash_frame(context, home, "splash-reduced-a")
    app.quit()
    later, again = still_splash_frame(context, home, "splash-reduced-b")
    crop, area = window_box(again)
    # Two starts, each caught at whatever moment of its splash: still, they show the same frame,
    # but for a few pixels of the wordmark's smoothing (a moving splash changes thousands).
    done = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", "-extract", crop, first, later, "null:"],
                          capture_output=True, text=True)
    differing = float(done.stderr.split()[0])
    if differing > area / 10000:
        raise StepFailed(f"the splash moved under Reduce Motion ({differing:.0f} pixels differ)")
    accent = max(share_of_colour(first, colour, crop) for colour in MIDNIGHT_ACCENTS)
    if accent < 0.0005:
        raise StepFailed(f"the splash is not drawn in the theme's accent ({accent:.5f} of the window)")
    again.find("push button", "Settings")
    again.quit()


ALL = [splash_then_lock, splash_under_reduce_motion]
