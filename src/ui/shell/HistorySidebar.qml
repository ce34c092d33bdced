pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.qmlmodels
import Quorspan.Kit
import Quorspan.Shell

// The history drawer's content: the title or search header, the conversation list (new
// conversation, placeholder, pinned, recents and archived) and the bottom bar. Everything listed
// comes from the conversation store through the model; the drawer passes in its progress and
// receives the close and settings requests.
Item {
    id: sidebar
    objectName: "historySidebar"

    required property QtObject engine
    property real progress: 1
    readonly property HistorySidebarModel sidebarModel: historyModel

    signal closeRequested()
    signal settingsRequested()

    Accessible.role: Accessible.Grouping
    Accessible.name: "Chats"

    HistorySidebarModel {
        id: historyModel
        engine: sidebar.engine
        progress: sidebar.progress
        reduceMotion: QuorTheme.reduceMotion
        onCloseRequested: sidebar.closeRequested()
        onSettingsRequested: sidebar.settingsRequested()
    }

    Rectangle {
        anchors.fill: parent
        color: QuorTheme.drawerBackground
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        spacing: 0
        transform: Translate { x: historyModel.contentOffset }

        HistoryTitleHeader {
            Layout.fillWidth: true
            visible: !historyModel.isSearching
            sidebarModel: historyModel
        }
        HistorySearchHeader {
            Layout.fillWidth: true
            visible: historyModel.isSearching
            sidebarModel: historyModel
        }

        ListView {
            id: list
            objectName: "historyList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            opacity: historyModel.listOpacity
            model: historyModel
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            Accessible.role: Accessible.List
            Accessible.name: "Chats"
            ScrollBar.vertical: ScrollBar {}

            add: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120; easing.type: Easing.OutQuad }
            }
            displaced: Transition {
                NumberAnimation { property: "y"; duration: QuorTheme.reduceMotion ? 0 : QuorMotion.snappy.duration; easing: QuorMotion.snappy.easing }
            }

            delegate: DelegateChooser {
                role: "kind"
                DelegateChoice {
                    roleValue: "newConversation"
                    HistoryNewConversationRow {
                        width: ListView.view.width
                        sidebarModel: historyModel
                    }
                }
                DelegateChoice {
                    roleValue: "placeholder"
                    HistoryPlaceholderRow { width: ListView.view.width }
                }
                DelegateChoice {
                    roleValue: "sectionHeader"
                    HistorySectionHeader { width: ListView.view.width }
                }
                DelegateChoice {
                    roleValue: "conversation"
                    HistoryConversationRow {
                        id: conversationRow
                        width: ListView.view.width
                        sidebarModel: historyModel
                        onContextMenuRequested: (x, y) => rowMenu.openFor(conversationRow.conversationId, conversationRow, x, y)
                    }
                }
                DelegateChoice {
                    roleValue: "noRecentChats"
                    HistoryNoRecentChatsRow { width: ListView.view.width }
                }
                DelegateChoice {
                    roleValue: "archiveToggle"
                    HistoryArchiveToggleRow {
                        width: ListView.view.width
                        sidebarModel: historyModel
                    }
                }
            }
        }

        HistoryBottomBar {
            Layout.fillWidth: true
            opacity: historyModel.bottomBarOpacity
            sidebarModel: historyModel
        }
    }

    HistoryRowMenu {
        id: rowMenu
        sidebarModel: historyModel
    }

    HistoryRenameDialog {
        sidebarModel: historyModel
    }
}
