import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// The picker's title and its search field, which edits the picker's query.
Control {
    id: root
    required property ChatModelPickerSheetModel picker

    objectName: "pickerToolbar"
    topPadding: 16
    bottomPadding: 12
    leftPadding: 24
    rightPadding: 24
    background: QuorMaterial {}
    contentItem: RowLayout {
        spacing: 16
        Text {
            objectName: "sheetTitle"
            text: "Model"
            textFormat: Text.PlainText
            font: QuorTheme.headline
            color: QuorTheme.primaryStyle
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { Layout.fillWidth: true }
        Rectangle {
            Layout.preferredWidth: 300
            Layout.preferredHeight: 32
            radius: 10
            color: QuorTheme.chipFill
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 6
                QuorIcon {
                    Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.body)
                    Layout.preferredHeight: Layout.preferredWidth
                    name: "magnifyingglass"
                    color: QuorTheme.secondaryStyle
                    Accessible.ignored: true
                }
                TextField {
                    id: searchField
                    objectName: "pickerSearchField"
                    Layout.fillWidth: true
                    placeholderText: "Search models or providers"
                    placeholderTextColor: QuorTheme.tertiaryStyle
                    color: QuorTheme.primaryStyle
                    font: QuorTheme.body
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    padding: 0
                    background: null
                    text: root.picker.query
                    onTextEdited: root.picker.query = text
                    Accessible.name: "Search models or providers"
                }
            }
        }
    }
}
