pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Quorspan.Chat

// The photo picker and the file importer, opened by the view model's flags and drawn inside
// the window (never a window of their own, so opening one leaves the application active).
// Choosing hands the files to the intake; cancelling only lowers the flag.
Item {
    id: root

    required property ChatViewModel viewModel

    readonly property alias photoPicker: photoDialog
    readonly property alias fileImporter: fileDialog

    FileDialog {
        id: photoDialog
        objectName: "photoPicker"
        title: "Photos"
        fileMode: FileDialog.OpenFiles
        options: FileDialog.DontUseNativeDialog | FileDialog.ReadOnly
        nameFilters: ["Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.tif *.tiff *.heic *.heif *.avif *.PNG *.JPG *.JPEG *.HEIC)"]
        // The intake keeps the first five of a larger selection.
        onAccepted: {
            root.viewModel.showPhotoPicker = false
            root.viewModel.photoItems = selectedFiles
        }
        onRejected: root.viewModel.showPhotoPicker = false
    }

    FileDialog {
        id: fileDialog
        objectName: "fileImporter"
        title: "Files"
        fileMode: FileDialog.OpenFiles
        options: FileDialog.DontUseNativeDialog | FileDialog.ReadOnly
        onAccepted: {
            root.viewModel.showFileImporter = false
            root.viewModel.handleFileImport(selectedFiles)
        }
        onRejected: root.viewModel.showFileImporter = false
    }

    function follow(dialog, shown) {
        if (shown && !dialog.visible)
            dialog.open()
        else if (!shown && dialog.visible)
            dialog.close()
    }

    Connections {
        target: root.viewModel
        function onShowPhotoPickerChanged() { root.follow(photoDialog, root.viewModel.showPhotoPicker) }
        function onShowFileImporterChanged() { root.follow(fileDialog, root.viewModel.showFileImporter) }
    }
    Component.onCompleted: {
        follow(photoDialog, viewModel.showPhotoPicker)
        follow(fileDialog, viewModel.showFileImporter)
    }
}
