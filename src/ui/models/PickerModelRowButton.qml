pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// One pressable model row of the picker or of a provider's models page: the compact row on the
// accent tint while selected, and a context menu (right click, the Menu key or Shift+F10) with
// "Model details" and, when the row offers it, "Add API key".
AbstractButton {
    id: root

    required property string modelID
    required property string title
    required property string description
    required property var badges
    required property bool selected
    required property bool subdued
    required property bool showsMemory
    required property bool needsKey
    required property string hint

    signal detailsRequested()
    signal addKeyRequested()

    objectName: "modelRow-" + root.modelID
    hoverEnabled: true
    padding: 8
    leftPadding: 12
    rightPadding: 12
    Accessible.role: Accessible.Button
    Accessible.name: row.layout.accessibleName
    Accessible.description: root.hint

    background: Rectangle {
        radius: 10
        color: Qt.rgba(QuorTheme.runtime.accent.r, QuorTheme.runtime.accent.g, QuorTheme.runtime.accent.b, 0.12)
        opacity: root.selected ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: QuorTheme.reduceMotion ? 120 : 160
                easing.type: Easing.InOutQuad
            }
        }
    }

    contentItem: CompactModelRow {
        id: row
        title: root.title
        description: root.description
        badges: root.badges
        selected: root.selected
        subdued: root.subdued
        showsMemory: root.showsMemory
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => menu.popup(root, eventPoint.position.x, eventPoint.position.y)
    }
    Keys.onMenuPressed: menu.popup(root, 0, root.height)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            menu.popup(root, 0, root.height)
            event.accepted = true
        }
    }

    Menu {
        id: menu
        objectName: "modelRowMenu"
        MenuItem {
            text: "Model details"
            icon.source: "qrc:/qt/qml/Quorspan/Kit/icons/info.circle.svg"
            icon.color: QuorTheme.primaryStyle
            onTriggered: root.detailsRequested()
        }
        MenuItem {
            objectName: "addKeyItem"
            text: "Add API key"
            visible: root.needsKey
            height: visible ? implicitHeight : 0
            icon.source: "qrc:/qt/qml/Quorspan/Kit/icons/key.fill.svg"
            icon.color: QuorTheme.primaryStyle
            onTriggered: root.addKeyRequested()
        }
    }

    QuorFocusRing {}
}
