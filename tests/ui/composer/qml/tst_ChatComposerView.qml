import QtQuick
import QtTest
import Quorspan.Composer
import Quorspan.Kit

TestCase {
    id: testCase
    name: "ChatComposerView"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component {
        id: composerComponent
        ChatComposerView {
            width: 560
            availableHeight: 400
        }
    }
    Component {
        id: recordingComponent
        VoiceRecordingControls {
            width: 400
        }
    }
    Component {
        id: stripComponent
        ComposerAttachmentStrip {
            width: 400
            height: 48
        }
    }
    Component {
        id: listComponent
        ListModel {}
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function named(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }

    function test_withoutAProviderTheCardIsOneButtonThatAsksToConnect() {
        const view = createTemporaryObject(composerComponent, testCase)
        verify(view)
        const spy = createTemporaryObject(spyComponent, testCase, { target: view, signalName: "connectRequested" })
        const card = named(view, "composerCard")
        const element = named(view, "unavailableCard")
        verify(view.composer.isUnavailable)
        verify(element.visible)
        compare(element.width, card.width)
        compare(element.height, card.height)
        compare(element.Accessible.role, Accessible.Button)
        compare(element.Accessible.name, "Connect a provider to send a message")
        compare(element.Accessible.description, "Opens provider setup")
        verify(named(view, "composerField").Accessible.ignored)
        compare(card.opacity, 0.92)
        compare(card.height, 56)
        // Only the editor shows, disabled, with the connect placeholder.
        verify(!named(view, "composerPrimaryButton").visible)
        verify(!named(view, "attachMenuSlot").visible)
        const editor = named(view, "composerEditor")
        compare(editor.placeholder, "Connect a provider to send a message")
        verify(!editor.isEnabled)
        mouseClick(card)
        compare(spy.count, 1)
        verify(!view.focused)
    }

    function test_recordingControlsReadTheirLabels() {
        const controls = createTemporaryObject(recordingComponent, testCase)
        verify(controls)
        const cancel = named(controls, "cancelDictationButton")
        const confirm = named(controls, "confirmDictationButton")
        compare(cancel.Accessible.name, "Cancel dictation")
        compare(named(controls, "listeningText").Accessible.name, "Listening\u2026")
        compare(confirm.Accessible.name, "Confirm dictation")
        const cancelled = createTemporaryObject(spyComponent, testCase, { target: controls, signalName: "cancel" })
        const confirmed = createTemporaryObject(spyComponent, testCase, { target: controls, signalName: "confirm" })
        mouseClick(cancel)
        mouseClick(confirm)
        compare(cancelled.count, 1)
        compare(confirmed.count, 1)
    }

    function test_theStripShowsDocumentsForWhatDoesNotDecodeAndRemovesById() {
        const list = createTemporaryObject(listComponent, testCase)
        list.append({ id: "1", filename: "notes.txt", isImage: false, thumbnailSource: "" })
        list.append({ id: "2", filename: "broken.png", isImage: true,
                      thumbnailSource: "image://quorspan-thumbnail/unknown" })
        const strip = createTemporaryObject(stripComponent, testCase, { model: list })
        verify(strip)
        compare(strip.Accessible.name, "Attachments")
        const removed = createTemporaryObject(spyComponent, testCase, { target: strip, signalName: "removeRequested" })
        tryVerify(() => strip.count === 2 && strip.itemAtIndex(1) !== null)
        const broken = strip.itemAtIndex(1)
        tryVerify(() => !broken.showsImage, 3000)
        compare(broken.width, 68)
        verify(named(broken, "documentTile").visible)
        compare(named(broken, "documentName").text, "broken.png")
        const remove = named(broken, "removeAttachmentButton")
        compare(remove.Accessible.name, "Remove broken.png")
        mouseClick(remove, 36, 4)
        compare(removed.count, 1)
        compare(removed.signalArguments[0][0], "2")
    }
}
