pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Shell

// One saved conversation: the current-row bar, the title with its pin or archive mark and the
// metadata line. A click opens it; the context menu (right click, the menu key) and the swipes
// carry its actions: from the leading edge pin or unpin and archive, or unarchive; from the
// trailing edge delete, run by a full swipe.
QuorSwipeRow {
    id: row

    required property HistorySidebarModel sidebarModel
    required property string conversationId
    required property string title
    required property string metadataLine
    required property string accessibilityLabel
    required property bool isCurrent
    required property bool isPinned
    required property bool isArchived

    signal contextMenuRequested(real x, real y)

    objectName: "historyRow"
    padding: 0
    leftPadding: 12 + 10
    rightPadding: 12 + 10
    topPadding: 2 + 10
    bottomPadding: 2 + 10
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    actionHorizontalInset: 12
    actionVerticalInset: 2
    actionRadius: 14
    leadingActions: row.isArchived
        ? [{text: "Unarchive", iconName: "tray.and.arrow.up", tint: QuorTheme.drawerAccent}]
        : [{text: row.isPinned ? "Unpin" : "Pin", iconName: row.isPinned ? "pin.slash" : "pin", tint: HistorySidebarStyle.orange(QuorTheme.dark)},
           {text: "Archive", iconName: "archivebox", tint: HistorySidebarStyle.indigo(QuorTheme.dark)}]
    trailingActionText: "Delete"
    trailingActionIcon: "trash"
    trailingActionTint: QuorTheme.danger

    // A row of the "Chats" list: Qt's delegates report themselves as list items whatever role
    // is declared here, which also suits the selected state a screen reader announces.
    Accessible.role: Accessible.ListItem
    Accessible.name: row.accessibilityLabel
    Accessible.description: "Opens this conversation"
    Accessible.selectable: true
    Accessible.selected: row.isCurrent

    onActivated: row.sidebarModel.open(row.conversationId)
    onLeadingActionTriggered: (text) => {
        if (text === "Unarchive")
            row.sidebarModel.unarchive(row.conversationId)
        else if (text === "Archive")
            row.sidebarModel.archive(row.conversationId)
        else
            row.sidebarModel.togglePin(row.conversationId)
    }
    onTrailingActionTriggered: row.sidebarModel.remove(row.conversationId)
    Keys.onMenuPressed: row.contextMenuRequested(row.width / 2, row.height / 2)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            row.contextMenuRequested(row.width / 2, row.height / 2)
            event.accepted = true
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => row.contextMenuRequested(eventPoint.position.x, eventPoint.position.y)
    }

    // The swipe moves the background with the content and sizes it to the whole row, so the
    // rounded fill keeps the row's insets itself.
    background: Item {
        Rectangle {
            objectName: "historyRowBackground"
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 2
            anchors.bottomMargin: 2
            radius: 14
            color: HistorySidebarStyle.rowFill(row.isCurrent, row.hovered, QuorTheme.dark, QuorTheme.drawerAccent, QuorTheme.accent)
            border.width: row.isCurrent ? 0.7 : 0
            border.color: HistorySidebarStyle.rowOutline(QuorTheme.drawerAccent)
            Behavior on color {
                ColorAnimation { duration: 140; easing.type: Easing.OutQuad }
            }
        }
    }

    contentItem: RowLayout {
        spacing: 10

        Rectangle {
            objectName: "historyCurrentBar"
            Layout.preferredWidth: 3
            Layout.preferredHeight: 28
            radius: 1.5
            color: row.isCurrent ? QuorTheme.drawerAccent : "transparent"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            // The title, then its marks right after it; the marks keep their room when the
            // title is cut short.
            Item {
                id: titleLine
                Layout.fillWidth: true
                implicitHeight: titleText.implicitHeight
                readonly property real markSize: QuorKitRules.symbolSize(QuorTheme.caption2)
                readonly property real marksWidth: marks.visible ? marks.implicitWidth + 6 : 0

                Text {
                    id: titleText
                    objectName: "historyRowTitle"
                    width: Math.min(implicitWidth, titleLine.width - titleLine.marksWidth)
                    text: row.title
                    textFormat: Text.PlainText
                    font: QuorKitRules.styledFont(QuorTheme.body, Font.DemiBold)
                    color: QuorTheme.primaryStyle
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Row {
                    id: marks
                    anchors.left: titleText.right
                    anchors.leftMargin: 6
                    anchors.verticalCenter: titleText.verticalCenter
                    spacing: 6
                    visible: row.isPinned || row.isArchived
                    QuorIcon {
                        objectName: "historyRowPin"
                        visible: row.isPinned
                        width: titleLine.markSize
                        height: titleLine.markSize
                        name: "pin.fill"
                        color: HistorySidebarStyle.orange(QuorTheme.dark)
                        Accessible.ignored: true
                    }
                    QuorIcon {
                        objectName: "historyRowArchived"
                        visible: row.isArchived
                        width: titleLine.markSize
                        height: titleLine.markSize
                        name: "archivebox.fill"
                        color: QuorTheme.secondaryStyle
                        Accessible.ignored: true
                    }
                }
            }
            Text {
                id: metadata
                objectName: "historyRowMetadata"
                Layout.fillWidth: true
                text: row.metadataLine
                textFormat: Text.PlainText
                font: QuorKitRules.styledFont(QuorTheme.caption, Font.Medium)
                color: QuorTheme.secondaryStyle
                elide: Text.ElideRight
                maximumLineCount: 1
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: metadata; property: "opacity"; to: 0; duration: 100; easing.type: Easing.OutQuad }
                        PropertyAction {}
                        NumberAnimation { target: metadata; property: "opacity"; to: 1; duration: 100; easing.type: Easing.OutQuad }
                    }
                }
            }
        }
    }

    QuorFocusRing {}
}
