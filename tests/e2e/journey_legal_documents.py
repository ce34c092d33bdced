"""The legal documents: open each from the first run's legal page, as a new user meets them, read
it to the end, close it with "Done"."""

import pyatspi

from driver import _poll

# Row title (also the sheet's title), the document's own first heading, its last heading.
DOCUMENTS = (
    ("Privacy Policy", "Quorspan Privacy Policy", "Changes"),
    ("Terms of Use", "Quorspan Terms of Use", "Rights in Quorspan"),
    ("AI Disclaimer", "Quorspan AI Disclaimer", "Vidod Urara"),
)


def extents(acc):
    return acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def scroll_to_heading(app, document, heading):
    """Turns the wheel over the document until its heading lies wholly inside the visible text."""
    x, y, w, h = extents(app.find("panel", document))
    app._pointer_to(x + w // 2, y + h // 2)

    def probe():
        found = app.all_showing("heading", heading)
        if found:
            _hx, hy, _hw, hh = extents(found[0])
            if y <= hy and hy + hh <= y + h:
                return True
        app._xdotool("click", "5")
        return None

    _poll(f"heading {heading!r} scrolled into view", probe, 40)


def read_legal_documents(context):
    """Each row opens its sheet: the sheet's title and the document's first heading show, the
    wheel brings its last heading into view, and "Done" closes the sheet."""
    home = context.home("legal-documents")
    app = context.launch(home, "legal-documents")
    app.click("push button", "Continue")
    app.click("push button", "Set up later")
    app.find("heading", "Review and continue")
    for title, first, last in DOCUMENTS:
        app.click("push button", title)
        app.find("heading", title)
        app.find("heading", first)
        shot = title.lower().replace(" ", "-")
        app.screenshot(shot)
        scroll_to_heading(app, title, last)
        app.screenshot(shot + "-end")
        app.click("push button", "Done")
        app.absent("heading", first)
    app.quit()


ALL = [read_legal_documents]
