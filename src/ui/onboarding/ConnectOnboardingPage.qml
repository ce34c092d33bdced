import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Onboarding

// First run's connect page: which providers are connected, where keys are kept, and the way
// to the connect sheet. It never moves the flow by itself.
OnboardingPageContainer {
    id: root
    objectName: "connectOnboardingPage"

    property QtObject engine: null
    signal connect
    signal setUpLater

    ConnectOnboardingModel {
        id: state
        engine: root.engine
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.maximumWidth: 600
        spacing: 22

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            OnboardingTitle { text: qsTr("Connect your first provider") }
            Text {
                Layout.fillWidth: true
                text: qsTr("Add an API key now, or continue and connect providers later in Settings.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: QuorTheme.body
                color: QuorTheme.secondaryStyle
                Accessible.name: text
            }
        }

        Rectangle {
            objectName: "connectedLabel"
            Layout.fillWidth: true
            visible: state.connected
            implicitHeight: connectedRow.implicitHeight + 28
            radius: 12
            color: Qt.alpha(QuorTheme.ok, 0.1)
            RowLayout {
                id: connectedRow
                anchors.fill: parent
                anchors.margins: 14
                spacing: 6
                QuorIcon {
                    implicitWidth: 16
                    implicitHeight: 16
                    name: "checkmark.circle.fill"
                    color: QuorTheme.ok
                    Accessible.ignored: true
                }
                Text {
                    objectName: "connectedLabelText"
                    Layout.fillWidth: true
                    text: state.connectedLabel
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.Medium)
                    color: QuorTheme.ok
                    Accessible.name: text
                }
            }
        }

        OnboardingCardBackground {
            Layout.fillWidth: true
            implicitHeight: keyRow.implicitHeight + 32
            RowLayout {
                id: keyRow
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 28
                    implicitHeight: 28
                    radius: 8
                    color: Qt.alpha(QuorTheme.runtime.accent, 0.12)
                    Accessible.ignored: true
                    QuorIcon {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        name: "key.fill"
                        color: QuorTheme.runtime.accent
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Stored in the system keyring")
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font: QuorKitRules.styledFont(QuorTheme.body, Font.Medium)
                        color: QuorTheme.primaryStyle
                        Accessible.name: text
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Quorspan sends requests directly to the provider you choose.")
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font: QuorTheme.subheadline
                        color: QuorTheme.secondaryStyle
                        Accessible.name: text
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            OnboardingProminentButton {
                objectName: "connectProviderButton"
                text: state.primaryLabel
                onClicked: root.connect()
            }
            Button {
                objectName: "setUpLaterButton"
                visible: state.showsSetUpLater
                text: qsTr("Set up later")
                flat: true
                font: QuorTheme.body
                Accessible.name: text
                onClicked: root.setUpLater()
            }
            Item { Layout.fillWidth: true }
        }
    }
}
