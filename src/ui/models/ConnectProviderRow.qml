pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// One provider in the connect-provider catalogue: logo, name, description and host, and whether
// it is connected. A click opens the provider's key page (the list hands it on).
ItemDelegate {
    id: row
    required property string providerID
    required property string name
    required property string providerDescription
    required property string shortHost
    required property bool isConnected
    required property string accessibleName

    objectName: "providerrow-" + providerID
    implicitHeight: Math.max(68, content.implicitHeight + 20)
    Accessible.name: row.accessibleName
    Accessible.description: "Opens API key setup"

    contentItem: RowLayout {
        id: content
        spacing: 14
        Item {
            implicitWidth: 40
            implicitHeight: 40
            ProviderLogoView {
                anchors.centerIn: parent
                providerID: row.providerID
                size: "medium"
                presentation: "contained"
                accessibilityHidden: true
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                font.family: QuorTheme.body.family
                font.pixelSize: QuorTheme.body.pixelSize
                font.weight: Font.Medium
                color: QuorTheme.primaryStyle
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: row.providerDescription
                textFormat: Text.PlainText
                font: QuorTheme.subheadline
                color: QuorTheme.secondaryStyle
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: row.shortHost
                textFormat: Text.PlainText
                font: QuorTheme.caption
                color: QuorTheme.tertiaryStyle
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        ColumnLayout {
            Layout.leftMargin: 12
            spacing: 4
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 4
                QuorIcon {
                    visible: row.isConnected
                    implicitWidth: 12
                    implicitHeight: 12
                    name: "checkmark.circle.fill"
                    color: QuorTheme.ok
                }
                Text {
                    objectName: "rowStatus"
                    text: row.isConnected ? "Connected" : "Connect"
                    font.family: QuorTheme.caption.family
                    font.pixelSize: QuorTheme.caption.pixelSize
                    font.weight: Font.Medium
                    color: row.isConnected ? QuorTheme.ok : QuorTheme.runtime.accent
                }
            }
            QuorIcon {
                Layout.alignment: Qt.AlignRight
                implicitWidth: 10
                implicitHeight: 10
                name: "chevron.right"
                color: QuorTheme.tertiaryStyle
            }
        }
    }

    QuorFocusRing {}
}
