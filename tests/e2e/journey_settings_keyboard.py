"""The settings window by keyboard, at the smallest window: Tab brings every control it reaches
into view (a destructive one included), Return presses it, a sheet over the window hides what lies
under it, and a legal document scrolls by keys as soon as it opens."""

import pyatspi

from driver import StepFailed, _poll
from journey_general_appearance import choose
from journeys import (ROUTING, extents, open_routing, open_section, open_settings, open_theme_studio, page_titled,
                      pass_onboarding, settings_band)


def focused(acc):
    return acc.getState().contains(pyatspi.STATE_FOCUSED)


def tab_to(app, role, name, page, limit=80):
    """Presses Tab until the control has the keyboard focus, then checks that it lies whole
    between the page's title bar and the "Done" bar, where a person sees what they press."""
    for _ in range(limit):
        app.key("Tab")
        hits = [acc for acc in app.all_showing(role, name) if focused(acc)]
        if hits:
            break
    else:
        raise StepFailed(f"Tab never reached {role} {name!r}")
    acc = hits[0]
    top, bottom = settings_band(app, page)

    def in_view():
        _x, y, _w, h = extents(acc)
        return y >= top and y + h <= bottom
    _poll(f"{name!r} scrolled into view when focused", in_view, 5)
    return acc


def smallest_window(app):
    app._xdotool("windowsize", "--sync", app.window, "920", "600")


def keyboard_in_settings(context):
    home = context.home("settings-keyboard")
    context.seed(home)
    app = context.launch(home, "settings-keyboard")
    pass_onboarding(app)
    smallest_window(app)
    open_settings(app)

    open_routing(app)
    tab_to(app, "push button", "Allowed Providers", ROUTING)
    app.screenshot("allowed-providers-focused")
    # Return presses the focused row as Space does.
    app.key("Return")
    page_titled(app, "Allowed Providers")
    app.screenshot("allowed-providers")
    # Escape closes the window; each showing starts again at General.
    app.key("Escape")
    app.absent("heading", "Allowed Providers")
    open_settings(app)
    open_section(app, ROUTING)

    # Learned Preferences: the destructive reset is in view when Tab reaches it, and Return asks.
    tab_to(app, "push button", "Learned Preferences", ROUTING)
    app.key("Return")
    page_titled(app, "Learned Preferences")
    tab_to(app, "push button", "Reset all learned preferences", "Learned Preferences")
    app.screenshot("reset-focused")
    app.key("Return")
    app.find("push button", "Reset all")
    app.screenshot("reset-confirmation")
    app.key("Escape")
    app.absent("push button", "Reset all")

    # The model picker covers the window: nothing of the page shows through its rows.
    app.key("Escape")
    app.absent("heading", "Learned Preferences")
    open_settings(app)
    open_section(app, ROUTING)
    app.reveal("push button", "Model")
    app.click("push button", "Model")
    app.wait_text("Selecting a provider model below switches to manual mode")
    app.rest_pointer()
    app.screenshot("model-picker-over-settings")
    app.key("Escape")

    # A legal document takes Page Down and End the moment it opens.
    open_section(app, "Support")
    app.click("push button", "Terms of Use")
    heading = app.find("heading", "Quorspan Terms of Use")
    top = extents(heading)[1]
    app.key("Next")
    _poll("the document scrolled by Page Down", lambda: extents(heading)[1] < top, 5)
    app.key("End")
    app.screenshot("terms-at-end")
    app.key("Escape")
    app.absent("heading", "Quorspan Terms of Use")

    # The pages whose controls changed their looks, in light and then in dark.
    for scheme in ("light", "dark"):
        if scheme == "dark":
            open_section(app, "General")
            choose(app, "Dark")
        for row in (ROUTING, "Usage", "Privacy", "Support"):
            open_section(app, row)
            app.rest_pointer()
            app.screenshot(f"{row.lower().replace(' ', '-').replace('&', 'and')}-{scheme}")
    app.quit()


def keyboard_in_theme_studio(context):
    """Tab runs through the Theme Studio past its presets, each control in view; the export
    dialog, opened by Return, confirms with "Save"."""
    home = context.home("theme-studio-keyboard")
    context.seed(home)
    app = context.launch(home, "theme-studio-keyboard")
    pass_onboarding(app)
    smallest_window(app)
    open_theme_studio(app)
    tab_to(app, "push button", "Export Theme JSON", "Theme Studio", limit=200)
    app.screenshot("theme-studio-export-focused")
    app.key("Return")
    app.find("push button", "Save")
    app.screenshot("theme-export-dialog")
    app.key("Escape")
    app.absent("push button", "Save")
    app.quit()


ALL = [keyboard_in_settings, keyboard_in_theme_studio]
