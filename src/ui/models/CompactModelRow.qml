pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// One model in a section: name, description, up to three badges, the selection checkmark and the
// custom-instructions mark. Not itself a button: callers wrap it in one.
Item {
    id: root

    property string title: ""
    property string description: ""
    property var badges: []
    property bool selected: false
    property bool subdued: false
    property bool showsMemory: false
    readonly property alias layout: layout

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 2 * 2
    opacity: layout.opacity
    Accessible.role: Accessible.ListItem
    Accessible.name: layout.accessibleName
    Accessible.selectable: true
    Accessible.selected: root.selected

    CompactModelRowLayout {
        id: layout
        title: root.title
        description: root.description
        badges: root.badges
        selected: root.selected
        subdued: root.subdued
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        spacing: 10

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: QuorKitRules.styledFont(QuorTheme.subheadline, root.selected ? Font.DemiBold : Font.Normal)
                color: QuorTheme.primaryStyle
                Accessible.ignored: true
            }
            Text {
                objectName: "rowDescription"
                Layout.fillWidth: true
                text: root.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: QuorTheme.caption
                color: QuorTheme.secondaryStyle
                Accessible.ignored: true
            }
            ModelBadgeRow {
                objectName: "rowBadges"
                visible: layout.showsBadgeRow
                badges: layout.visibleBadges
                maxVisible: 3
            }
        }
        Item {
            Layout.minimumWidth: 8
            Layout.preferredWidth: 8
        }
        QuorIcon {
            objectName: "rowCheckmark"
            Layout.alignment: Qt.AlignTop
            visible: root.selected
            Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.footnote)
            Layout.preferredHeight: Layout.preferredWidth
            name: "checkmark"
            color: QuorTheme.runtime.accent
        }
        QuorIcon {
            objectName: "rowMemory"
            Layout.alignment: Qt.AlignTop
            visible: root.showsMemory
            Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.caption)
            Layout.preferredHeight: Layout.preferredWidth
            name: "brain.head.profile"
            color: QuorTheme.secondaryStyle
        }
    }
}
