import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Composer

// The round plus button at the leading end of the composer's controls; a tap opens the
// attach-and-tools menu, built afresh from the composer's values at every opening.
Item {
    id: root
    objectName: "composerAttachButton"

    required property ComposerMenus menus
    property color labelColor: QuorTheme.composerForeground
    readonly property Menu openMenu: opener.openMenu

    implicitWidth: 40
    implicitHeight: 40

    Accessible.role: Accessible.Button
    Accessible.name: "Add attachment"
    Accessible.description: "Choose a photo or file. Tools options available in menu. " + root.menus.toolsAccessibilityValue
    Accessible.onPressAction: root.openAttachMenu()
    activeFocusOnTab: true
    Keys.onSpacePressed: root.openAttachMenu()
    Keys.onReturnPressed: root.openAttachMenu()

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

    // The round button's press: a little smaller and fainter while held.
    Item {
        id: face
        anchors.centerIn: parent
        width: 36
        height: 36
        scale: tap.pressed ? 0.94 : 1
        opacity: tap.pressed ? 0.88 : 1
        Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
        Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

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
            name: "plus"
            color: root.labelColor
        }
        // Only the circle takes the tap.
        TapHandler {
            id: tap
            onTapped: root.openAttachMenu()
        }
    }
}
