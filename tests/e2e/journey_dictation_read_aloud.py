"""Dictation and read-aloud on a desktop with no sound devices: "Start dictation" explains that
no microphone is there and leaves the draft as it was; under a reply, "Listen to response" is
offered and, with no audio device to speak on, returns to its idle look."""

from driver import _poll
from journeys import GREETING, MESSAGE_FIELDS, first_of, pass_onboarding, send

NO_MICROPHONE = "No microphone input is available. Connect or enable a microphone and try again."


def dictation_without_microphone(context):
    home = context.home("dictation")
    context.seed(home)
    app = context.launch(home, "dictation")
    pass_onboarding(app)
    field = first_of(app, "text", MESSAGE_FIELDS)
    app.click("text", field)
    app.click("push button", "Start dictation")
    app.wait_text(NO_MICROPHONE, timeout=15)
    app.find("push button", "Start dictation")
    app.absent("push button", "Stop dictation")
    if app.text_of(app.find("text", field)).strip():
        raise AssertionError("the failed dictation changed the draft: " + app.text_of(app.find("text", field)))
    app.screenshot("dictation-no-microphone")
    app.quit()


def listen_without_audio_device(context):
    home = context.home("read-aloud")
    context.seed(home)
    app = context.launch(home, "read-aloud")
    pass_onboarding(app)
    send(app, "Hello")
    app.wait_text(GREETING, timeout=30)
    app.find("push button", "Listen to response", timeout=15)
    app.click("push button", "Listen to response")
    _poll("the listen control to return to its idle look",
          lambda: app.find("push button", "Listen to response").description == "Stopped", 10)
    app.screenshot("listen-idle")
    app.quit()


ALL = [dictation_without_microphone, listen_without_audio_device]
