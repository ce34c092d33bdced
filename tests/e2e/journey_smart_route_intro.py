"""The Vidod Urara introduction after first run: it plays once, "Continue" opens the chat, and a
restart on the same home goes straight to the chat."""

import subprocess

from journeys import INTRO, pass_first_run_pages

# The provider the demonstration chooses, drawn at full strength, and the colour of its mark.
MARK_COLOURS = {"Claude": (0xD9, 0x77, 0x57)}


def mark_pixels(shot, colour, tolerance=24):
    """How many pixels of a screenshot are (nearly) the given colour."""
    raw = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    r, g, b = colour
    return sum(1 for i in range(0, len(raw) - 2, 3)
               if abs(raw[i] - r) <= tolerance and abs(raw[i + 1] - g) <= tolerance and abs(raw[i + 2] - b) <= tolerance)


def smart_route_intro(context):
    """After first run the introduction shows; its "Continue" appears once the demonstration has
    run and opens the chat; the next start opens the chat directly."""
    home = context.home("smart-route-intro")
    app = context.launch(home, "smart-route-intro")
    pass_first_run_pages(app)
    app.find("panel", INTRO)
    app.screenshot("introduction-playing")
    app.find("push button", "Skip")
    app.wait_text("Always yours.")
    app.find("label", "Vidod Urara")
    continue_button = app.find("push button", "Continue")
    app.rest_pointer()
    shot = app.screenshot("introduction")
    # The demonstration chooses a provider a person can tell apart: it shows its own mark.
    for provider, colour in MARK_COLOURS.items():
        if mark_pixels(shot, colour) < 40:
            from driver import StepFailed
            raise StepFailed(f"the demonstration shows no mark in {provider}'s colour")
    app.click("push button", continue_button.name)
    app.absent("panel", INTRO)
    app.find("push button", "Connect a provider")
    app.screenshot("chat")
    app.quit()

    again = context.launch(home, "smart-route-intro-again")
    again.find("push button", "Connect a provider")
    if again.all_showing("panel", INTRO):
        from driver import StepFailed
        raise StepFailed("the introduction showed again after it was finished")
    again.screenshot("chat-again")
    again.quit()


ALL = [smart_route_intro]
