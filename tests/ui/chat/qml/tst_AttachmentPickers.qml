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
        dialog.selectedFile = photo
        view.viewModel.showPhotoPicker = true
        tryVerify(() => dialog.visible)
        dialog.accept()
        tryVerify(() => view.viewModel.pendingAttachments.count === 1, 5000)
        compare(pendingNames(view), ["photo-1.jpg"])
        compare(view.viewModel.showPhotoPicker, false)
        compare(view.viewModel.photoItems.length, 0) // emptied, so the same photo again is a change
    }

    function test_aPickedFileJoinsThePendingListAndARefusalShowsInTheTranscript() {
        const view = makeView()
        const dialog = pickers(view).fileImporter
        const note = ChatTest.writeFile("note.txt", "Pack for the trip")
        const script = ChatTest.writeFile("setup.exe", "MZ")
        for (const picked of [note, script]) {
            // What the user would click in the picker's folder.
            dialog.currentFolder = ChatTest.filesFolder()
            dialog.selectedFile = picked
            view.viewModel.showFileImporter = true
            tryVerify(() => dialog.visible)
            dialog.accept()
            tryVerify(() => !dialog.visible)
        }
        tryVerify(() => view.engine.lastError === "File type not allowed: setup.exe", 5000)
        compare(pendingNames(view), ["note.txt"])
        compare(view.viewModel.showFileImporter, false)
    }
}
