"""The composer card: focusing it brings the control row and its hide-keyboard button, the send
button speaks its name, and a sent message clears the field."""

from journeys import GREETING, pass_onboarding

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


ALL = [composer_send_and_hide_keyboard]
