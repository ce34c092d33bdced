"""A finished reply: its Markdown as blocks, its code block's copy, and the action bar; a long
reply that finishes with its end on screen and its top built after it."""

import time

from driver import StepFailed, _focused, _poll
from journey_general_appearance import choose
from journeys import (MESSAGE_FIELDS, extents, first_of, open_section, open_settings, seeded_chat, send,
                      wait_for_run_end)

SECRET = "sk-e2eplaceholder0123456789abcdefghij"


def reply_actions(context):
    """Ask for code: the reply shows a heading, badges, a code card labelled PYTHON and a table;
    "Copy code" leaves the code with its key redacted (pasted into the composer to read it);
    the bar rates the reply and opens "Select text", which shows the reply as written."""
    app = seeded_chat(context, "reply-actions")
    send(app, "Show me some code")
    app.wait_text("That is the whole script.", timeout=30)
    app.find("push button", "Rate response", timeout=15)
    app.wait_text("PYTHON")
    app.wait_text("Reading the settings")
    app.wait_text("one way")
    app.screenshot("reply-blocks")
    app.keep("chat-reply-actions", context.readme_shots)

    # The code's key stays on the card; the clipboard gets the marker.
    app.wait_text(SECRET)
    app.click("push button", "Copy code")
    field = first_of(app, "text", MESSAGE_FIELDS)
    app.click_into("text", field)
    app.key("ctrl+v")
    _poll("the pasted code in the composer",
          lambda: "print(len(key))" in app.text_of(app.find("text", field)), 10)
    pasted = app.text_of(app.find("text", field))
    if SECRET in pasted or "[redacted-api-key]" not in pasted:
        raise AssertionError("the copied code was not redacted: " + pasted)
    app.key("ctrl+a")
    app.key("BackSpace")

    # Rating. The composer keeps the focus and its open card while a menu of the bar is open, so
    # nothing moves under the menu; each is still clicked once at rest.
    def rated():
        return app.find("push button", "Rate response").description == "Marked good"

    for _attempt in range(3):
        app.click("push button", "Rate response", still=True)
        app.click("menu item", "Good response", still=True)
        # The menu closes in the same step that rates the reply: closed without a rating, the
        # click landed beside the item and is made again.
        _poll("the rating menu to close", lambda: not app.all_showing("menu item", "Good response"), 10)
        if rated():
            break
    _poll("the rating to show", rated, 10)
    app.screenshot("rated")

    # The menu opened over the focused composer stays by its button: the card does not fold and
    # move the bar away from it (the "Rate response" beside it marks where the bar is).
    app.click_into("text", field)
    bar_before = tuple(extents(app.still("push button", "Rate response")[0]))
    app.click("push button", "More response actions")
    app.still("menu item", "Select text", hold=1.0)
    bar_after = tuple(extents(app.find("push button", "Rate response")))
    if bar_after != bar_before:
        raise StepFailed(f"the bar moved from {bar_before} to {bar_after} under its open menu")
    app.screenshot("more-menu")
    # Escape closes it and gives the keys back to the composer.
    app.key("Escape")
    app.absent("menu item", "Select text")
    _poll("the keys back in the composer", lambda: _focused(app.find("text", field)), 10)
    # The text as written, in its own sheet.
    app.click("push button", "More response actions")
    app.click("menu item", "Select text")
    app.wait_text("```python")
    app.screenshot("select-text")
    app.click("push button", "Done")
    app.absent("push button", "Done")
    app.quit()



def scroll_up_to(app, words, what):
    """Scrolls the transcript up with the wheel until `words` are on screen."""
    def reached():
        app.scroll_over(400, 300, clicks=-40)
        try:
            return app.wait_text(words, timeout=0.5)
        except AssertionError:
            return None

    _poll(f"{what}, scrolled to", reached, 60)


def long_reply(context):
    """A reply far taller than the window finishes with its end on screen as Markdown and the
    action bar under it; scrolled to its top, the first step is there too, built after the end."""
    app = seeded_chat(context, "long-reply")
    wait_for_run_end(app, send(app, "Write the long guide"))
    app.wait_text("That was the last step.")
    app.find("push button", "Rate response", timeout=15)
    app.wait_text("Step 120 explains one part of the guide")
    app.rest_pointer()
    app.screenshot("long-reply-end")
    # The same end in the dark scheme, chosen in the settings and left with Escape.
    open_settings(app)
    open_section(app, "General")
    choose(app, "Dark")
    app.key("Escape")
    app.absent("push button", "Done")
    app.wait_text("That was the last step.")
    app.rest_pointer()
    app.screenshot("long-reply-end-dark")

    scroll_up_to(app, "Step 1 explains one part of the guide", "the reply's first step")
    app.rest_pointer()
    app.screenshot("long-reply-top")
    app.quit()


