pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1180
    height: 760
    minimumWidth: 920
    minimumHeight: 600
    visible: true
    title: qsTr("Quorspan")
    color: QuorTheme.chatBackground

    // The controls follow the resolved theme; the accent is the tint.
    palette.window: QuorTheme.chatBackground
    palette.windowText: QuorTheme.primaryStyle
    palette.base: QuorTheme.composerBackground
    palette.text: QuorTheme.composerForeground
    palette.button: QuorTheme.chipFill
    palette.buttonText: QuorTheme.primaryStyle
    palette.placeholderText: QuorTheme.secondaryLabel
    palette.highlight: QuorTheme.accent
    palette.highlightedText: QuorTheme.accentOnAccent

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        Label {
            objectName: "placeholderTitle"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Quorspan")
            color: QuorTheme.primaryStyle
            font.pixelSize: 32
            font.weight: Font.DemiBold
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Your conversations will appear here.")
            color: QuorTheme.secondaryStyle
            font: QuorTheme.body
        }
    }
}
