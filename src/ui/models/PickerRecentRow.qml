import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// One recently chosen model: its provider's logo, its name and where requests go.
AbstractButton {
    id: recentRow
    required property ChatModelPickerSheetModel picker
    required property string providerID
    required property string modelID
    readonly property string name: recentRow.picker.modelName(modelID)
    Layout.fillWidth: true
    hoverEnabled: true
    padding: 4
    Accessible.role: Accessible.Button
    Accessible.name: "Recent " + recentRow.name
    onClicked: recentRow.picker.selectRecent(recentRow.providerID, recentRow.modelID)
    contentItem: RowLayout {
        spacing: 12
        ProviderLogo {
            objectName: "recentLogo"
            providerID: recentRow.providerID
            size: "compact"
            presentation: "contained"
            logoState: "normal"
            showsAccessibilityLabel: false
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: recentRow.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QuorTheme.body
                color: QuorTheme.primaryStyle
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                text: recentRow.picker.destinationHost(recentRow.providerID)
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: QuorTheme.caption2
                color: QuorTheme.secondaryStyle
                Accessible.ignored: true
            }
        }
    }

    QuorFocusRing {}
}
