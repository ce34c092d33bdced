pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// One step routing went through: its marker (the chosen provider's logo on the step that names
// the selected route, else the step's number on an accent disc) beside its title and detail.
RowLayout {
    id: row

    required property string title
    required property string detail
    required property int number
    required property bool showsLogo
    required property string accessibilityLabel
    property string providerID: ""

    Layout.fillWidth: true
    Layout.topMargin: 4
    Layout.bottomMargin: 4
    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: row.accessibilityLabel

    Item {
        Layout.alignment: Qt.AlignTop
        implicitWidth: Math.max(22, logo.implicitWidth)
        implicitHeight: Math.max(22, logo.implicitHeight)
        ProviderLogoView {
            id: logo
            objectName: "stepLogo"
            anchors.centerIn: parent
            visible: row.showsLogo
            providerID: row.providerID
            size: "compact"
            presentation: "routingNode"
            logoState: "selected"
            accessibilityHidden: true
        }
        Rectangle {
            objectName: "stepNumber"
            anchors.centerIn: parent
            visible: !row.showsLogo
            width: 22
            height: 22
            radius: 11
            color: QuorTheme.runtime.accent
            Accessible.ignored: true
            Text {
                anchors.centerIn: parent
                text: row.number
                font: QuorKitRules.figures(QuorKitRules.styledFont(QuorTheme.caption, Font.Bold))
                color: "white"
                Accessible.ignored: true
            }
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
            color: QuorTheme.primaryStyle
            Accessible.ignored: true
        }
        Text {
            Layout.fillWidth: true
            text: row.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.caption
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
    }
}
