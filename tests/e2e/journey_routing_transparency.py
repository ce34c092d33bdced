"""Routing transparency: with Vidod Urara on, a reply's route banner opens "Vidod Urara", which
explains the route; "Why you can trust Quorspan" leads to "Trust", and "Done" closes it; in light
and in dark."""

from driver import StepFailed, _poll
from journeys import extents, open_settings, pass_onboarding, send

BANNER_HINT = "Shows why this route was chosen"
KEYS_PILLAR = "API keys stay in the system keyring"
SHEET_HEIGHT = 720  # the explanation sheet's ideal height in the chat


def click_route_banner(app):
    """Clicks the banner under the reply, known by what it does (its name is also the model
    chip's). A banner rebuilt while it is measured is looked for again."""
    import pyatspi

    def probe():
        found = [acc for acc in app.all_showing("push button") if (acc.description or "") == BANNER_HINT]
        return found[0] if len(found) == 1 else None
    banner = _poll("the route banner", probe, 30)
    try:
        x, y, w, h = banner.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        # The bus gives this button no geometry; its press action opens the sheet as a click does.
        banner.queryAction().doAction(0)
        return
    app._pointer_to(x + w // 2, y + h // 2)
    app._xdotool("click", "1")


def explanation_and_trust(context):
    """In light, then in dark (chosen in Settings): the banner, the explanation, and the trust
    page, whose "Done" sits in its title bar, level with the title "Trust"."""
    import pyatspi
    from journey_general_appearance import choose
    from journey_model_picker import _wheel_down_to

    home = context.home("routing-transparency")
    context.seed(home)
    app = context.launch(home, "routing-transparency")
    pass_onboarding(app)
    # Finishing onboarding with the seeded provider connected turns Vidod Urara on by itself.
    send(app, "Hello")
    app.rest_pointer()
    app.wait_text("watch it grow on the screen.", timeout=30)
    for scheme in ("light", "dark"):
        if scheme == "dark":
            open_settings(app)
            choose(app, "Dark")
            app.click("push button", "Done")
            app.absent("heading", "General")
            app.rest_pointer()
        app.screenshot("route-banner-" + scheme)
        click_route_banner(app)
        app.find("heading", "Vidod Urara")
        app.find("heading", "Why this route")
        app.wait_text("Plain-language reasons only")
        app.rest_pointer()
        if scheme == "light":
            app.keep("route-explanation", context.readme_shots)
        # The later sections lie below the fold of the sheet.
        for header in ("Details", "Control"):
            app.reveal("heading", header)
        # The sheet clips its list: the button must come up above the sheet's own lower edge, or
        # the click lands beside the sheet and dismisses it.
        _fx, fy, _fw, fh = app.root.getChildAtIndex(0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        sheet_height = max(min(SHEET_HEIGHT, fh - 40), min(420, fh))
        trust = _wheel_down_to(app, "push button", "Why you can trust Quorspan", fy + (fh + sheet_height) // 2 - 8)
        x, y, w, h = trust.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        app._pointer_to(x + w // 2, y + h // 2)
        app._xdotool("click", "1")
        title = app.find("heading", "Trust")
        app.wait_text(KEYS_PILLAR)
        _tx, ty, _tw, th = extents(title)
        _dx, dy, _dw, dh = extents(app.find("push button", "Done"))
        if abs((ty + th / 2) - (dy + dh / 2)) > 4:
            raise StepFailed(f"the trust page's Done is not level with its title (centres at {dy + dh / 2} and {ty + th / 2})")
        app.rest_pointer()
        app.screenshot("trust-center-" + scheme)
        app.click("push button", "Done")
        app.absent("heading", "Trust")
    app.quit()


ALL = [explanation_and_trust]
