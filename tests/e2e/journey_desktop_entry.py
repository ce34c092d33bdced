"""The window as a desktop sees it: the task switcher matches it to the launcher entry by its
WM_CLASS and shows the icon the window carries."""

import configparser
import os
import subprocess

from driver import StepFailed

DESKTOP_ENTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "linux",
                             "org.quorspan.Quorspan.desktop.in")


def _xprop(app, prop):
    done = subprocess.run(["xprop", "-id", app.window, prop], env=app.environment(), capture_output=True, text=True)
    if done.returncode != 0:
        raise StepFailed(f"xprop could not read {prop}: {done.stderr.strip()}")
    return done.stdout


def window_matches_desktop_entry(context):
    """The window's WM_CLASS names the entry's StartupWMClass, and the window carries an icon."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(DESKTOP_ENTRY)
    wm_class = entry["Desktop Entry"]["StartupWMClass"]
    home = context.home("desktop-entry")
    app = context.launch(home, "desktop-entry")
    app.find("frame", "Quorspan")
    # WM_CLASS(STRING) = "instance", "class": launchers match the class.
    line = _xprop(app, "WM_CLASS").strip()
    names = [part.strip().strip('"') for part in line.split("=", 1)[1].split(",")] if "=" in line else []
    if len(names) != 2 or names[1] != wm_class:
        raise StepFailed(f"the window's {line!r} does not name StartupWMClass={wm_class}")
    icon = _xprop(app, "_NET_WM_ICON")
    if "Icon (" not in icon:
        raise StepFailed(f"the window carries no icon: {icon.strip()[:200]!r}")
    app.quit()


ALL = [window_matches_desktop_entry]
