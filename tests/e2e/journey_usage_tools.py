"""The settings window's "Usage" and "Tools" pages, reached from the chat header after a reply
from the local provider: the session's cost and the custom endpoint's token counts, resetting
them, and the master tools switch disabling and restoring the per-tool switches."""

import time

import pyatspi

from driver import StepFailed, _poll
from journeys import open_settings, page_titled, seeded_chat, send

# The local provider reports 1,250 prompt and 48 completion tokens for each streamed reply.
TOOLS = (("Current Time", True), ("Calculator", True), ("Web Search", True), ("URL Reader", False))


def _state(acc, state):
    return acc.getState().contains(state)


def expect_tool_rows(app):
    """Each tool's switch shows its fresh-store value."""
    for name, on in TOOLS:
        _poll(f"{name!r} {'on' if on else 'off'}",
              lambda name=name, on=on: _state(app.find("check box", name), pyatspi.STATE_CHECKED) == on, 10)


def expect_tool_rows_disabled(app):
    """Qt 6.4 reports a disabled control as enabled over AT-SPI, so this checks what a person
    sees: a click on a tool's switch changes nothing while model tools are off."""
    for name, _on in TOOLS:
        app.click("check box", name)
    time.sleep(0.5)
    expect_tool_rows(app)


def usage_and_tools(context):
    app = seeded_chat(context, "usage-tools")
    send(app, "Hello")
    app.wait_text("watch it grow on the screen.", timeout=30)

    open_settings(app)
    app.click("push button", "Usage")
    page_titled(app, "Usage")
    app.find("label", contains="This chat (session), $")
    app.find("label", contains="Estimated total (tracked), $")
    row = app.find("label", contains="In 1,250").name or ""
    for part in ("Custom endpoint", "Out 48", "Est. $"):
        if part not in row:
            raise StepFailed(f"the custom endpoint's usage row lacks {part!r}: {row!r}")
    app.find("spin button", "Session cap")
    app.rest_pointer()
    app.screenshot("usage")

    app.click("push button", "Reset Usage Stats")
    app.find("dialog", "Reset usage statistics?")
    app.find("label", "This clears token counts and estimated costs.")
    app.screenshot("usage-reset-question")
    app.click("push button", "Reset")
    app.absent("dialog", "Reset usage statistics?")
    app.find("label", "No usage recorded yet.")
    app.absent("label", row)
    # The session still cost something, so its rows stay.
    app.find("label", contains="This chat (session), $")
    app.find("label", "Estimated total (tracked), $0.00")

    app.click("push button", "Tools")
    page_titled(app, "Tools")
    allow = app.find("check box", "Allow model tools")
    if not _state(allow, pyatspi.STATE_CHECKED):
        raise StepFailed("model tools were not allowed on a fresh store")
    expect_tool_rows(app)
    app.click("check box", "Allow model tools")
    _poll("model tools switched off",
          lambda: not _state(app.find("check box", "Allow model tools"), pyatspi.STATE_CHECKED), 10)
    expect_tool_rows_disabled(app)
    app.rest_pointer()
    app.screenshot("tools-off")
    app.click("check box", "Allow model tools")
    _poll("model tools switched on",
          lambda: _state(app.find("check box", "Allow model tools"), pyatspi.STATE_CHECKED), 10)
    expect_tool_rows(app)
    # Enabled again: a switch takes a click, and a second click puts it back.
    app.click("check box", "URL Reader")
    _poll("'URL Reader' on", lambda: _state(app.find("check box", "URL Reader"), pyatspi.STATE_CHECKED), 10)
    app.click("check box", "URL Reader")
    expect_tool_rows(app)
    app.screenshot("tools-on")

    app.click("push button", "Done")
    app.absent("push button", "Done")
    app.quit()


ALL = [usage_and_tools]
