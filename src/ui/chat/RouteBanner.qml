pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Chat
import Quorspan.Models

// The capsule naming the model Vidod Urara chose; a click opens the explanation.
AbstractButton {
    id: root

    required property string providerID
    required property string modelName
    required property string detail
    required property string accessibilityLabel
    property Item backdrop: null

    implicitHeight: content.implicitHeight + 16
    Accessible.name: root.accessibilityLabel
    Accessible.description: "Shows why this route was chosen"

    background: Item {
        RoundedMaterial {
            anchors.fill: parent
            radius: height / 2
            backdrop: root.backdrop
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: ChatChromeColors.routeBannerVeil(QuorTheme.dark)
            border.width: 0.7
            border.color: ChatChromeColors.routeBannerStroke(QuorTheme.dark)
        }
    }

    contentItem: RowLayout {
        id: content
        spacing: 8
        ProviderLogoView {
            objectName: "routeBannerLogo"
            Layout.alignment: Qt.AlignVCenter
            providerID: root.providerID
            size: "small"
            presentation: "routingNode"
            logoState: "normal"
            accessibilityHidden: true
        }
        Column {
            Layout.fillWidth: true
            spacing: 1
            Text {
                width: parent.width
                text: root.modelName
                font: QuorKitRules.styledFont(QuorTheme.caption, Font.DemiBold)
                color: QuorTheme.primaryText
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
            Text {
                width: parent.width
                text: root.detail
                font: QuorTheme.caption2
                color: QuorTheme.secondaryText
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
        }
        QuorIcon {
            Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.caption2)
            Layout.preferredHeight: QuorKitRules.symbolSize(QuorTheme.caption2)
            name: "chevron.right"
            color: QuorTheme.tertiaryStyle
        }
    }
    leftPadding: 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8

    QuorFocusRing {}
}
