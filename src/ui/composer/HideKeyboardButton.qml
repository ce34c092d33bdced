pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Composer

// Ends text entry: a keyboard symbol on a chip-filled circle.
ComposerCircularButton {
    id: root

    property color labelColor: QuorTheme.composerForeground

    objectName: "hideKeyboardButton"
    text: "Hide keyboard"
    // It ends the field's text entry, so it shows only while the field has the keys: Tab never
    // stops on it (Tab or Escape leave the field by keyboard), nor does a click take the keys.
    focusPolicy: Qt.NoFocus

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: QuorTheme.chipFill
        }
        QuorRing {
            anchors.fill: parent
            cornerRadius: width / 2
            lineWidth: 0.7
            color: QuorTheme.separator
        }
        QuorIcon {
            anchors.centerIn: parent
            width: 17
            height: 17
            name: "keyboard.chevron.compact.down"
            color: root.labelColor
        }
    }
}
