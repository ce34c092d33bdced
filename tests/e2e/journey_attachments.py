"""Attachments: a file chosen in the composer's file importer shows in the strip, can be taken
off again, and goes out with the message."""

import os

from journeys import pass_onboarding, send

NOTES = "trip-notes.txt"
REPLY = "Your trip notes arrived"


def _choose_notes(app):
    app.click("push button", "Add attachment")
    app.click("menu item", "Choose File")
    app.find("dialog", "Files")
    # The importer opens in the folder the app was started from: the home folder.
    app.click("label", NOTES)
    app.click("push button", "Open")
    app.absent("dialog", "Files")
    app.find("push button", "Remove " + NOTES)


def attach_file_and_send(context):
    home = context.home("attachments")
    context.seed(home)
    with open(os.path.join(home, NOTES), "w") as notes:
        notes.write("Pack the blue tent.\nBring two maps.\n")
    app = context.launch(home, "attachments")
    pass_onboarding(app)

    _choose_notes(app)
    app.find("label", NOTES)
    app.screenshot("file-in-strip")
    # Taken off again, it leaves the strip.
    app.click("push button", "Remove " + NOTES)
    app.absent("push button", "Remove " + NOTES)

    _choose_notes(app)
    send(app, "Please read my notes")
    app.wait_text(REPLY, timeout=30)
    app.absent("push button", "Remove " + NOTES)
    app.screenshot("file-sent")
    app.quit()


ALL = [attach_file_and_send]
