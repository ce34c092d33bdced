pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Settings

// The window's section list: one plain row per section, the selected one filled in the brand
// yellow and marked selected for assistive technology. A click selects its section.
Rectangle {
    id: root

    required property string selection
    signal selected(string section)

    implicitWidth: 220
    color: QuorTheme.secondaryWarmCanvas

    SettingsSectionModel {
        id: sections
    }

    Flickable {
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        contentHeight: rows.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: rows
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 3

            Repeater {
                model: sections
                delegate: AbstractButton {
                    id: row
                    required property string rawValue
                    required property string label
                    required property string systemImage
                    readonly property bool isSelected: root.selection === row.rawValue

                    objectName: "sidebarRow-" + row.rawValue
                    Layout.fillWidth: true
                    implicitHeight: 34
                    leftPadding: 10
                    rightPadding: 10
                    checkable: false
                    Accessible.role: Accessible.Button
                    Accessible.name: row.label
                    Accessible.selected: row.isSelected
                    Accessible.selectable: true
                    onClicked: root.selected(row.rawValue)

                    background: Rectangle {
                        radius: 10
                        color: row.isSelected ? Qt.rgba(QuorTheme.brandYellow.r, QuorTheme.brandYellow.g, QuorTheme.brandYellow.b, 0.22) : "transparent"
                        border.width: row.isSelected ? 0.75 : 0
                        border.color: Qt.rgba(QuorTheme.brandYellowStrong.r, QuorTheme.brandYellowStrong.g, QuorTheme.brandYellowStrong.b, 0.18)
                    }
                    contentItem: RowLayout {
                        spacing: 8
                        QuorIcon {
                            Layout.preferredWidth: 16
                            Layout.preferredHeight: 16
                            name: row.systemImage
                            color: label.color
                        }
                        Text {
                            id: label
                            Layout.fillWidth: true
                            text: row.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            // 13.5 of the design's points are pixels at scale 1.
                            font.pointSize: Math.max(QuorTheme.readablePoints, 13.5 * 72 / 96)
                            font.weight: row.isSelected ? Font.DemiBold : Font.Normal
                            color: row.isSelected ? QuorTheme.primaryText : QuorTheme.secondaryText
                            Accessible.ignored: true
                        }
                    }
                    QuorFocusRing {}
                }
            }
        }
    }
}
