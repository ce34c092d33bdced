pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// One group of a settings form: the header, the rows on a rounded card with hairlines between
// them, and an optional footer under the card. Children are the rows.
ColumnLayout {
    id: root

    property string title: ""
    property string footer: ""
    default property alias rows: card.data
    // What the rows are drawn on, for colours that must read on it.
    readonly property color cardColor: cardFill.color

    Layout.fillWidth: true
    Layout.bottomMargin: 14
    spacing: 6

    QuorLayeredColor {
        id: cardFill
        role: ThemeRole.ChipFill
        base: ThemeRole.ChatBackground
    }

    QuorSectionHeader {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        visible: root.title !== ""
        title: root.title
    }
    Rectangle {
        objectName: "settingsSectionCard"
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight + 8
        radius: 10
        color: cardFill.color
        border.width: 0.5
        border.color: QuorTheme.runtime.separator

        ColumnLayout {
            id: card
            x: 12
            y: 4
            width: parent.width - 24
            spacing: 0
        }
        SettingsRowHairlines {
            column: card
        }
    }
    QuorFooterText {
        objectName: "settingsSectionFooter"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        visible: root.footer !== ""
        text: root.footer
    }
}
