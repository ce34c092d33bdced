pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// The connect-provider sheet's second page: a bar with the way back and the provider's name over
// its key setup. Escape goes back to the catalogue rather than closing the sheet.
Item {
    id: root

    required property string providerID
    property AgentEngine engine: null
    property ConnectProviderSheetModel sheet: null

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        ToolBar {
            Layout.fillWidth: true
            background: QuorMaterial {}
            RowLayout {
                anchors.fill: parent
                ToolButton {
                    objectName: "backButton"
                    text: "Back"
                    Accessible.name: "Back"
                    onClicked: root.sheet.back()
                }
                Label {
                    Layout.fillWidth: true
                    text: keyView.title
                    font: QuorTheme.headline
                    color: QuorTheme.primaryStyle
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                }
                Item { implicitWidth: 60 }
            }
        }
        ProviderCredentialSetupView {
            id: keyView
            objectName: "providerCredentialSetup"
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.minimumWidth: 560
            Layout.preferredWidth: 620
            engine: root.engine
            providerID: root.providerID
            sheet: root.sheet
        }
    }
    Keys.onEscapePressed: event => {
        root.sheet.back()
        event.accepted = true
    }
}
