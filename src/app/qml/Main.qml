pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Shell

// The one window. It draws its own title area, so the system's frame is off; the title stays for
// the task switcher.
ApplicationWindow {
    id: window
    objectName: "mainWindow"

    required property RootState rootState
    // A page asked for with `--open <name>`, shown over the root.
    property url openPage

    width: 1180
    height: 760
    minimumWidth: 920
    minimumHeight: 600
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    title: "Quorspan"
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

    WindowFrame {
        anchors.fill: parent

        StackView {
            id: pages
            objectName: "pageStack"
            // Read by the list and form screens pushed here: their titles start clear of the
            // window controls.
            readonly property real pageLeadingInset: QuorKitRules.metrics.windowControlsReserve
            anchors.fill: parent
            initialItem: shellRoot
            Component.onCompleted: {
                if (window.openPage.toString() !== "")
                    pages.push(window.openPage, {}, StackView.Immediate)
            }
        }
    }

    Component {
        id: shellRoot
        QuorspanRoot {
            rootState: window.rootState
        }
    }
}
