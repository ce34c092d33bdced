import QtQuick
import QtTest
import Quorspan.Chat

// The unseen reply built once after the window's first frame: a view of every block kind, made
// in no window, and gone again before the warm-up reports that it is done.
TestCase {
    id: testCase
    name: "ReplyWarmUp"
    width: 400
    height: 300
    visible: true
    when: windowShown

    // What each built reply showed, and how many reply views were made and destroyed.
    property var built: []
    property int made: 0
    property int gone: 0

    function kindsIn(message) {
        const column = findChild(message, "blockColumn")
        let names = []
        for (let i = 0; i < column.children.length; ++i) {
            const name = column.children[i].objectName
            if (name.endsWith("Block"))
                names.push(name)
        }
        return names.sort()
    }

    Component {
        id: warmUpComponent
        ReplyWarmUp {
            reply: Component {
                MarkdownMessage {
                    Component.onCompleted: testCase.made++
                    Component.onDestruction: testCase.gone++
                }
            }
            onSampleBuilt: reply => testCase.built.push({ kinds: testCase.kindsIn(reply), complete: reply.complete,
                                                           inWindow: reply.Window.window !== null || reply.parent !== null })
        }
    }

    function test_buildsEveryKindOutOfTheWindowAndDropsIt() {
        testCase.built = []
        testCase.made = 0
        testCase.gone = 0
        const warmUp = createTemporaryObject(warmUpComponent, testCase, { window: testCase.Window.window })
        verify(warmUp)
        verify(!warmUp.done)
        // Nothing is built until the window draws a frame.
        wait(300)
        compare(testCase.built.length, 0)
        testCase.Window.window.update()
        tryVerify(() => warmUp.done, 5000)
        compare(testCase.built.length, 1)
        compare(testCase.made, 1)
        compare(testCase.gone, 1)
        const reply = testCase.built[0]
        compare(reply.kinds, ["codeBlock", "dividerBlock", "headingBlock", "headingBlock", "headingBlock", "orderedListBlock",
                              "paragraphBlock", "quoteBlock", "tableBlock", "unorderedListBlock"])
        verify(reply.complete)
        verify(!reply.inWindow)
        // Once is enough, whatever the window draws afterwards.
        testCase.Window.window.update()
        wait(300)
        compare(testCase.built.length, 1)
    }

    // Destroyed at several moments between the frame and the end of the build: whatever was made
    // of the reply goes with it.
    function test_goneWhileBuildingLeavesNothing_data() {
        return [90, 100, 105, 110, 120, 140].map(ms => ({ tag: ms + " ms", ms: ms }))
    }
    function test_goneWhileBuildingLeavesNothing(data) {
        testCase.made = 0
        testCase.gone = 0
        const warmUp = warmUpComponent.createObject(testCase, { window: testCase.Window.window })
        testCase.Window.window.update()
        wait(data.ms)
        warmUp.destroy()
        // A reply abandoned half-built is destroyed without having completed.
        tryVerify(() => testCase.gone >= testCase.made, 2000)
        // Nor does an abandoned build complete later.
        wait(300)
        verify(testCase.gone >= testCase.made, testCase.made + " made, " + testCase.gone + " gone")
    }
}
