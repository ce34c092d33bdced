pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Chat

// The band at the top of the chat: the title centred, the drawer and home buttons on the
// left, new conversation and settings on the right, over the scrim. The top padding keeps the
// controls below the window's title band, where the window buttons sit.
Item {
    id: root

    required property ChatViewModel viewModel
    property Item backdrop: null
    readonly property real titleBandHeight: QuorKitRules.metrics.titleBandHeight

    implicitHeight: root.titleBandHeight + 6 + controls.implicitHeight + 6

    ChatHeaderScrim {
        anchors.fill: parent
        backdrop: root.backdrop
    }

    Item {
        anchors.fill: parent
        anchors.topMargin: root.titleBandHeight + 6
        anchors.bottomMargin: 6
        anchors.leftMargin: 12
        anchors.rightMargin: 12

        Text {
            objectName: "chatTitle"
            anchors.fill: parent
            anchors.leftMargin: 142
            anchors.rightMargin: 142
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: root.viewModel.headerTitle
            font.pixelSize: 13
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
            color: QuorTheme.toolbarForeground
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        RowLayout {
            id: controls
            anchors.fill: parent
            anchors.leftMargin: root.viewModel.headerLeadingInset
            spacing: 5

            Row {
                Layout.alignment: Qt.AlignVCenter
                spacing: 2
                HistoryToolbarButton {
                    objectName: "historyButton"
                    isOpen: root.viewModel.showHistory
                    onClicked: root.viewModel.toggleHistory()
                }
                HeaderIconButton {
                    objectName: "homeButton"
                    iconName: "house"
                    text: "Home"
                    help: "Go to home"
                    onClicked: root.viewModel.goHome()
                }
            }
            Item { Layout.fillWidth: true }
            Row {
                Layout.alignment: Qt.AlignVCenter
                spacing: 5
                HeaderIconButton {
                    objectName: "newConversationButton"
                    iconName: "square.and.pencil"
                    text: "New Conversation"
                    help: "Start a new conversation"
                    onClicked: root.viewModel.startNewConversation()
                }
                HeaderIconButton {
                    objectName: "settingsButton"
                    iconName: "gearshape"
                    text: "Settings"
                    help: "Open Settings"
                    onClicked: root.viewModel.showSettings = true
                }
            }
        }
    }
}
