import QtQuick
import QtTest
import Quorspan.Composer
import Quorspan.Kit
import Quorspan.ComposerTest

TestCase {
    id: testCase
    name: "ComposerTextEditor"
    width: 480
    height: 320
    visible: true
    when: windowShown

    Component {
        id: editorComponent
        ComposerTextEditor {
            width: 300
            editorHeight: 34
            placeholder: "Ask anything"
            presentation: ComposerPresentationController {}
        }
    }

    Component {
        id: spyComponent
        SignalSpy { signalName: "reported" }
    }

    TextMetrics { id: metrics }

    // Frames the test window draws.
    property int frames: 0
    Connections {
        target: testCase.Window.window
        function onFrameSwapped() { testCase.frames++; }
    }
    FontMetrics { id: fontMetrics }

    function makeEditor(properties) {
        const editor = createTemporaryObject(editorComponent, testCase, properties || {});
        verify(editor);
        return editor;
    }
    function measurerOf(editor) {
        const measurer = findChild(editor, "composerTextMeasurer");
        verify(measurer);
        return measurer;
    }
    function spyOn(editor) {
        return createTemporaryObject(spyComponent, testCase, { target: measurerOf(editor) });
    }
    function fieldOf(editor) { return findChild(editor, "composerField"); }
    function placeholderOf(editor) { return findChild(editor, "composerPlaceholder"); }

    function test_widthRule() {
        const editor = makeEditor();
        const spy = spyOn(editor);
        editor.width = 300.4;
        compare(spy.count, 0, "a move of half a point or less measures nothing");
        editor.width = 301;
        compare(spy.count, 1);
        compare(measurerOf(editor).measuredWidth, 301);
    }

    function test_nothingBeforeAWidth_data() {
        return [{ tag: "empty", draft: "" }, { tag: "text", draft: "hello there" }];
    }
    function test_nothingBeforeAWidth(data) {
        const editor = makeEditor({ width: 0, draft: data.draft });
        const spy = spyOn(editor);
        editor.draft = data.draft + " more";
        editor.editorHeight = 80;
        editor.editorHeight = 30;
        compare(spy.count, 0);
        compare(editor.presentation.measuredTextHeight, 22);
    }

    function test_emptyDraftMeasuresOneLine() {
        const editor = makeEditor({ width: 0 });
        const spy = spyOn(editor);
        editor.width = 280;
        compare(spy.count, 1);
        const reported = spy.signalArguments[0];
        verify(reported[0] > 0);
        compare(reported[0], Math.ceil(fieldOf(editor).contentHeight));
        fontMetrics.font = fieldOf(editor).font;
        compare(reported[1], Math.ceil(fontMetrics.lineSpacing));
    }

    function test_modeCrossingMeasuresOnceWithTheNewDeduction() {
        // A text that fits the full width but not the width less 20 points.
        metrics.font = fieldOf(makeEditor()).font;
        metrics.text = "A composer line that fits";
        const width = Math.ceil(metrics.advanceWidth) + 10;
        const editor = makeEditor({ width: width, draft: metrics.text });
        const spy = spyOn(editor);
        editor.editorHeight = 52;
        // Measured once the new height has been taken, not while it is being written.
        tryCompare(spy, "count", 1, 5000, "single-line to multi-line");
        const twoLines = spy.signalArguments[0][0];
        editor.editorHeight = 60;
        wait(0);
        compare(spy.count, 1, "no crossing, no measurement");
        editor.editorHeight = 34;
        tryCompare(spy, "count", 2, 5000, "multi-line to single-line");
        const oneLine = spy.signalArguments[1][0];
        verify(twoLines > oneLine, "the multi-line width is 20 points narrower: " + twoLines + " vs " + oneLine);
    }

    function test_applicationFontChangeMeasuresAgain() {
        const editor = makeEditor({ draft: "hello" });
        const spy = spyOn(editor);
        const before = ApplicationFont.pointSize();
        ApplicationFont.setPointSize(before * 2);
        tryCompare(spy, "count", 1);
        ApplicationFont.setPointSize(before);
        tryCompare(spy, "count", 2);
        wait(50);
        compare(spy.count, 2, "one measurement per change, with the new body font");
        verify(spy.signalArguments[0][1] > spy.signalArguments[1][1]);
    }

    function test_measurementMatchesTheField_data() {
        return [
            { tag: "one word", draft: "Hello" },
            { tag: "wrapped paragraph", draft: "The quick brown fox jumps over the lazy dog while the composer keeps "
                + "measuring every line it wraps, word by word, until the paragraph ends." },
            { tag: "three explicit lines", draft: "first\nsecond\nthird" },
            { tag: "long word", draft: "x".repeat(3000) },
        ];
    }
    function test_measurementMatchesTheField(data) {
        const editor = makeEditor({ editorHeight: 100, width: 0 });
        editor.draft = data.draft;
        const spy = spyOn(editor);
        editor.width = 300;
        compare(spy.count, 1);
        const field = fieldOf(editor);
        compare(field.width - field.leftPadding - field.rightPadding, 280);
        compare(spy.signalArguments[0][0], Math.ceil(field.contentHeight) + field.topPadding + field.bottomPadding,
                "the text and the padding around it");
    }

    // Given the height it asked for, a multi-line editor shows its last line whole, a padding
    // above its bottom edge (the controls sit right under it), without scrolling.
    function test_theHeightAskedForHoldsTheLastLine_data() {
        return [
            { tag: "two lines", draft: "first\nsecond" },
            { tag: "five lines", draft: "one\ntwo\nthree\nfour\nfive" },
            { tag: "a wrapped paragraph", draft: "The quick brown fox jumps over the lazy dog while the composer "
                + "keeps measuring every line it wraps, word by word, until the paragraph ends." },
        ];
    }
    function test_theHeightAskedForHoldsTheLastLine(data) {
        const editor = makeEditor({ editorHeight: 52, width: 0, draft: data.draft });
        const spy = spyOn(editor);
        editor.width = 300;
        compare(spy.count, 1);
        editor.editorHeight = Math.max(52, spy.signalArguments[0][0]);
        const field = fieldOf(editor);
        const scroller = findChild(editor, "composerEditorScroller");
        waitForRendering(editor);
        verify(field.topPadding + field.contentHeight + 10 <= editor.height,
               "last line ends at " + (field.topPadding + field.contentHeight) + " in " + editor.height);
        compare(scroller.contentY, 0);
        verify(!scroller.interactive, "nothing to scroll");
    }

    function test_layoutModes() {
        const editor = makeEditor({ draft: "Hi" });
        const field = fieldOf(editor);
        compare(editor.height, 34);
        compare(field.leftPadding, 0);
        compare(field.topPadding, 0);
        const scroller = findChild(editor, "composerEditorScroller");
        fuzzyCompare(scroller.y + scroller.height / 2, 17, 0.5, "one line, vertically centred");
        editor.editorHeight = 52;
        compare(editor.height, 52);
        compare(field.leftPadding, 10);
        compare(field.rightPadding, 10);
        compare(field.topPadding, 10);
        compare(field.bottomPadding, 10);
        compare(scroller.y, 0);
        compare(scroller.height, 52);
    }

    function test_placeholderOnlyWhileEmpty() {
        const editor = makeEditor();
        const placeholder = placeholderOf(editor);
        verify(placeholder.visible);
        compare(placeholder.text, "Ask anything");
        verify(Qt.colorEqual(placeholder.color, QuorTheme.secondaryLabel));
        verify(Qt.colorEqual(fieldOf(editor).color, QuorTheme.composerForeground));
        verify(Qt.colorEqual(fieldOf(editor).selectionColor, QuorTheme.runtime.accent));
        compare(fieldOf(editor).font, QuorTheme.body);
        compare(fieldOf(editor).Accessible.name, "Ask anything");
        editor.draft = "a";
        verify(!placeholder.visible);
    }

    function test_tapFocusesAndTypingReportsTheDraft() {
        const editor = makeEditor({ editorHeight: 80 });
        const edits = createTemporaryObject(spyComponent, testCase, { target: editor, signalName: "draftEdited" });
        const focus = createTemporaryObject(spyComponent, testCase, { target: editor, signalName: "focusEdited" });
        mouseClick(editor, editor.width - 5, editor.height - 5);
        verify(fieldOf(editor).activeFocus);
        compare(focus.count, 1);
        compare(focus.signalArguments[0][0], true);
        keyClick(Qt.Key_H);
        compare(edits.count, 1);
        compare(edits.signalArguments[0][0], "h");
    }

    function test_disabledEditor() {
        const editor = makeEditor({ isEnabled: false });
        const focus = createTemporaryObject(spyComponent, testCase, { target: editor, signalName: "focusEdited" });
        verify(placeholderOf(editor).visible);
        mouseClick(editor, 10, editor.height / 2);
        verify(!fieldOf(editor).activeFocus);
        compare(focus.count, 0);
        verify(fieldOf(editor).Accessible.ignored);
        verify(placeholderOf(editor).Accessible.ignored);
        editor.focused = true;
        verify(!fieldOf(editor).activeFocus);
    }

    Component {
        id: formComponent
        Column {
            property alias editor: editor
            property alias before: before
            property alias after: after
            Rectangle { id: before; objectName: "before"; width: 20; height: 20; activeFocusOnTab: true }
            ComposerTextEditor {
                id: editor
                width: 300
                editorHeight: 34
                presentation: ComposerPresentationController {}
            }
            Rectangle { id: after; objectName: "after"; width: 20; height: 20; activeFocusOnTab: true }
        }
    }

    // Tab leaves the composer for the next control and Shift+Tab for the one before; neither
    // types into the draft.
    function test_tabMovesFocusOn() {
        const form = createTemporaryObject(formComponent, testCase)
        const field = findChild(form.editor, "composerField")
        field.forceActiveFocus()
        keyClick("a")
        keyClick(Qt.Key_Tab)
        verify(form.after.activeFocus, "Tab moved on")
        compare(field.text, "a")
        form.before.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(field.activeFocus, "Tab reaches the composer")
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(form.before.activeFocus, "Shift+Tab moved back")
        compare(field.text, "a")
    }

    // The caret blinks from one clock at the flash time (0: steady) and rests, shown, once the
    // user has stopped typing; a resting caret redraws nothing, neither from that clock nor from
    // the field's own.
    function test_caretRestsWithoutInput_data() {
        return [
            { tag: "a steady caret (flash time 0)", flashTime: 0, idleTimeoutMs: 10000 },
            { tag: "blinking, then resting", flashTime: 200, idleTimeoutMs: 700 },
        ];
    }
    function test_caretRestsWithoutInput(data) {
        const editor = makeEditor();
        editor.caretBlink.flashTime = data.flashTime;
        editor.caretBlink.idleTimeoutMs = data.idleTimeoutMs;
        const field = fieldOf(editor);
        field.forceActiveFocus();
        const caret = findChild(field, "composerCaret");
        verify(caret);
        verify(caret.visible);
        // Lit and dark stay just inside full and none, so a blink does not rebuild the whole window.
        const lit = () => caret.opacity > 0.99 && caret.opacity < 1;
        verify(lit());
        if (data.flashTime > 0) {
            verify(editor.caretBlink.blinking);
            tryVerify(() => caret.opacity > 0 && caret.opacity < 0.01, 1000, "the caret blinks");
            tryCompare(editor.caretBlink, "blinking", false, 3000, "and rests after the idle time");
        } else {
            verify(!editor.caretBlink.blinking, "a flash time of 0 runs no clock");
        }
        verify(lit(), "resting shown");

        waitForRendering(testCase);
        testCase.frames = 0;
        wait(1200); // longer than two turns of the platform's 1 s flash time
        compare(testCase.frames, 0, "nothing redraws at rest");
        verify(lit());

        keyClick(Qt.Key_A);
        compare(editor.caretBlink.blinking, data.flashTime > 0, "typing blinks the caret again");
        verify(lit());
    }
}
