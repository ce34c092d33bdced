"""The settings window, opened from the chat's own header: every section, a legal document over
it, the About page, and "Done"."""

from driver import StepFailed
from journeys import open_settings, page_titled, pass_onboarding

# Sidebar row, then the title its page shows.
SECTIONS = (
    ("General", "General"),
    ("Models & Routing", "Models & Routing"),
    ("Providers", "Providers & API Keys"),
    ("Tools", "Tools"),
    ("Personalization", "Personalization"),
    ("Usage", "Usage"),
    ("Privacy", "Privacy"),
    ("Support", "Support"),
)


def settings_window(context):
    home = context.home("settings")
    context.seed(home)
    app = context.launch(home, "settings")
    pass_onboarding(app)
    open_settings(app)
    for row, title in SECTIONS:
        app.click("push button", row)
        page_titled(app, title)
    app.screenshot("support")

    # A legal document opens over the window; Escape closes it and nothing else.
    app.click("push button", "Privacy Policy")
    app.find("heading", "Quorspan Privacy Policy")
    app.screenshot("privacy-policy")
    app.key("Escape")
    app.absent("heading", "Quorspan Privacy Policy")
    app.find("push button", "Done")
    page_titled(app, "Support")

    app.click("push button", "About Quorspan")
    page_titled(app, "About Quorspan")
    app.find("label", contains="Version, ")
    app.find("push button", "Website")
    app.screenshot("about")

    app.click("push button", "Privacy")
    page_titled(app, "Privacy")
    app.find("check box", "Sync Folder Chat Sync")
    app.rest_pointer()
    app.keep("settings", context.readme_shots)
    app.click("push button", "Data handling details")
    page_titled(app, "Privacy & Routing")
    app.find("label", "Active path, Direct to your custom endpoint")
    app.screenshot("data-handling")
    # Back on Privacy, its Trust row leads to the trust page.
    app.click("push button", "Back")
    page_titled(app, "Privacy")
    app.absent("heading", "Privacy & Routing")  # a stack still sliding takes no clicks
    app.click("push button", "Privacy & Routing")
    app.find("heading", "Trust")
    app.screenshot("trust-from-settings")

    app.click("push button", "Done")
    app.absent("push button", "Done")
    if app.all_showing("heading", "Privacy & Routing"):
        raise StepFailed("the settings window stayed open after Done")
    # Each showing starts again at General.
    open_settings(app)
    app.key("Escape")
    app.absent("push button", "Done")
    app.quit()


ALL = [settings_window]
