import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// The tinted note shown while Vidod Urara chooses the model.
Rectangle {
    objectName: "smartRoutingNote"
    implicitHeight: note.implicitHeight + 20
    radius: 12
    color: Qt.rgba(QuorTheme.runtime.accent.r, QuorTheme.runtime.accent.g, QuorTheme.runtime.accent.b, 0.08)
    RowLayout {
        id: note
        x: 14
        y: 10
        width: parent.width - 28
        spacing: 10
        QuorIcon {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.caption)
            Layout.preferredHeight: Layout.preferredWidth
            name: "sparkles"
            color: QuorTheme.runtime.accent
            Accessible.ignored: true
        }
        Text {
            Layout.fillWidth: true
            text: "Vidod Urara is active. Selecting a provider model below switches to manual mode."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.caption
            color: QuorTheme.secondaryStyle
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
