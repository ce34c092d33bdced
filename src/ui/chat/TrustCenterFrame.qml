import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// The trust page in the chat's sheet, with the chat's own "Done" at the trailing end of the
// page's title bar, as every sheet has it, whatever the page shows; without a page, a titled
// stand-in with the same bar.
Item {
    id: frame

    property Component page: null
    property QtObject engine: null
    signal done()

    Loader {
        anchors.fill: parent
        // The page takes the keys at once (a Loader is a focus scope).
        focus: true
        sourceComponent: frame.page ? frame.page : standIn
        onLoaded: {
            if ("engine" in item)
                item.engine = frame.engine
            if ("trailingAction" in item)
                item.trailingAction = doneAction
        }
    }
    Component {
        id: doneAction
        QuorDoneButton {
            objectName: "trustCenterDoneButton"
            onClicked: frame.done()
        }
    }
    Component {
        id: standIn
        QuorListScreen { title: "Privacy & Routing" }
    }
}
