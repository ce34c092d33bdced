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
    // Where the sidebar starts at the window's top-left corner, under the window controls, how
    // far its search band moves in (the window's page inset, as list pages take it).
    property real leadingInset: 0
    readonly property HistorySidebarModel sidebarModel: historyModel

    // Search, cancel and the archive toggle: the kit's snappy spring, a short ease-out under
    // Reduce Motion.
    readonly property int toggleDuration: QuorTheme.reduceMotion ? 120 : QuorMotion.snappy.duration
    readonly property var toggleEasing: QuorTheme.reduceMotion ? QuorMotion.easeOut : QuorMotion.snappy.easing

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
        // Starting a search puts the cursor in the field; leaving it hands the keys back to the
        // sidebar, so that Escape closes the drawer again.
        onIsSearchingChanged: {
            if (historyModel.isSearching)
                searchHeader.focusField()
            else if (searchHeader.fieldHasFocus)
                sidebar.forceActiveFocus()
        }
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

        // The title band and the search band trade places with a cross-fade.
        Item {
            Layout.fillWidth: true
            implicitHeight: historyModel.isSearching ? searchHeader.implicitHeight : titleHeader.implicitHeight

            HistoryTitleHeader {
                id: titleHeader
                anchors.left: parent.left
                anchors.right: parent.right
                sidebarModel: historyModel
                opacity: historyModel.isSearching ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: sidebar.toggleDuration; easing: sidebar.toggleEasing } }
            }
            HistorySearchHeader {
                id: searchHeader
                anchors.left: parent.left
                anchors.right: parent.right
                sidebarModel: historyModel
                leadingInset: sidebar.leadingInset
                opacity: historyModel.isSearching ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: sidebar.toggleDuration; easing: sidebar.toggleEasing } }
            }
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
