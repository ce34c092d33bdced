import QtQuick
import QtTest
import Quorspan.Chat
import Quorspan.ChatTest

TestCase {
    id: testCase
    name: "AttachmentPickers"
    width: 1000
    height: 760
    visible: true
    when: windowShown

    Component {
        id: chatComponent
        ChatView {
            width: testCase.width
            height: testCase.height
        }
    }

    // With a provider: the composer offers attaching only when something can be sent.
    function makeView() {
        const engine = ChatTest.newEngine()
        verify(ChatTest.connectProvider("openai"))
        const view = createTemporaryObject(chatComponent, testCase, { engine: engine })
        verify(view)
        return view
    }
    function pickers(view) {
        const found = findChild(view, "attachmentPickers")
        verify(found)
        return found
    }
    function pendingNames(view) {
        const names = []
        const list = view.viewModel.pendingAttachments
        for (let row = 0; row < list.count; ++row)
            names.push(list.data(list.index(row, 0), PendingAttachmentsModel.FilenameRole))
        return names
    }

    function test_theFlagsOpenTheirPickerAndCancellingOnlyLowersIt_data() {
        return [
            { tag: "photos", flag: "showPhotoPicker", dialog: "photoPicker", item: "Photo Library" },
            { tag: "files", flag: "showFileImporter", dialog: "fileImporter", item: "Choose File" },
        ]
    }
    function test_theFlagsOpenTheirPickerAndCancellingOnlyLowersIt(data) {
        const view = makeView()
        const dialog = pickers(view)[data.dialog]
        verify(!dialog.visible)
        // The composer's plus button opens its menu; the item asks the screen for its picker.
        const attach = findChild(view, "attachMenuSlot")
        mouseClick(attach)
        tryVerify(() => attach.openMenu !== null && attach.openMenu.opened)
        const menu = attach.openMenu
        let item = null
        for (let i = 0; i < menu.count; ++i)
            if (menu.itemAt(i).text === data.item)
                item = menu.itemAt(i)
        verify(item)
        mouseClick(item)
        tryVerify(() => view.viewModel[data.flag])
        tryVerify(() => dialog.visible)
        compare(dialog.fileMode, 1) // several files at once

        dialog.reject()
        tryVerify(() => !dialog.visible)
        compare(view.viewModel[data.flag], false)
        compare(view.viewModel.pendingAttachments.count, 0)
        compare(view.viewModel.photoItems.length, 0)
        compare(view.engine.lastError, "")

        // Lowering the flag from elsewhere closes the picker too.
        view.viewModel[data.flag] = true
        tryVerify(() => dialog.visible)
        view.viewModel[data.flag] = false
        tryVerify(() => !dialog.visible)
    }

    function test_aPickedPhotoIsReEncodedIntoThePendingList() {
        const view = makeView()
        const dialog = pickers(view).photoPicker
        const photo = ChatTest.writePhoto("beach.png")
        // What the user would click in the picker's folder.
        dialog.currentFolder = ChatTest.filesFolder()
        view.viewModel.showPhotoPicker = true
        tryVerify(() => dialog.visible)
        choose(photo)
        dialog.accept()
        tryVerify(() => view.viewModel.pendingAttachments.count === 1, 5000)
        compare(pendingNames(view), ["photo-1.jpg"])
        compare(view.viewModel.showPhotoPicker, false)
        compare(view.viewModel.photoItems.length, 0) // emptied, so the same photo again is a change
    }

    // Clicks the file's row in the open picker, as a person does. The picker lists its folder on
    // a thread of its own, and a choice made before the listing lands is lost.
    function choose(file) {
        let row = null
        tryVerify(() => {
            const listing = findChild(testCase.parent, "fileDialogListView")
            for (let i = 0; listing && i < listing.count; ++i) {
                const candidate = findChild(listing, "fileDialogDelegate" + i)
                if (candidate && String(candidate.fileUrl) === String(file))
                    row = candidate
            }
            return row !== null
        }, 5000, "the picker lists the file")
        mouseClick(row)
        tryCompare(row, "highlighted", true)
    }

    // The error line lies wholly within the list's visible height.
    function errorInView(view) {
        const list = findChild(view, "transcript")
        const line = findChild(list, "errorText")
        if (!line || !line.visible || line.text === "")
            return false
        const y = line.mapToItem(list, 0, 0).y
        return y >= 0 && y + line.height <= list.height
    }

    function test_aPickedFileJoinsThePendingListAndARefusalShowsInTheTranscript_data() {
        return [
            { tag: "in a new chat", conversation: 0 },
        ]
    }
    function test_aPickedFileJoinsThePendingListAndARefusalShowsInTheTranscript(data) {
        const view = makeView()
        const list = findChild(view, "transcript")
        if (data.conversation > 0) {
            const entries = []
            for (let i = 0; i < data.conversation; ++i)
                entries.push({ role: i % 2 === 0 ? "user" : "assistant", text: "A line long enough to wrap once or twice in the card. ".repeat(5) })
            ChatTest.seed(entries)
            tryCompare(list, "count", data.conversation)
            waitForRendering(list)
            wait(500) // the follow's scroll to the end has run
            list.positionViewAtBeginning()
            tryVerify(() => !view.viewModel.isNearBottom)
        }
        const dialog = pickers(view).fileImporter
        const note = ChatTest.writeFile("note.txt", "Pack for the trip")
        const script = ChatTest.writeFile("setup.exe", "MZ")
        for (const picked of [note, script]) {
            // What the user would click in the picker's folder.
            dialog.currentFolder = ChatTest.filesFolder()
            view.viewModel.showFileImporter = true
            tryVerify(() => dialog.visible)
            choose(picked)
            dialog.accept()
            tryVerify(() => !dialog.visible)
        }
        // Each pick is read on a thread of its own, so either may land first.
        tryVerify(() => view.engine.lastError === "File type not allowed: setup.exe", 5000)
        tryVerify(() => view.viewModel.pendingAttachments.count > 0, 5000, "the note read")
        compare(pendingNames(view), ["note.txt"])
        compare(view.viewModel.showFileImporter, false)
        // The refusal is on screen, also once the strip has grown to hold the accepted file.
        tryVerify(() => errorInView(view), 3000, "the refusal in view")
        wait(600)
        tryVerify(() => errorInView(view), 3000, "the refusal still in view once the strip has settled")
    }
}
