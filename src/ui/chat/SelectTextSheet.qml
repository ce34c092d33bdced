pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Chat

// "Select text": the reply exactly as it was written (markers, fences and all, not redacted),
// selectable, with "Done" to close.
QuorSheet {
    id: root
    objectName: "selectTextSheet"

    required property ResponseActionBarModel model

    idealWidth: 620
    idealHeight: 560

    Item {
        anchors.fill: parent

        Text {
            id: title
            x: 20
            y: 18
            text: "Select text"
            font: QuorTheme.headline
            color: QuorTheme.primaryStyle
            Accessible.role: Accessible.Heading
            Accessible.name: "Select text"
        }
        QuorDoneButton {
            objectName: "selectTextDone"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: title.verticalCenter
            onClicked: root.model.showSelectText = false
        }
        ScrollView {
            id: scroller
            anchors.fill: parent
            anchors.topMargin: 56
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            TextArea {
                objectName: "selectableReply"
                // Every reply has this sheet, built with its action bar as the reply finishes:
                // laying out a long reply in an editor nobody opened would hold up that moment.
                text: root.visible ? root.model.text : ""
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                selectByKeyboard: true
                persistentSelection: true
                wrapMode: TextEdit.Wrap
                padding: 16
                font: QuorTheme.body
                color: QuorTheme.primaryStyle
                background: null
                Accessible.name: "Response text"
            }
        }
    }
}
