"""First run on a fresh home: the welcome, connect and legal pages, then the chat."""

import time

from driver import StepFailed
from journeys import ACCEPT_BOX, skip_intro


def first_run(context):
    """Welcome; "Choose a provider" opens the connect sheet and "Not now" closes it; "Set up later"
    moves on; "Privacy Policy" opens its sheet and "Done" closes it; "Start Using Quorspan" stays
    disabled until the box is ticked; then the Vidod Urara introduction, skipped, and the chat."""
    home = context.home("first-run")
    app = context.launch(home, "first-run")
    app.find("heading", "Welcome to Quorspan")
    app.wait_text("Step 1 of 3")
    if app.all_showing("push button", "Back"):
        raise StepFailed("the welcome page offers Back")
    app.rest_pointer()
    app.keep("first-run", context.readme_shots)

    app.click("push button", "Continue")
    app.find("heading", "Connect your first provider")
    app.wait_text("Step 2 of 3")
    app.click("push button", "Choose a provider")
    app.find("push button", "Not now")
    app.screenshot("connect-sheet")
    app.click("push button", "Not now")
    app.absent("push button", "Not now")
    app.screenshot("connect-page")
    app.click("push button", "Set up later")

    app.find("heading", "Review and continue")
    app.wait_text("Step 3 of 3")
    app.click("push button", "Privacy Policy")
    app.find("push button", "Done")
    app.screenshot("privacy-sheet")
    app.click("push button", "Done")
    app.absent("push button", "Done")

    # Unticked, the button does nothing: the legal page stays.
    app.click("push button", "Start Using Quorspan")
    time.sleep(1)
    app.find("heading", "Review and continue")
    app.find("push button", "Start Using Quorspan")
    app.click("check box", ACCEPT_BOX)
    app.screenshot("legal-page-ticked")
    app.click("push button", "Start Using Quorspan")
    app.absent("push button", "Start Using Quorspan")
    skip_intro(app)
    # No provider was connected: the chat invites one.
    app.find("push button", "Connect a provider")
    app.screenshot("chat")
    app.quit()


ALL = [first_run]
