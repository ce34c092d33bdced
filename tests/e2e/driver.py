"""Drives the real Quorspan window the way a person would: controls are found by their
accessible role and name over AT-SPI, clicked and typed into with real X input, and read back
from the screen. Every wait polls for what a person would see and names it when it gives up."""

import os
import re
import shutil
import signal
import subprocess
import time

import pyatspi

DEFAULT_WAIT = 15.0
# How long a control must keep its place before a careful click trusts where it is.
STILL_FOR = 0.4
# A menu's items can still move after they show on the bus: the menu takes its final place at
# the window's next frame, once its list knows its height (one that opens upwards, from the
# composer's chip, moves every item then), and on a loaded machine that frame can be the better
# part of a second away.
MENU_STILL_FOR = 1.0
# How long a clicked field may take to show that it has the focus before it is clicked again.
FOCUS_WAIT = 2.0


class StepFailed(AssertionError):
    pass


# What the QML engine writes when a view is wrong: a binding loop, or a warning or error it
# places in a QML file ("qrc:/qt/qml/Quorspan/Chat/ChatView.qml:57:5: ..."), which a person never
# sees but which means a view does not do what it says.
QML_PROBLEM = re.compile(r"Binding loop detected|\.qml:\d+(:\d+)?: |QQmlApplicationEngine failed|QML \w+ error")


def qml_problems(text):
    """The lines of an app log that report a QML problem."""
    return [line for line in text.splitlines() if QML_PROBLEM.search(line)]


def _poll(what, probe, timeout):
    deadline = time.monotonic() + timeout
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > deadline:
            raise StepFailed(f"gave up after {timeout:.0f} s waiting for {what}")
        time.sleep(0.05)


