pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// One section of an editor page: an optional header, its rows on a rounded card (or on the page's
// own backdrop when `plain`), and an optional footer note.
ColumnLayout {
    id: root

    property string title: ""
    property string footer: ""
    property bool plain: false
    // Row insets inside the card.
    property real topInset: 8
    property real bottomInset: 8
    property real sideInset: 16
    default property alias content: rows.data

    Layout.fillWidth: true
    spacing: 6

    QuorLayeredColor {
        id: cardFill
        role: ThemeRole.ChipFill
        base: ThemeRole.ChatBackground
    }

    QuorSectionHeader {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        visible: root.title !== ""
        title: root.title
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: rows.implicitHeight + root.topInset + root.bottomInset
        radius: 10
        color: root.plain ? "transparent" : cardFill.color
        ColumnLayout {
            id: rows
            x: root.sideInset
            y: root.topInset
            width: parent.width - 2 * root.sideInset
            spacing: 8
        }
    }
    QuorFooterText {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        visible: root.footer !== ""
        text: root.footer
    }
}
