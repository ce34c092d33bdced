"""Attachments: a file chosen in the composer's file importer shows in the strip, can be taken
off again, and goes out with the message; a photo goes out too and shows in the sent message."""

import os
import struct
import subprocess
import zlib

from driver import _poll
from journeys import MESSAGE_FIELDS, first_of, pass_onboarding, send, wait_for_run_end

NOTES = "trip-notes.txt"
REPLY = "Your trip notes arrived"
PHOTO = "tent.png"
# The intake re-encodes an opaque photo as JPEG under a name of its own.
PHOTO_TILE = "photo-1.jpg"
MAGENTA = (255, 0, 255)


def _choose(app, item, dialog, file_name, tile_name):
    """Picks one file from the home folder through the plus button's menu; its tile then shows
    in the strip. The pickers open in the folder the app was started from: the home folder."""
    app.click("push button", "Add attachment")
    app.click("menu item", item)
    app.find("dialog", dialog)
    app.click("label", file_name)
    app.click("push button", "Open")
    app.absent("dialog", dialog)
    app.find("push button", "Remove " + tile_name)


def _choose_notes(app):
    _choose(app, "Choose File", "Files", NOTES, NOTES)


def _choose_photo(app):
    _choose(app, "Photo Library", "Photos", PHOTO, PHOTO_TILE)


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


def _write_png(path, width, height, colour):
    """A one-colour opaque PNG, written without an imaging library."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    row = b"\x00" + bytes(colour) * width
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(row * height)))
        out.write(chunk(b"IEND", b""))


def _magenta_pixels(app, label):
    """How many pixels of the window's screenshot are (nearly) the photo's magenta."""
    shot = app.screenshot(label)
    raw = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    count = 0
    for i in range(0, len(raw) - 2, 3):
        if raw[i] > 225 and raw[i + 1] < 40 and raw[i + 2] > 225:
            count += 1
    return count


def attach_photo_and_send(context):
    home = context.home("photos")
    context.seed(home)
    _write_png(os.path.join(home, PHOTO), 400, 300, MAGENTA)
    app = context.launch(home, "photos")
    pass_onboarding(app)

    # Vidod Urara knows the custom endpoint as a text model: a photo finds no route, and says so.
    _choose_photo(app)
    send(app, "Here is a picture")
    app.wait_text("Missing required capability: vision", timeout=30)
    app.absent("push button", "Remove " + PHOTO_TILE)
    # The strip is empty now, so the magenta on screen is the sent message's thumbnail:
    # 400 x 300 shown within 220 x 280 is 220 x 165 points, rounded corners aside.
    _poll("the sent photo's thumbnail in the transcript", lambda: _magenta_pixels(app, "photo-sent") > 30000, 15)

    # Chosen by hand, the endpoint takes the photo. The chip moves while the focused composer
    # grows, so it is clicked once it keeps its place; and the photo goes out only once the chip
    # names the model: sent while Vidod Urara still routes, it finds no route again and the reply
    # never comes (which read as a reply slower than any fixed wait on two busy cores).
    app.click("text", first_of(app, "text", MESSAGE_FIELDS))
    app.click("push button", app.find("push button", contains="Custom, ").name, still=True)
    app.click("menu item", "E2e Model")
    _poll("the chip to name the chosen model",
          lambda: [acc.name for acc in app.all_showing("push button", contains="Custom, ")] == ["Custom, e2e-model"], 15)
    _choose_photo(app)
    # Watched on the send button alone until the run ends, as any reply whose length the machine
    # decides: a walk of the window's tree every 50 ms would take the cores the reply needs.
    wait_for_run_end(app, send(app, "Here it is again"))
    app.wait_text("Your photo arrived")
    app.screenshot("photo-answered")
    app.quit()


ALL = [attach_file_and_send, attach_photo_and_send]
