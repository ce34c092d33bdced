import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// The glass bar under the picker with its "Done" button.
Control {
    id: root
    signal done()

    objectName: "pickerBottomBar"
    leftPadding: 24
    rightPadding: 24
    topPadding: 12
    bottomPadding: 12
    background: QuorGlassBarBackground {
        tint: QuorTheme.runtime.chatBackground
        separator: QuorTheme.runtime.separator
        tintOpacity: 0.34
        reduceTransparency: false
        separatorEdge: QuorGlassBarBackground.BottomEdge
    }
    contentItem: RowLayout {
        Item { Layout.fillWidth: true }
        QuorDoneButton {
            objectName: "pickerDoneButton"
            onClicked: root.done()
        }
    }
}
