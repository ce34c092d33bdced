pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Chat

// What the empty chat shows before any provider is connected: why nothing can be sent yet,
// a button to connect one and a link to the settings.
Column {
    id: root

    signal connect
    signal openSettings

    width: Math.min(parent ? parent.width : 560, 560)
    spacing: 18
    Accessible.role: Accessible.Grouping
    Accessible.name: "Connect a provider to begin"

    QuorspanBrandMark {
        anchors.horizontalCenter: parent.horizontalCenter
        size: QuorspanBrandMark.Standard
        showsBacking: false
        animatesIdle: false
    }
    Column {
        width: parent.width
        spacing: 8
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Connect a provider to begin"
            font: QuorKitRules.styledFont(QuorTheme.title2, Font.DemiBold)
            color: QuorTheme.primaryText
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Add your API key for OpenAI, Anthropic, Gemini, or another supported provider. Quorspan stores credentials in the system keyring and sends requests directly to your selected provider."
            font: QuorTheme.body
            color: QuorTheme.secondaryText
            wrapMode: Text.Wrap
        }
    }
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        Button {
            id: connectButton
            objectName: "connectProviderButton"
            width: 220
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Connect a provider"
            font: QuorTheme.body
            Accessible.name: text
            Accessible.description: "Opens provider setup"
            palette.button: QuorTheme.runtime.accent
            palette.buttonText: QuorTheme.accentOnAccent
            // The style's own focus border is accent on accent here.
            QuorFocusRing {}
            topPadding: 10
            bottomPadding: 10
            background: Rectangle {
                radius: 8
                color: QuorTheme.runtime.accent
                opacity: connectButton.down ? 0.82 : 1
            }
            contentItem: Text {
                text: connectButton.text
                font: QuorKitRules.styledFont(QuorTheme.body, Font.DemiBold)
                color: QuorKitRules.readableOn(QuorTheme.accentOnAccent, QuorTheme.runtime.accent)
                horizontalAlignment: Text.AlignHCenter
            }
            onClicked: root.connect()
        }
        AbstractButton {
            id: settingsLink
            objectName: "openSettingsLink"
            QuorFocusRing {}
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Open Settings"
            Accessible.name: text
            hoverEnabled: true
            contentItem: Text {
                text: settingsLink.text
                font: QuorTheme.body
                color: QuorTheme.runtime.accent
            }
            onClicked: root.openSettings()
        }
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 5
        QuorIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 11
            height: 11
            name: "lock.fill"
            color: QuorTheme.secondaryText
        }
        Text {
            text: "Stored in the system keyring on this computer"
            font: QuorTheme.caption
            color: QuorTheme.secondaryText
        }
    }
}
