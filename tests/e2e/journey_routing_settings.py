"""Models & Routing, reached from the chat header's "Settings": Vidod Urara switched on shows the
routing profiles and the way to the allowed providers; a profile is picked; with only the custom
endpoint connected every provider on "Allowed Providers" reads "Not configured" and cannot be
switched; the Model row opens the model picker."""

import time

import pyatspi

from driver import StepFailed, _poll
from journey_model_picker import SEARCH
from journeys import CODING, PROFILE_FOOTER, open_settings, page_titled, pass_onboarding, reveal_in_settings, switch_on

ALLOWED_FOOTER = "Only connected providers can be included in Vidod Urara. Turn off a provider to exclude it."
PROVIDER_COUNT = 12
PAGE = "Models & Routing"


def every_switch(app):
    """The page's switches by name, gathered while the wheel turns down the list to its end."""
    x, y, w, h = app.find("heading", "Allowed Providers").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    seen = {}
    for _ in range(20):
        fresh = [acc for acc in app.all_showing("check box") if acc.name not in seen]
        for acc in fresh:
            seen[acc.name] = acc
        if seen and not fresh:
            break
        app._pointer_to(x + w // 2, y + h + 150)
        app._xdotool("click", "5")
    return seen


def checked(acc):
    return acc.getState().contains(pyatspi.STATE_CHECKED)


def selected(acc):
    return acc.getState().contains(pyatspi.STATE_SELECTED)


def routing_settings(context):
    home = context.home("routing-settings")
    context.seed(home)
    app = context.launch(home, "routing-settings")
    pass_onboarding(app)
    open_settings(app)
    app.click("push button", "Models & Routing")
    page_titled(app, "Models & Routing")

    # The profiles and the way to the providers come with the switch.
    # (Finishing onboarding may have switched it on already.)
    switch_on(app, "Vidod Urara", "Routing Profile")
    app.find("label", "Status, No providers connected")
    # Below the fold, scrolled to from the top down as a person does.
    reveal_in_settings(app, "push button", CODING, PAGE)
    app.click("push button", CODING)
    _poll("the Coding profile marked", lambda: selected(app.find("push button", CODING)) or None, 10)
    app.rest_pointer()
    app.screenshot("routing-profiles")
    for role, name in (("label", PROFILE_FOOTER), ("push button", "Allowed Providers"),
                       ("push button", "Learned Preferences")):
        reveal_in_settings(app, role, name, PAGE)

    # Only the custom endpoint holds a key: no listed provider is connected.
    reveal_in_settings(app, "push button", "Allowed Providers", PAGE)
    app.click("push button", "Allowed Providers")
    page_titled(app, "Allowed Providers")
    switches = every_switch(app)
    for expected in ("Claude", "OpenAI"):
        if expected not in switches:
            raise StepFailed(f"no provider switch named {expected!r} among {list(switches)}")
    if len(switches) != PROVIDER_COUNT:
        raise StepFailed(f"{len(switches)} provider switches, not {PROVIDER_COUNT}: {list(switches)}")
    app.find("label", ALLOWED_FOOTER)
    for acc in switches.values():
        if acc.description != "Not configured":
            raise StepFailed(f"{acc.name} reads {acc.description!r}, not 'Not configured'")
        if not checked(acc):
            raise StepFailed(f"{acc.name} shows off while nothing is restricted")
    app.screenshot("allowed-providers")
    # A provider without a key cannot be switched off (Qt 6.4 does not say "disabled" over
    # AT-SPI, so a click tells).
    last = list(switches)[-1]
    reveal_in_settings(app, "check box", last, "Allowed Providers")
    app.click("check box", last)
    time.sleep(0.5)
    if not checked(app.find("check box", last)):
        raise StepFailed(f"{last} switched off without a key")

    # Back at the page's root, the Model row opens the window's model picker.
    app.click("push button", "Privacy")
    page_titled(app, "Privacy")
    app.click("push button", "Models & Routing")
    page_titled(app, "Models & Routing")
    app.click("push button", "Model")
    app.find("text", SEARCH)
    app.screenshot("model-picker")
    app.key("Escape")
    app.absent("text", SEARCH)
    app.find("push button", "Done")
    app.quit()


ALL = [routing_settings]
