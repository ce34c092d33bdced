"""A new user's first steps through the chat's own controls: "Connect a provider" in the empty
chat lists the providers at once, a key pasted on a provider's page is saved and the row reads
connected; the history drawer opened from the header searches with its field clear of the window
controls."""

import socket
import threading

from driver import StepFailed, _poll
from journeys import MESSAGE_FIELDS, first_of, pass_onboarding

PROVIDER = "DeepSeek"
WINDOW_CONTROLS = ("Close window", "Minimize window", "Enter full screen")


class RefusingProxy:
    """A proxy on 127.0.0.1 that notes what each connection asks for and closes it: the key
    check's request to the provider's real host ends here, so the journey reaches no host but
    127.0.0.1, and the check fails as it does with no network."""

    def __init__(self):
        self.requests = []
        self.server = socket.socket()
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(8)
        self.port = self.server.getsockname()[1]
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.server.accept()
            except OSError:
                return
            with conn:
                conn.settimeout(2)
                try:
                    self.requests.append(conn.recv(1024).split(b"\r\n")[0].decode(errors="replace"))
                except OSError:
                    pass

    def environment(self):
        url = f"http://127.0.0.1:{self.port}"
        return {"http_proxy": url, "https_proxy": url, "HTTP_PROXY": url, "HTTPS_PROXY": url,
                "no_proxy": "127.0.0.1,localhost", "NO_PROXY": "127.0.0.1,localhost"}

    def close(self):
        self.server.close()


def _extents(acc):
    import pyatspi
    return acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def _overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def connect_from_the_empty_chat(context):
    """The empty chat's "Connect a provider" opens the sheet with every provider listed at once;
    picking one, pasting a key and saving keeps the key though the provider cannot be reached; back
    on the list that provider reads connected, and the composer then takes text."""
    home = context.home("first-connect")
    proxy = RefusingProxy()
    try:
        app = context.launch(home, "first-connect", env=proxy.environment())
        pass_onboarding(app)
        app.click("push button", "Connect a provider")
        app.find("heading", "Connect a provider")
        # Listed on the first showing: the load error and its "Try Again" never show in between.
        # Waited for as events, not against a clock: a busy machine may take its time to list.
        def listed():
            if app.all_showing("static", "Providers couldn\u2019t be loaded"):
                raise StepFailed("the provider list showed its load error before listing")
            rows = app.all_showing("list item", contains=PROVIDER + ", not connected")
            return rows[0] if len(rows) == 1 else None

        row = _poll("the provider listed on the sheet's first showing", listed, 30)
        app.screenshot("connect-sheet")
        app.click("list item", row.name)
        # The key page slides in; the field is typed into once it has the focus.
        app.click_into("password text")
        app.type(context.key)
        _poll("the whole key in the key field",
              lambda: len(app.text_of(app.find("password text"))) == len(context.key), 30)
        app.screenshot("key-page")
        app.click("push button", "Save and Verify")
        # The refusing proxy stands in for a provider out of reach: the key is kept, and the page
        # says it could not be checked instead of claiming a connection.
        app.wait_text(f"Key saved, but it could not be checked: {PROVIDER} could not be reached.",
                      timeout=30)
        app.screenshot("saved-unchecked")
        app.click("push button", "Back")
        # Back on the list, the provider connected, the sheet still open.
        app.find("list item", contains=PROVIDER + ", connected", timeout=15)
        app.screenshot("connected")
        # The check went out through the loopback proxy, as a tunnel to the provider's host.
        if not proxy.requests or not all(r.startswith("CONNECT ") for r in proxy.requests):
            raise StepFailed(f"the key check did not go through the loopback proxy as a tunnel: {proxy.requests}")
        # After Back, the sheet's "Not now" stays on the bus without extents to click at, so the
        # sheet is closed from the keyboard, as Escape closes every sheet.
        app.key("Escape")
        app.absent("heading", "Connect a provider")
        field = first_of(app, "text", MESSAGE_FIELDS)
        app.click_into("text", field)
        app.type("Hello")
        _poll("the composer to take text", lambda: "Hello" in app.text_of(app.find("text", field)), 10)
        app.quit()
    finally:
        proxy.close()


def history_search_clear_of_the_window_controls(context):
    """The header's history button opens the drawer; its search field, typed into, lies clear of
    the window's three controls, and a click at the field's leading end stays in the field."""
    home = context.home("history-search")
    context.seed(home)
    app = context.launch(home, "history-search")
    pass_onboarding(app)
    app.click("push button", "Open chats")
    app.click("push button", "Search conversations")
    field = app.click("text", "Search")
    app.type("tents")
    _poll("the search field to hold the query", lambda: app.text_of(app.find("text", "Search")) == "tents", 10)
    app.screenshot("history-search")
    area = _extents(app.find("text", "Search"))
    for name in WINDOW_CONTROLS:
        dot = _extents(app.find("push button", name))
        if _overlaps(area, dot):
            raise StepFailed(f"the search field {area} lies under {name!r} at {dot}")
    x, y, _w, h = _extents(field)
    app._pointer_to(x + 2, y + h // 2)
    app._xdotool("click", "1")
    if app.proc.poll() is not None:
        raise StepFailed("a click at the search field's leading end closed the window")
    app.find("text", "Search")
    app.quit()


ALL = [connect_from_the_empty_chat, history_search_clear_of_the_window_controls]
