import QtQuick
import QtTest
import Quorspan.Composer
import Quorspan.ComposerTest

// What the composer costs the window's renderer while someone types: a blink of the caret or a key
// in a short draft redraws the composer, not every batch of the window around it.
TestCase {
    id: testCase
    name: "ComposerRebuilds"
    width: 480
    height: 320
    visible: true
    when: windowShown

    // A window with more in it than the composer: each rebuild of its render lists rebuilds these
    // batches too.
    Column {
        y: 120
        Repeater {
            model: 6
            Row {
                required property int index
                spacing: 4
                Rectangle { width: 40; height: 24; radius: 6; color: "#3366cc" }
                Text { text: "row " + parent.index + " of what the window shows"; font.pixelSize: 15 }
            }
        }
    }

    Component {
        id: editorComponent
        ComposerTextEditor {
            width: 300
            editorHeight: 34
            placeholder: "Ask anything"
            presentation: ComposerPresentationController {}
        }
    }

    function settledEditor() {
        if (!RendererRebuilds.counting)
            skip("counted from the build log of the GPU scene graph's renderer");
        const editor = createTemporaryObject(editorComponent, testCase);
        verify(editor);
        const field = findChild(editor, "composerField");
        field.forceActiveFocus();
        verify(field.activeFocus);
        waitForRendering(testCase);
        wait(100);
        RendererRebuilds.reset();
        return editor;
    }

    function test_caretBlinkRebuildsNothingElse() {
        const editor = settledEditor();
        editor.caretBlink.flashTime = 100;
        editor.caretBlink.restart();
        wait(1100); // about ten turns
        verify(editor.caretBlink.blinking);
        compare(RendererRebuilds.whole(), 0, "a blink rebuilds none of the window's batches");
    }

    function test_typingAShortDraftRebuildsNothingElse() {
        const editor = settledEditor();
        const field = findChild(editor, "composerField");
        for (let i = 0; i < 20; ++i) {
            keyClick(i % 6 === 5 ? Qt.Key_Space : Qt.Key_A + i % 26);
            waitForRendering(testCase);
        }
        compare(field.length, 20);
        // The first key hides the placeholder, which takes its text out of the scene once.
        verify(RendererRebuilds.whole() <= 1, RendererRebuilds.whole() + " of 20 keys rebuilt the whole window");
    }
}
