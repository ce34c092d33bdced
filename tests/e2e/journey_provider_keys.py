"""A provider's key page, as a screen reader meets it: opened from the empty chat's "Connect a
provider", it names its heading, its key field and its notes, and the key typed in is heard only
as mask characters. Nothing is saved: the provider's real service is never asked."""

from driver import _poll, _walk, _showing, _name
from journeys import expect_key_masked, pass_onboarding

PROVIDER = "Mistral"
PROVIDER_SPOKEN = "Mistral AI"
KEY = "sk-e2e-never-sent-0123456789abcdefghij"
VERIFY_NOTE = ("Verification asks the provider for its model list. Your key is sent only in that direct request "
               "and is never logged by Quorspan.")


def provider_row(app, name):
    """The catalogue's row of `name`, known by what it does."""
    def probe():
        rows = [acc for acc in _walk(app.root)
                if _showing(acc) and _name(acc).startswith(name + ",")
                and (getattr(acc, "description", "") or "") == "Opens API key setup"]
        return rows[0] if len(rows) == 1 else None
    return _poll(f"the catalogue row of {name}", probe, 15)


def key_page_reads_out(context):
    home = context.home("provider-keys")
    app = context.launch(home, "provider-keys")
    pass_onboarding(app)
    app.click("push button", "Connect a provider")
    app.find("heading", "Connect a provider")
    # A catalogue that could not be loaded offers "Try Again".
    retry = app.all_showing("push button", "Try Again")
    if retry:
        app.click("push button", "Try Again")
    row = provider_row(app, PROVIDER_SPOKEN)
    app.click(row.getRoleName(), row.name)
    app.find("heading", PROVIDER)
    app.find("label", VERIFY_NOTE)
    # The key page slides in; the field is typed into once it has the focus.
    key_field = app.click_into("password text", "API key")
    app.type(KEY)
    _poll("the whole key in the key field", lambda: len(app.text_of(key_field)) == len(KEY), 30)
    expect_key_masked(app, key_field, KEY)
    app.screenshot("key-page")
    app.click("push button", "Back")
    app.find("heading", "Connect a provider")
    app.click("push button", "Not now")
    app.absent("heading", "Connect a provider")
    app.quit()


ALL = [key_page_reads_out]
