pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// What the connect-provider catalogue shows instead of its list (loading, no match, nothing to
// offer): a symbol, a title, a sentence and an optional action, read as one element.
Item {
    id: catalogState
    property string title
    property string message
    property string symbol
    property string actionTitle: ""
    signal action
    objectName: "catalogState"
    Accessible.role: Accessible.StaticText
    Accessible.name: catalogState.title + ". " + catalogState.message

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 360)
        spacing: 12
        QuorIcon {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 28
            implicitHeight: 28
            name: catalogState.symbol
            color: QuorTheme.secondaryStyle
        }
        Text {
            objectName: "stateTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: catalogState.title
            textFormat: Text.PlainText
            font: QuorTheme.headline
            color: QuorTheme.primaryStyle
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: catalogState.message
            textFormat: Text.PlainText
            font: QuorTheme.subheadline
            color: QuorTheme.secondaryStyle
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "stateAction"
            Layout.alignment: Qt.AlignHCenter
            visible: catalogState.actionTitle !== ""
            text: catalogState.actionTitle
            onClicked: catalogState.action()
        }
    }
}
