"""The Vidod Urara introduction after first run: it plays once, "Continue" opens the chat, and a
restart on the same home goes straight to the chat."""

from journeys import INTRO, pass_first_run_pages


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
    app.screenshot("introduction")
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
