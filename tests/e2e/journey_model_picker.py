"""The model picker: open it from the composer, search, choose a model, see it chosen."""

from driver import StepFailed, _poll
from journeys import MESSAGE_FIELDS, first_of, pass_onboarding, switch_on

SEARCH = "Search models or providers"
NOTE = "Vidod Urara is active. Selecting a provider model below switches to manual mode."


CHIP_HINT = "Shows quick model choices."


def model_chip(app):
    """The composer's model chip, known by its description: its name follows the chosen model."""
    def probe():
        chips = [acc for acc in app.all_showing("push button")
                 if (acc.description or "").startswith(CHIP_HINT)]
        return chips[0] if len(chips) == 1 else None
    return _poll("the model chip", probe, 15)


def open_picker(app):
    """Focuses the composer and asks the chip's menu for every model; the sheet shows its search
    field."""
    app.click("text", first_of(app, "text", MESSAGE_FIELDS))
    app.click("push button", model_chip(app).name)
    app.click("menu item", "Browse all models\u2026")
    app.find("text", SEARCH)


def model_rows(app, words):
    """The showing model rows whose spoken sentence holds `words`."""
    return [acc for acc in app.all_showing("push button", contains=words)
            if not (acc.name or "").startswith("Recent ")]


def choose_model(context):
    """With Vidod Urara on, search the seeded endpoint's model and choose it: Vidod Urara goes
    off, the sheet closes, and on reopening the model is marked selected and heads "Recent"."""
    home = context.home("model-picker")
    context.seed(home)
    app = context.launch(home, "model-picker")
    pass_onboarding(app)

    open_picker(app)
    app.wait_text("Vidod Urara")
    app.keep("model-picker", context.readme_shots)
    switch_on(app, "Vidod Urara", NOTE)
    app.screenshot("vidod-urara-on")

    app.click("text", SEARCH)
    app.type("e2e")
    row = _poll("one model row for the search", lambda: (lambda rows: rows[0] if len(rows) == 1 else None)(
        model_rows(app, "E2e")), 15)
    app.screenshot("searched")
    # The row's menu opens the model's details in a sheet over the picker; Escape closes only it.
    app.click("push button", row.name, button="3")
    app.click("menu item", "Model details")
    app.find("heading", "Model details")
    app.screenshot("model-details")
    app.key("Escape")
    app.absent("heading", "Model details")
    app.find("text", SEARCH)
    app.click("push button", row.name)
    app.absent("text", SEARCH)

    open_picker(app)
    app.absent("static", NOTE, timeout=5)
    _poll("the chosen model marked selected", lambda: any(
        (acc.name or "").endswith("Selected.") for acc in model_rows(app, "E2e")), 15)
    app.find("push button", contains="Recent E2e")
    app.screenshot("chosen")
    app.key("Escape")
    app.absent("text", SEARCH)
    app.quit()



def _wheel_down_to(app, role, name, bottom):
    """Turns the mouse wheel down over the middle of the window, a notch at a time, until the
    control is showing and ends above `bottom` (the sheet's lower edge); returns it."""
    import time
    import pyatspi
    from driver import _showing, _walk
    fx, fy, fw, fh = app.root.getChildAtIndex(0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    app._pointer_to(fx + fw // 2, fy + fh // 2)
    for _notch in range(40):
        for acc in _walk(app.root):
            try:
                if acc.getRoleName() != role or (acc.name or "") != name or not _showing(acc):
                    continue
                _x, y, _w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            except Exception:
                continue
            if y + h <= bottom:
                return acc
        app._xdotool("click", "5")
        time.sleep(0.15)
    raise StepFailed(f"the wheel did not bring {role} {name!r} above {bottom}")


def providers_and_keys_scroll(context):
    """A model whose provider has no key opens "Providers & API Keys" over the picker; the mouse
    wheel scrolls it down to the custom endpoint, whose key editor opens with its "Save" wholly
    inside the sheet."""
    import pyatspi
    from journeys import CUSTOM_ROW
    from journey_first_connect import RefusingProxy
    home = context.home("providers-over-picker")
    context.seed(home)
    proxy = RefusingProxy()
    app = context.launch(home, "providers-over-picker", env=proxy.environment())
    pass_onboarding(app)
    open_picker(app)
    app.click("text", SEARCH)
    app.type("claude")

    # A model row of a provider without a key, on screen (rows of a folded section read as showing).
    def row_on_screen():
        for acc in model_rows(app, "Claude Sonnet"):
            _x, y, _w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if h > 0 and app._inside_window(y, h):
                return acc
        return None
    row = _poll("a Claude model row on screen", row_on_screen, 15)
    app.click("push button", row.name)
    title = app.find("heading", "Providers & API Keys")
    # The sheet is the innermost dialog holding the page's title.
    sheets = [d for d in app.all_showing("dialog")
              if title.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[1]
              >= d.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[1]]
    _sx, sy, _sw, sh = min((d.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for d in sheets), key=lambda e: e[3])
    custom = CUSTOM_ROW + ", connected"
    row = _wheel_down_to(app, "push button", custom, sy + sh)
    app._pointer_to(*(lambda e: (e[0] + e[2] // 2, e[1] + e[3] // 2))(row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)))
    app._xdotool("click", "1")
    _wheel_down_to(app, "push button", "Save", sy + sh)
    app.screenshot("providers-over-picker")
    app.key("Escape")
    app.absent("heading", "Providers & API Keys")
    app.find("text", SEARCH)
    app.screenshot("back-on-picker")
    # The window's close control still closes the window over the open picker, and the
    # process ends by itself (no signal from the driver).
    app.click("push button", "Close window")
    _poll("quorspan to exit after its window closed", lambda: app.proc.poll() is not None, 10)
    if app.proc.returncode != 0:
        raise StepFailed(f"quorspan exited with {app.proc.returncode}")
    proxy.close()


ALL = [choose_model, providers_and_keys_scroll]
