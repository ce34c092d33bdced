pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Shell

// "Show archived" / "Hide archived" with the store's archived count and a chevron that turns a
// quarter while the archived rows are shown.
Item {
    id: row

    required property HistorySidebarModel sidebarModel
    required property string title
    required property string accessibilityLabel
    required property int count
    required property bool expanded

    implicitHeight: button.implicitHeight + 2 * 2

    AbstractButton {
        id: button
        objectName: "historyArchiveToggle"
        QuorFocusRing {}
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        leftPadding: 10
        rightPadding: 10
        topPadding: 6
        bottomPadding: 6
        text: row.accessibilityLabel
        Accessible.name: row.accessibilityLabel
        background: Item {}
        contentItem: RowLayout {
            spacing: 8
            Text {
                text: row.title
                textFormat: Text.PlainText
                font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.Medium)
                color: QuorTheme.secondaryStyle
            }
            Rectangle {
                implicitWidth: countText.implicitWidth + 2 * 7
                implicitHeight: countText.implicitHeight + 2 * 2
                radius: height / 2
                color: QuorTheme.chipFill
                Text {
                    id: countText
                    objectName: "historyArchivedCount"
                    anchors.centerIn: parent
                    text: String(row.count)
                    textFormat: Text.PlainText
                    font: QuorKitRules.styledFont(QuorTheme.caption, Font.DemiBold)
                    color: QuorTheme.secondaryStyle
                }
            }
            Item { Layout.fillWidth: true }
            QuorIcon {
                objectName: "historyArchiveChevron"
                Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.caption)
                Layout.preferredHeight: Layout.preferredWidth
                name: "chevron.right"
                color: QuorTheme.tertiaryStyle
                rotation: row.expanded ? 90 : 0
                Behavior on rotation {
                    NumberAnimation {
                        duration: QuorTheme.reduceMotion ? 120 : QuorMotion.snappy.duration
                        easing: QuorTheme.reduceMotion ? QuorMotion.easeOut : QuorMotion.snappy.easing
                    }
                }
            }
        }
        onClicked: row.sidebarModel.toggleArchived()
    }
}