def _focused(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


def _showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def _walk(acc, depth=0):
    if acc is None or depth > 60:
        return
    yield acc
    try:
        count = acc.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        yield from _walk(child, depth + 1)


def _name(acc):
    try:
        return acc.name or ""
    except Exception:
        return ""


def _text(acc):
    try:
        text = acc.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return ""


class App:
    """One run of the quorspan binary in its own home folder on the journey's display."""

    def __init__(self, binary, home, shots, display, name="app", args=(), env=None):
        self.binary = binary
        self.args = list(args)
        self.extra_env = dict(env or {})
        self.home = home
        self.shots = shots
        self.display = display
        self.name = name
        self.proc = None
        self.window = None
        self.root = None
        self.step = 0
        self.log_path = os.path.join(shots, f"{name}.log")
        # Where this run's part of the log starts (an earlier app of the same name wrote before).
        self.log_start = os.path.getsize(self.log_path) if os.path.exists(self.log_path) else 0

    # -- life cycle -------------------------------------------------------------------------
    def environment(self):
        env = dict(os.environ)
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local/state"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_SCALE_FACTOR": "1",
            "LC_ALL": "C.UTF-8",
        })
        env.update(self.extra_env)
        return env

    def start(self, on_bus_first=None):
        """Starts the app; `on_bus_first(app)`, when given, runs as soon as the app is on the
        accessibility bus, before waiting for its X window (for what shows only briefly)."""
        os.makedirs(self.shots, exist_ok=True)
        # A headless X server under heavy load now and then refuses a new client, and Qt ends the
        # app at once when it cannot reach the display. That is the test bed, not the app: start
        # once more then, and only then.
        for attempt in (1, 2):
            began = os.path.getsize(self.log_path) if os.path.exists(self.log_path) else 0
            try:
                return self._start_once(on_bus_first)
            except StepFailed:
                if attempt == 2 or self.proc.poll() is None:
                    raise
                with open(self.log_path, errors="replace") as log:
                    log.seek(began)
                    if "could not connect to display" not in log.read():
                        raise
                print("quorspan could not reach the X display while starting; starting it again", flush=True)

    def _start_once(self, on_bus_first):
        log = open(self.log_path, "a")
        # Started from the home folder, as a desktop launcher starts it: the file pickers open there.
        self.proc = subprocess.Popen([self.binary, *self.args], env=self.environment(), stdout=log, stderr=subprocess.STDOUT,
                                     cwd=self.home, start_new_session=True)
        pid = self.proc.pid

        def on_bus():
            if self.proc.poll() is not None:
                raise StepFailed(f"quorspan exited with {self.proc.returncode} while starting (log: {self.log_path})")
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                try:
                    if app is not None and app.get_process_id() == pid and app.childCount > 0:
                        return app
                except Exception:
                    continue
            return None

        self.root = _poll("the app on the accessibility bus", on_bus, 30)
        if on_bus_first is not None:
            on_bus_first(self)

        def x_window():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=self.environment(),
                                 capture_output=True, text=True).stdout.split()
            return out[-1] if out else None

        self.window = _poll("the app's X window", x_window, 30)
        self._xdotool("windowfocus", "--sync", self.window)
        return self

    def quit(self):
        """Closes the window as a person would (its close control), else asks the process to end."""
        if self.proc is None or self.proc.poll() is not None:
            return
        try:
            self.click("push button", "Close window", timeout=2)
        except StepFailed:
            self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise StepFailed("quorspan did not quit within 10 s")

    def log_problems(self):
        """The QML problems this app has logged so far."""
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path, errors="replace") as log:
            log.seek(self.log_start)
            return qml_problems(log.read())

    def kill(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    # -- finding ----------------------------------------------------------------------------
    def all_showing(self, role, name=None, contains=None):
        found = []
        for acc in _walk(self.root):
            try:
                if acc.getRoleName() != role or not _showing(acc):
                    continue
                label = acc.name or ""
            except Exception:
                continue
            if name is not None and label != name:
                continue
            if contains is not None and contains not in label and contains not in _text(acc):
                continue
            found.append(acc)
        return found

    def find(self, role, name=None, contains=None, timeout=DEFAULT_WAIT):
        """Exactly one showing control of this role and name."""
        what = f"one showing {role} named {name!r}" if name is not None else f"one showing {role} with {contains!r}"

        def one():
            matches = self.all_showing(role, name, contains)
            return matches[0] if len(matches) == 1 else None

        return _poll(what, one, timeout)

    def absent(self, role, name, timeout=DEFAULT_WAIT):
        _poll(f"no showing {role} named {name!r}", lambda: not self.all_showing(role, name), timeout)

    def wait_text(self, snippet, timeout=DEFAULT_WAIT):
        """Some showing element whose name or text holds the snippet; returns that text."""
        return self.wait_text_element(snippet, timeout)[1]

    def wait_text_element(self, snippet, timeout=DEFAULT_WAIT):
        """Some showing element whose name or text holds the snippet: the element and that text.
        Reading the element again later is one call, quick enough to watch a reply grow."""

        def probe():
            # The state is read only for candidates: a walk asks the app once per question.
            for acc in _walk(self.root):
                for candidate in (_name(acc), _text(acc)):
                    if snippet in candidate and _showing(acc):
                        return acc, candidate
            return None

        return _poll(f"text {snippet!r} on screen", probe, timeout)

    def current_text(self, acc):
        """An element's name, else its text, as it reads now."""
        return _name(acc) or _text(acc)

    # -- acting -----------------------------------------------------------------------------
    def _xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.environment(), check=True, capture_output=True)

    def _pointer_to(self, x, y):
        # `mousemove --sync` waits for the pointer to move, which it never does when it is there
        # already: a second click on the same spot would stall for many seconds.
        where = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.environment(),
                               capture_output=True, text=True).stdout
        if f"X={x}\n" in where and f"Y={y}\n" in where:
            return
        self._xdotool("mousemove", "--sync", str(x), str(y))

    def click(self, role, name=None, contains=None, timeout=DEFAULT_WAIT, button="1", still=False):
        """Clicks the control's centre; button "3" opens its context menu. With `still`, first
        waits until the control has kept its place for a moment (see `still`)."""
        def placed():
            # A control rebuilt between finding and measuring it is gone from the bus: find again.
            acc = self.find(role, name, contains, timeout)
            try:
                return acc, acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            except NotImplementedError:
                return None

        # A menu's items move as it opens (see MENU_STILL_FOR), and beside a control that may
        # itself be moving (the composer grows as it takes the focus): a click at where an item
        # first showed lands beside it, the menu closes and nothing is chosen.
        if role == "menu item":
            acc, (x, y, w, h) = self.still(role, name, contains, timeout, hold=MENU_STILL_FOR)
        elif still:
            acc, (x, y, w, h) = self.still(role, name, contains, timeout)
        else:
            acc, (x, y, w, h) = _poll(f"a {role} that stays put to be clicked", placed, timeout)
        if name is not None and not self._inside_window(y, h):
            # A row half below the fold reads as showing, but a click at its centre lands
            # outside the window: scroll it fully into view first, as a person would.
            acc = self.reveal(role, name, timeout)
            x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self._pointer_to(x + w // 2, y + h // 2)
        self._xdotool("click", button)
        return acc

    def still(self, role, name=None, contains=None, timeout=DEFAULT_WAIT, hold=STILL_FOR):
        """The control and its extents once they have held for `hold` seconds. A control
        moves without being rebuilt when something beside it grows or shrinks (the composer
        collapsing as it loses focus moves the transcript, and a menu opened from a reply moves
        with it): a click at where it was a moment ago lands beside it. The window moves things
        once a frame, and a loaded machine draws few frames, so one unchanged reading proves
        nothing: the extents must hold over several readings spanning a while."""
        seen = {"acc": None, "box": None, "since": 0.0, "readings": 0}

        def probe():
            acc = seen["acc"]
            try:
                box = tuple(acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)) if acc is not None else None
            except Exception:
                box = None
            if box is None:
                # Not found yet, or rebuilt since: find it again and start over.
                seen.update(acc=self.find(role, name, contains, timeout), box=None)
                return None
            now = time.monotonic()
            if box != seen["box"]:
                seen.update(box=box, since=now, readings=1)
                return None
            seen["readings"] += 1
            if seen["readings"] >= 3 and now - seen["since"] >= hold:
                return acc, box
            return None

        what = f"{role} named {name!r}" if name is not None else f"{role} with {contains!r}"
        return _poll(f"the {what} to hold still", probe, timeout)

    def click_into(self, role, name=None, timeout=DEFAULT_WAIT):
        """Clicks into a text field until it holds the keyboard focus; returns the field. A page
        that slides in takes no presses until it is in place, though the bus already gives its
        final extents: a click then is lost, and typing after it goes nowhere. So the field is
        clicked again only once it has gone without focus for a while after a click."""
        deadline = time.monotonic() + timeout
        while True:
            field = self.click(role, name, timeout=timeout)
            try:
                return _poll(f"the {role} to take the keyboard focus",
                             lambda: field if _focused(field) else None, FOCUS_WAIT)
            except StepFailed:
                if time.monotonic() > deadline:
                    raise

    def _inside_window(self, y, h):
        _fx, fy, _fw, fh = self.root.getChildAtIndex(0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return y >= fy and y + h <= fy + fh

    def reveal(self, role, name, timeout=DEFAULT_WAIT):
        """Scrolls with the mouse wheel over the window until the whole control is on screen,
        as a person scrolls to a control below or above the fold; returns it."""
        frame = self.root.getChildAtIndex(0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

        def probe():
            for acc in _walk(self.root):
                try:
                    if acc.getRoleName() != role or (acc.name or "") != name:
                        continue
                    _x, y, _w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    if _showing(acc) and self._inside_window(y, h):
                        return acc
                except Exception:
                    continue
                self._pointer_to(frame[0] + frame[2] // 2, frame[1] + frame[3] // 2)
                self._xdotool("click", "5" if y > frame[1] + frame[3] // 2 else "4")
                return None
            return None

        return _poll(f"{role} named {name!r} scrolled into view", probe, timeout)

    def scroll_over(self, x, y, clicks=1):
        """Turns the mouse wheel over a point of the window: towards the end for positive
        clicks, towards the start for negative ones."""
        fx, fy, _fw, _fh = self.root.getChildAtIndex(0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self._pointer_to(fx + x, fy + y)
        for _ in range(abs(clicks)):
            self._xdotool("click", "5" if clicks > 0 else "4")

    def rest_pointer(self):
        """Moves the pointer to the window's empty top strip, so no control shows its hover
        state or tooltip in the screenshots that follow."""
        x, y, w, _h = self.root.getChildAtIndex(0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self._pointer_to(x + w // 2, y + 8)

    def type(self, text):
        self._xdotool("type", "--delay", "20", text)

    def key(self, *keys):
        self._xdotool("key", *keys)

    def text_of(self, acc):
        return _text(acc)

    def screenshot(self, label):
        self.step += 1
        path = os.path.join(self.shots, f"{self.name}-{self.step:02d}-{label}.png")
        subprocess.run(["import", "-window", "root", path], env=self.environment(), check=False, capture_output=True)
        return path

    def keep(self, label, destination):
        """A screenshot for the README, taken by the journey itself."""
        shot = self.screenshot(label)
        if destination:
            os.makedirs(destination, exist_ok=True)
            # The window alone, without the empty screen around it.
            done = subprocess.run(["import", "-window", self.window, os.path.join(destination, f"{label}.png")],
                                  env=self.environment(), capture_output=True)
            if done.returncode != 0:
                shutil.copy(shot, os.path.join(destination, f"{label}.png"))
