pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Shell

// The search band that replaces the title band while searching: the field and "Cancel", which
// leaves search and empties the query. The field is not focused by itself. Unlike the title
// band it has no room of its own for the window controls: `leadingInset` moves it clear of them.
// The sidebar focuses the field when a search starts.
Item {
    id: header
    objectName: "historySearchHeader"

    required property HistorySidebarModel sidebarModel
    property real leadingInset: 0
    readonly property bool fieldHasFocus: field.activeFocus

    function focusField() {
        field.forceActiveFocus(Qt.OtherFocusReason)
    }

    implicitHeight: row.implicitHeight + 8 + 10

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16 + header.leadingInset
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 10
        spacing: 10

        Rectangle {
            objectName: "historySearchBox"
            Layout.fillWidth: true
            implicitHeight: field.implicitHeight + 2 * 9
            radius: 12
            color: QuorTheme.chipFill

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8
                QuorIcon {
                    Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.body)
                    Layout.preferredHeight: Layout.preferredWidth
                    name: "magnifyingglass"
                    color: QuorTheme.secondaryStyle
                    Accessible.ignored: true
                }
                TextField {
                    id: field
                    objectName: "historySearchField"
                    Layout.fillWidth: true
                    placeholderText: "Search"
                    placeholderTextColor: QuorTheme.tertiaryStyle
                    color: QuorTheme.primaryStyle
                    font: QuorTheme.body
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    padding: 0
                    background: null
                    text: header.sidebarModel.query
                    onTextEdited: header.sidebarModel.query = text
                    Accessible.name: "Search"
                    Keys.onEscapePressed: header.sidebarModel.cancelSearch()
                }
            }
        }
        AbstractButton {
            objectName: "historySearchCancel"
            QuorFocusRing {}
            text: "Cancel"
            hoverEnabled: true
            Accessible.name: text
            contentItem: Text {
                text: "Cancel"
                textFormat: Text.PlainText
                font: QuorKitRules.styledFont(QuorTheme.body, Font.Medium)
                color: QuorTheme.runtime.accent
                opacity: parent.pressed ? 0.6 : 1
            }
            onClicked: header.sidebarModel.cancelSearch()
        }
    }
}
