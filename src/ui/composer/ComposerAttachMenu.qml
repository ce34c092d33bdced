import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Composer

// The round plus button at the leading end of the composer's controls; a click opens the
// attach-and-tools menu, built afresh from the composer's values at every opening.
ComposerCircularButton {
    id: root
    objectName: "composerAttachButton"

    required property ComposerMenus menus
    property color labelColor: QuorTheme.composerForeground
    readonly property Menu openMenu: opener.openMenu

    hitDiameter: 36
    text: "Add attachment"
    Accessible.description: "Choose a photo or file. Tools options available in menu. " + root.menus.toolsAccessibilityValue
    Accessible.onPressAction: root.openAttachMenu()
    Keys.onReturnPressed: root.openAttachMenu()
    onClicked: root.openAttachMenu()

    function openAttachMenu() {
        opener.open({ menus: root.menus, entries: root.menus.attachMenu })
    }

    ComposerMenuOpener {
        id: opener
        anchor: root
        menu: Component {
            ComposerAttachMenuContent {}
        }
    }

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 36
            height: 36
            radius: 18
            color: QuorTheme.chipFill
            QuorRing {
                anchors.fill: parent
                cornerRadius: 18
                lineWidth: 0.7
                color: QuorTheme.separator
            }
        }
        QuorIcon {
            anchors.centerIn: parent
            width: 17
            height: 17
            name: "plus"
            color: root.labelColor
        }
    }
}
