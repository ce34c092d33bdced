"""The composer card: focusing it brings the control row and its hide-keyboard button, the send
button speaks its name, and a sent message clears the field."""

from driver import StepFailed, _poll
from journeys import GREETING, focused_control, pass_onboarding, seeded_chat

FIELD = "Follow up\u2026"


def composer_send_and_hide_keyboard(context):
    home = context.home("composer")
    context.seed(home)
    app = context.launch(home, "composer")
    pass_onboarding(app)
    app.click("text", FIELD)
    app.find("push button", "Hide keyboard")
    app.type("Hello")
    from driver import _poll
    _poll("the composer to hold the draft", lambda: "Hello" in app.text_of(app.find("text", FIELD)), 10)
    app.screenshot("composer-expanded")
    # A draft of three lines: the card grows, its last line above the control row.
    for line in ("second line", "third line"):
        app.key("shift+Return")
        app.type(line)
    _poll("the composer to hold three lines", lambda: len(app.text_of(app.find("text", FIELD)).splitlines()) == 3, 10)
    app.rest_pointer()
    app.screenshot("composer-three-lines")
    app.key("ctrl+a", "BackSpace")
    app.type("Hello")
    _poll("the draft back to one line", lambda: app.text_of(app.find("text", FIELD)) == "Hello", 10)
    app.click("push button", "Hide keyboard")
    app.absent("push button", "Hide keyboard")
    app.click("push button", "Send message")
    app.wait_text(GREETING, timeout=30)
    _poll("the sent draft to leave the field", lambda: "Hello" not in app.text_of(app.find("text", FIELD)), 10)
    app.screenshot("composer-after-send")
    app.quit()


def expect_keys_on(app, what, test):
    """Waits until the control holding the keys is the one `test` accepts; returns it."""
    def probe():
        control = focused_control(app)
        return control if control is not None and test(control) else None
    return _poll(f"the keys on {what}", probe, 10)


def composer_by_keyboard(context):
    """The composer walked by Tab and Shift+Tab with an empty draft: the model chip and the
    attach button before the field, the microphone after it, the card open all the while; the
    chip's menu opened by Space gives the keys back to the chip on Escape; the hide-keyboard
    button never takes them."""
    app = seeded_chat(context, "composer-keyboard")
    app.click_into("text", FIELD)
    app.find("push button", "Hide keyboard")
    chip = lambda acc: (acc.description or "").startswith("Shows quick model choices")
    app.key("shift+Tab")
    expect_keys_on(app, "the model chip", chip)
    app.screenshot("composer-keys-on-chip")
    app.key("space")
    app.find("menu item", "Browse all models\u2026")
    app.key("Escape")
    app.absent("menu item", "Browse all models\u2026")
    expect_keys_on(app, "the model chip again", chip)
    app.key("shift+Tab")
    expect_keys_on(app, "the attach button", lambda acc: acc.name == "Add attachment")
    app.key("Tab")
    expect_keys_on(app, "the model chip", chip)
    app.key("Tab")
    expect_keys_on(app, "the field", lambda acc: acc.name == FIELD)
    app.key("Tab")
    expect_keys_on(app, "the microphone", lambda acc: acc.name == "Start dictation")
    app.screenshot("composer-keys-on-microphone")
    for _ in range(4):
        control = focused_control(app)
        if control is not None and control.name == "Hide keyboard":
            raise StepFailed("the keys rest on \"Hide keyboard\"")
        app.key("shift+Tab")
    app.quit()


ALL = [composer_send_and_hide_keyboard, composer_by_keyboard]