def long_paragraph(context):
    """A reply of one paragraph far longer than the window finishes as one paragraph: its end on
    screen with the action bar under it, in the light scheme and the dark; scrolled to its top,
    its first words, the lines in between without a gap."""
    app = seeded_chat(context, "long-paragraph")
    wait_for_run_end(app, send(app, "Write one long paragraph"))
    app.wait_text("And so the paragraph ends here.")
    app.find("push button", "Rate response", timeout=15)
    app.rest_pointer()
    app.screenshot("long-paragraph-end")
    open_settings(app)
    open_section(app, "General")
    choose(app, "Dark")
    app.key("Escape")
    app.absent("push button", "Done")
    app.wait_text("And so the paragraph ends here.")
    app.rest_pointer()
    app.screenshot("long-paragraph-end-dark")
    # From the field, the keys reach the reply's bar under the paragraph, its focus shown.
    field = first_of(app, "text", MESSAGE_FIELDS)
    app.click_into("text", field)
    rate = app.find("push button", "Rate response")

    def reached_after_press():
        # The focus reaches the bus a moment after the key: read too soon, the bar's button is
        # passed unseen and the next press moves on.
        try:
            return _poll("the keys on \"Rate response\"", lambda: _focused(rate), 0.5)
        except StepFailed:
            return False

    for _press in range(12):
        if _focused(rate):
            break
        app.key("shift+Tab")
        if reached_after_press():
            break
    if not _focused(rate):
        raise StepFailed("Shift+Tab from the field did not reach \"Rate response\"")
    app.rest_pointer()
    app.screenshot("long-paragraph-rate-focused-dark")

    scroll_up_to(app, "The paragraph starts here.", "the paragraph's first words")
    app.rest_pointer()
    app.screenshot("long-paragraph-top-dark")
    app.quit()


def stop_keeps_the_end(context):
    """Below a reply far taller than the window, in the dark scheme, a slow story streams (its
    lines on screen as they come) and "Stop generating" is pressed after its first lines: the
    list stays at its end, the stopped reply's action bar at the bottom above the composer, not
    scrolled away under the header."""
    app = seeded_chat(context, "stop-keeps-end")
    wait_for_run_end(app, send(app, "Write the long guide"))
    app.wait_text("That was the last step.")
    open_settings(app)
    open_section(app, "General")
    choose(app, "Dark")
    app.key("Escape")
    app.absent("push button", "Done")
    send(app, "Tell a slow story")
    app.wait_text("line 3 of the story", timeout=30)
    app.screenshot("streaming-story-dark")
    app.click("push button", "Stop generating")
    app.find("push button", "Send message")
    field = app.find("text", "Follow up\u2026")
    expect_stopped_reply_at_the_bottom(app, extents(field)[1], "stopped-reply-end")
    app.quit()


def expect_stopped_reply_at_the_bottom(app, composer_top, shot):
    """The lowest action bar on screen (the stopped reply's) lies at the bottom of the list, just
    above the composer, and stays there once everything has settled."""
    def bar_at_the_bottom():
        bars = [extents(acc) for acc in app.all_showing("push button", "Rate response")]
        if not bars:
            return None
        lowest = max(bars, key=lambda box: box[1])
        return lowest if composer_top - 220 < lowest[1] and lowest[1] + lowest[3] <= composer_top else None

    _poll("the stopped reply's action bar at the bottom, above the composer", bar_at_the_bottom, 15)
    app.rest_pointer()
    app.screenshot(shot)
    if not bar_at_the_bottom():
        raise StepFailed("the stopped reply's action bar left the bottom of the list")


def _wait_for_focus(acc, seconds):
    deadline = time.monotonic() + seconds
    while not _focused(acc) and time.monotonic() < deadline:
        time.sleep(0.05)


def stop_from_the_keyboard_keeps_the_end(context):
    """In the smallest window, below two replies with code, tables and the route banner, a slow
    story streams and "Stop generating" is reached by Tab and pressed with Space after its first
    lines: the list stays at its end (the stopped story on screen, its action bar at the bottom
    above the composer) and the keys are back in the field for a follow-up."""
    from journey_settings_keyboard import smallest_window
    app = seeded_chat(context, "stop-by-keys")
    smallest_window(app)
    for _ in range(2):
        wait_for_run_end(app, send(app, "Show me some code"))
        app.wait_text("That is the whole script.")
    button = send(app, "Tell a slow story")
    app.wait_text("line 2 of the story", timeout=30)
    app.screenshot("streaming-story")
    field = first_of(app, "text", MESSAGE_FIELDS)
    for _press in range(4):
        if _focused(button):
            break
        app.key("Tab")
        # The focus reaches the bus a moment after the key on a busy machine: a Tab pressed before
        # it has would step past the button.
        _wait_for_focus(button, 1.5)
    if not _focused(button) or button.name != "Stop generating":
        raise StepFailed("Tab from the field did not reach \"Stop generating\"")
    app.key("space")
    _poll("the run to end", lambda: button.name == "Send message", 15)
    _poll("the keys back in the field", lambda: _focused(app.find("text", field)), 10)
    app.wait_text("line 1 of the story")
    expect_stopped_reply_at_the_bottom(app, extents(app.find("text", field))[1], "stopped-by-keys")
    app.quit()


ALL = [reply_actions, long_reply, long_paragraph, stop_keeps_the_end, stop_from_the_keyboard_keeps_the_end]
