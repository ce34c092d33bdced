pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Chat

// "Details" of one reply: its counts, date and rating, then the engine's current provider,
// model and route, which follow the engine while the sheet is open. Closed by Escape or a click
// outside, as every sheet of the window.
QuorSheet {
    id: root
    objectName: "responseDetailsSheet"

    required property ResponseActionBarModel model

    idealWidth: 440
    idealHeight: 420
    minimumWidth: 360
    minimumHeight: 300

    component Section: Column {
        id: section
        property string title: ""
        property var rows: []
        width: parent ? parent.width : 0
        spacing: 6
        QuorSectionHeader { width: section.width; title: section.title }
        Rectangle {
            width: section.width
            height: rowColumn.implicitHeight
            radius: 10
            color: QuorTheme.chipFill
            Column {
                id: rowColumn
                width: parent.width
                Repeater {
                    model: section.rows
                    delegate: Item {
                        id: line
                        required property var modelData
                        required property int index
                        width: rowColumn.width
                        height: 36
                        Accessible.role: Accessible.StaticText
                        Accessible.name: line.modelData.label + ", " + line.modelData.value
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 14
                            text: line.modelData.label
                            font: QuorTheme.body
                            color: QuorTheme.primaryStyle
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            width: Math.min(implicitWidth, line.width * 0.6)
                            horizontalAlignment: Text.AlignRight
                            elide: Text.ElideMiddle
                            text: line.modelData.value
                            textFormat: Text.PlainText
                            font: QuorTheme.body
                            color: QuorTheme.secondaryStyle
                        }
                        Rectangle {
                            visible: line.index > 0
                            x: 14
                            width: line.width - 14
                            height: 0.5
                            color: QuorTheme.separator
                        }
                    }
                }
            }
        }
    }

    Flickable {
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        contentHeight: content.implicitHeight + 40
        clip: true
        Column {
            id: content
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 18
            Text {
                text: "Details"
                font: QuorKitRules.styledFont(QuorTheme.title3, Font.Bold)
                color: QuorTheme.primaryStyle
                Accessible.role: Accessible.Heading
                Accessible.name: "Details"
            }
            Section { objectName: "detailsResponse"; title: "Response"; rows: root.model.detailsResponse }
            Section { objectName: "detailsModel"; title: "Model"; rows: root.model.detailsModel }
        }
    }
}
