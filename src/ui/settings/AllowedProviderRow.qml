pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// One provider of "Allowed Providers": its logo, its name over whether it is connected, and the
// switch. A provider that is not connected cannot be switched but still shows its state.
RowLayout {
    id: root

    required property string providerID
    required property string name
    required property bool eligible
    required property bool allowed
    required property string status
    readonly property alias control: toggle
    signal toggled(bool on)

    Layout.fillWidth: true
    Layout.minimumHeight: 48
    enabled: root.eligible
    spacing: 12

    ProviderLogoView {
        Layout.alignment: Qt.AlignVCenter
        providerID: root.providerID
        size: "small"
        presentation: "contained"
        logoState: "normal"
        accessibilityHidden: true
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QuorTheme.body
            color: root.enabled ? QuorTheme.primaryStyle : QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
        Text {
            objectName: "providerStatus"
            Layout.fillWidth: true
            text: root.status
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QuorTheme.caption
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
    }
    QuorSwitch {
        id: toggle
        objectName: "providerSwitch"
        checked: root.allowed
        Accessible.name: root.name
        Accessible.description: root.status
        onToggled: {
            const wanted = toggle.checked
            toggle.checked = Qt.binding(() => root.allowed)
            root.toggled(wanted)
        }
    }
}
