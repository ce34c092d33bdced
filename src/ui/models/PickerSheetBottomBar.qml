import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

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
        AbstractButton {
            id: doneButton
            objectName: "pickerDoneButton"
            QuorFocusRing {}
            text: "Done"
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: text
            leftPadding: 16
            rightPadding: 16
            topPadding: 7
            bottomPadding: 7
            onClicked: root.done()
            background: Rectangle {
                radius: height / 2
                color: QuorTheme.runtime.accent
                opacity: doneButton.pressed ? 0.75 : 1
            }
            contentItem: Text {
                text: doneButton.text
                textFormat: Text.PlainText
                font: QuorKitRules.styledFont(QuorTheme.body, Font.DemiBold)
                color: ModelVocabulary.selectedChipText
            }
        }
    }
}
