"""The journeys: what a person does with Quorspan, step by step, found by accessible names."""

import base64
import os
import subprocess
from dataclasses import dataclass, field

from driver import App, StepFailed


@dataclass
class Context:
    binary: str
    server: str
    base_url: str
    display: str
    shots: str
    readme_shots: str
    key: str
    scratch: str
    apps: list = field(default_factory=list)

    def home(self, name):
        """A fresh home is a new person's: the run's one throw-away keyring forgets the keys an
        earlier journey saved, or a first-run journey would find a provider already connected."""
        forget_stored_keys()
        path = os.path.join(self.scratch, name)
        os.makedirs(path, exist_ok=True)
        return path

    def seed(self, home):
        """Stores the custom endpoint and its key as the app does when a user connects it."""
        app = App(self.binary, home, self.shots, self.display)
        env = app.environment()
        env["QUORSPAN_E2E_KEY"] = self.key
        done = subprocess.run([self.server, "seed", self.base_url], env=env, capture_output=True, text=True)
        if done.returncode != 0:
            raise StepFailed("seeding the provider failed: " + done.stderr.strip())

    def store_bool(self, home, key, value):
        """Stores one Bool setting as the app stores it."""
        app = App(self.binary, home, self.shots, self.display)
        done = subprocess.run([self.server, "set-bool", key, "true" if value else "false"], env=app.environment(),
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise StepFailed(f"storing {key} failed: " + done.stderr.strip())

    def launch(self, home, name, args=(), env=None, past_splash=True, on_bus_first=None):
        app = App(self.binary, home, self.shots, self.display, name, args, env)
        self.apps.append(app)
        app.start(on_bus_first)
        if past_splash:
            wait_past_splash(app)
        return app

    def close_apps(self):
        for app in self.apps:
            app.kill()
        self.apps.clear()


SPLASH = "Quorspan"


def wait_past_splash(app, shown_first=True):
    """Every window opens on the launch splash, and its content is built only once the splash
    has gone. Waits until it has gone."""
    from driver import _poll
    if shown_first:
        try:
            _poll("the launch splash", lambda: app.all_showing("animation", SPLASH), 3)
        except StepFailed:
            pass  # already over
    _poll("the launch splash to end", lambda: not app.all_showing("animation", SPLASH), 15)


def forget_stored_keys():
    import gi
    gi.require_version("Secret", "1")
    from gi.repository import Secret

    text = Secret.SchemaAttributeType.STRING
    schema = Secret.Schema.new("org.quorspan.Quorspan.Secret", Secret.SchemaFlags.NONE,
                               {"service": text, "account": text})
    # Each call removes what it finds; a bounded loop in case the service answers one at a time.
    for _ in range(100):
        if not Secret.password_clear_sync(schema, {"service": "org.quorspan.Quorspan.secrets"}, None):
            return
    raise StepFailed("the keyring kept the stored keys")


def files_holding_key(folder, key):
    """Files below `folder` holding the key, a good part of either end of it, or its base64."""
    pieces = [key[:24].encode(), key[-24:].encode(), base64.b64encode(key.encode())]
    found = []
    for root, _dirs, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            try:
                with open(path, "rb") as handle:
                    data = handle.read()
            except OSError:
                continue
            if any(piece in data for piece in pieces):
                found.append(path)
    return found


# The composer's handles: the card's own labels, or its stand-in's while the card is not built.
MESSAGE_FIELDS = ("Follow up\u2026", "Message")
SEND_BUTTONS = ("Send message", "Send")

GREETING = "Hello from the local test model"
TOOL_ANSWER = "The clock tool answered"
SERVER_TROUBLE = "Provider is having trouble (500). Retry shortly or use another connected provider."


def first_of(app, role, names, timeout=15.0):
    """The one showing control of `role` named by the first of `names` that the window has."""
    def probe():
        for name in names:
            if len(app.all_showing(role, name)) == 1:
                return name
        return None
    from driver import _poll
    return _poll(f"a {role} named one of {names}", probe, timeout)


ACCEPT_BOX = "I have read and accept the Privacy Policy, Terms of Use, and AI Disclaimer."


INTRO = "Vidod Urara introduction"


def pass_first_run_pages(app):
    """Walks first run's pages as a new user in a hurry does: "Continue" past the welcome and
    connect pages, the box on the legal page, then "Start Using Quorspan"."""
    app.click("push button", "Continue")
    app.find("heading", "Connect your first provider")
    app.click("push button", "Continue")
    app.find("heading", "Review and continue")
    app.click("check box", ACCEPT_BOX)
    app.click("push button", "Start Using Quorspan")
    app.absent("push button", "Start Using Quorspan")


def skip_intro(app):
    """The Vidod Urara introduction that follows first run, passed with "Skip"."""
    app.find("panel", INTRO)
    app.click("push button", "Skip")
    app.absent("panel", INTRO)


def pass_onboarding(app):
    """First run's pages, then the introduction that follows them, on the way to the chat."""
    pass_first_run_pages(app)
    skip_intro(app)


def seeded_chat(context, name):
    """A fresh home with the local test provider connected, past onboarding, in the chat."""
    home = context.home(name)
    context.seed(home)
    app = context.launch(home, name)
    pass_onboarding(app)
    return app


def send(app, text):
    field = first_of(app, "text", MESSAGE_FIELDS)
    # Typed only once the composer holds the focus: keys typed before it does go nowhere.
    app.click_into("text", field)
    app.type(text)
    _poll_field(app, field, text)
    return app.click("push button", first_of(app, "push button", SEND_BUTTONS))


def wait_for_run_end(app, button, limit=600.0):
    """Waits for the run `send` started to end, on the send button that turns into "Stop
    generating" while it runs. One name read per poll: a walk of a long reply's tree every 50 ms
    would take the cores the reply needs, on a small machine for longer than any fixed wait.
    `limit` only bounds a run that never ends."""
    from driver import _name, _poll
    # The click is the X server's; the button turns once the window has taken it.
    _poll("the run to start", lambda: _name(button) != "Send message", 15.0)
    _poll("the run to end", lambda: _name(button) == "Send message", limit)


def _poll_field(app, field, text):
    from driver import _poll
    _poll(f"the composer to hold {text!r}", lambda: text in app.text_of(app.find("text", field)), 10)


CUSTOM_ROW = "Custom OpenAI-compatible endpoint"
PROVIDERS_FOOTER = "Keys stay in the system keyring. Paste to save \u2014 drafts are never prefilled from storage."
CUSTOM_WARNING = "Custom endpoints receive your API key and prompts directly. Only use hosts you trust."
MODEL_ID = "e2e-model"


def expect_key_masked(app, key_field, key):
    """Whatever reads the accessibility bus hears one mask character per character of the key
    in the key field, never the key or a piece of it."""
    heard = {"name": key_field.name or "", "text": app.text_of(key_field), "current": app.current_text(key_field)}
    text = heard["text"]
    if len(text) != len(key) or len(set(text)) != 1 or text[0] in key:
        raise StepFailed(f"the key field's accessible text is not one mask character per key character: {text!r}")
    pieces = [key[i:i + 6] for i in range(0, len(key) - 5)]
    for what, value in heard.items():
        if any(piece in value for piece in pieces):
            raise StepFailed(f"the key field's accessible {what} carries the key: {value!r}")


def extents(acc):
    """A control's place on the screen: x, y, width, height."""
    import pyatspi
    return acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def slow_swipe(app, acc, step, steps=8):
    """Presses near the control's trailing end, moves `steps` times by `step` pixels across at a
    person's pace (a fast flick moves on its own) and lets go. Returns its extents before."""
    import time
    x, y, w, h = extents(acc)
    start, middle = x + w - 30, y + h // 2
    app._pointer_to(start, middle)
    app._xdotool("mousedown", "1")
    for i in range(1, steps + 1):
        app._xdotool("mousemove", "--sync", str(start + i * step), str(middle))
        time.sleep(0.05)
    app._xdotool("mouseup", "1")
    return x, y, w, h


def focused_control(app):
    """The showing control that has the keyboard focus, if one has."""
    from driver import _focused, _showing, _walk
    for acc in _walk(app.root):
        if _focused(acc) and _showing(acc):
            return acc
    return None


def page_titled(app, title):
    """The page's title heading; a section of the page may carry the same words."""
    from driver import _poll
    return _poll(f"a page titled {title!r}", lambda: app.all_showing("heading", title) or None, 15)


def open_settings(app):
    """The chat header's "Settings" opens the window at General."""
    app.click("push button", "Settings")
    app.find("push button", "Done")
    page_titled(app, "General")


def open_theme_studio(app):
    """From the chat: Settings, "Customize appearance", then the Theme Studio of the default theme."""
    open_settings(app)
    app.click("push button", "Customize appearance")
    page_titled(app, "Appearance")
    app.click("push button", "Theme Studio, Quorspan")
    page_titled(app, "Theme Studio")


def open_section(app, row):
    """The settings sidebar's row `row`, and then its page, titled as the row."""
    app.click("push button", row)
    return page_titled(app, row)


def settings_band(app, page):
    """The screen rows between the title bar of the settings page titled `page` and the window's
    "Done" bar, as (top, bottom): where a person sees, and a click reaches, the page's controls."""
    # The page's title is the topmost heading of that name: a section may carry the same words.
    _tx, title_y, _tw, title_h = min((extents(acc) for acc in page_titled(app, page)), key=lambda box: box[1])
    _dx, done_y, _dw, _dh = extents(app.find("push button", "Done"))
    return title_y + title_h, done_y


def reveal_in_settings(app, role, name, page="Providers & API Keys"):
    """Turns the wheel over the settings page titled `page` until the control lies between the
    page's title bar and the window's "Done" bar, where a click reaches it."""
    from driver import _poll

    title_bottom, done_y = settings_band(app, page)
    top, bottom = title_bottom + 8, done_y - 20

    def probe():
        acc = app.find(role, name)
        x, y, w, h = extents(acc)
        if top <= y and y + h <= bottom:
            return acc
        app._pointer_to(x + w // 2, (top + bottom) // 2)
        app._xdotool("click", "5" if y + h > bottom else "4")
        return None

    return _poll(f"{role} named {name!r} scrolled into the settings page", probe, 15)


def switch_role(app, name):
    """The role Qt gives a switch on the bus."""
    from driver import _poll

    def probe():
        for role in ("check box", "toggle button", "push button"):
            if len(app.all_showing(role, name)) == 1:
                return role
        return None
    return _poll(f"a switch named {name!r}", probe, 15)


def switch_on(app, name, shown):
    """Turns the switch `name` on unless `shown` (a text only on screen while it is on) already
    shows: finishing onboarding may turn Vidod Urara on by itself, a moment after it closes."""
    role = switch_role(app, name)
    for _attempt in range(3):
        try:
            app.wait_text(shown, timeout=3)
            return
        except StepFailed:
            app.click(role, name)
    app.wait_text(shown)


ROUTING = "Models & Routing"
PROFILE_FOOTER = "Profiles guide Vidod Urara. Every automatic choice stays explainable and overridable."
CODING = "Coding. Optimize for software development"


def open_routing(app):
    """From Settings: Models & Routing, with Vidod Urara on (its profiles and rows come with it)."""
    open_section(app, ROUTING)
    switch_on(app, "Vidod Urara", "Routing Profile")


def open_learned_preferences(app):
    """From Settings: Models & Routing, then its Learned Preferences row."""
    open_routing(app)
    # The row comes with Vidod Urara, below the fold: scrolled to from the top down.
    for role, name in (("push button", CODING), ("label", PROFILE_FOOTER), ("push button", "Allowed Providers"),
                       ("push button", "Learned Preferences")):
        reveal_in_settings(app, role, name, ROUTING)
    app.click("push button", "Learned Preferences")
    page_titled(app, "Learned Preferences")


def connect_custom_endpoint(context, home, name):
    """Connects the local provider as a person does after first run: the chat header's
    "Settings", its "Providers" section, the custom endpoint's base URL and default model, its key
    pasted into the key editor and saved; the row then reads connected, and "Done" goes back to
    the chat. Returns the running app."""
    from driver import _poll
    app = context.launch(home, name)
    pass_onboarding(app)
    app.click("push button", "Settings")
    app.click("push button", "Providers")
    app.find("heading", "Providers & API Keys")
    app.reveal("push button", CUSTOM_ROW + ", API key required")
    # The page's notes are read out as they are shown.
    app.find("label", PROVIDERS_FOOTER)
    app.find("label", CUSTOM_WARNING)
    for field, value in (("Custom base URL", context.base_url), ("Custom default model", MODEL_ID)):
        reveal_in_settings(app, "text", field)
        box = app.click("text", field)
        app.key("ctrl+a")
        app.type(value)
        _poll(f"{field} to read {value!r}", lambda: app.text_of(box) == value, 10)
    app.find("label", "Currently " + context.base_url)
    reveal_in_settings(app, "push button", CUSTOM_ROW + ", API key required")
    app.click("push button", CUSTOM_ROW + ", API key required")
    reveal_in_settings(app, "push button", "Save")
    # Found by its name; the page opens one provider's key editor at a time.
    reveal_in_settings(app, "password text", "Paste API key")
    key_field = app.click("password text", "Paste API key")
    app.type(context.key)
    # The field shows one mask character for each character of the key.
    _poll("the whole key in the key field", lambda: len(app.text_of(key_field)) == len(context.key), 10)
    expect_key_masked(app, key_field, context.key)
    app.click("push button", "Save")
    app.find("push button", CUSTOM_ROW + ", connected")
    app.screenshot("providers-connected")
    app.click("push button", "Done")
    app.absent("heading", "Providers & API Keys")
    return app


def find_in_history(app, titles):
    """Opens the history drawer and finds the conversation by its row's accessible label (title,
    then date and model); a click on it opens it and closes the drawer again."""
    app.click("push button", "Open chats")
    from driver import _poll

    def row():
        for title in titles:
            rows = [acc for acc in app.all_showing("list item", contains=title + ", ")
                    if (acc.name or "").startswith(title + ", ")]
            if len(rows) == 1:
                return rows[0]
        return None

    found = _poll(f"a history row titled one of {titles}", row, 15)
    app.screenshot("history")
    app.click("list item", found.name)
    app.find("push button", "Open chats")
    return found.name


def start_window(context):
    """A fresh home: the window opens titled Quorspan, onboarding passes, and it closes again."""
    home = context.home("start-window")
    app = context.launch(home, "start-window")
    app.find("frame", "Quorspan")
    app.screenshot("onboarding")
    pass_onboarding(app)
    app.screenshot("after-onboarding")
    app.quit()


def first_chat(context):
    """Connect the custom endpoint through Settings › Providers, send "Hello", watch the reply
    stream in, ask for a tool, see its row and the final answer; quit and start again."""
    home = context.home("first-chat")
    app = connect_custom_endpoint(context, home, "first-chat")
    send(app, "Hello")
    app.rest_pointer()
    reply, first = app.wait_text_element(GREETING)
    app.screenshot("streaming")
    from driver import _poll
    _poll("the streamed reply to grow", lambda: len(app.current_text(reply)) > len(first), 15)
    app.wait_text("watch it grow on the screen.", timeout=30)
    app.keep("chat-streamed-reply", context.readme_shots)
    send(app, "What time is it? Use the tool.")
    app.wait_text(TOOL_ANSWER, timeout=30)
    app.screenshot("tool-answer")
    # The model names the chat a moment after the first reply; until then the first words do.
    find_in_history(app, ("Journey chat", "Hello"))
    app.quit()
    again = context.launch(home, "first-chat-again")
    again.find("frame", "Quorspan")
    again.screenshot("restarted")
    find_in_history(again, ("Journey chat", "Hello"))
    # Both sides of the first exchange are back on screen.
    again.find("label", "Hello")
    again.wait_text(GREETING)
    again.screenshot("reopened")
    again.quit()


def failure_keeps_words(context):
    """The provider fails with 500: the error line says so plainly and the message stays."""
    home = context.home("failure")
    context.seed(home)
    app = context.launch(home, "failure")
    pass_onboarding(app)
    send(app, "Please fail now")
    app.wait_text(SERVER_TROUBLE, timeout=30)
    app.wait_text("Please fail now")
    app.screenshot("error-line")
    app.quit()


ALL = [start_window, first_chat, failure_keeps_words]
