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
    // A page asked for with `--open <name>`, shown over the root once past the splash and the lock.
    property url openPage

    width: 1180
    height: 760
    minimumWidth: 920
    minimumHeight: 600
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    title: "Quorspan"
    color: QuorTheme.chatBackground

    // The controls follow the resolved theme; the accent is the tint. Every role the controls
    // read is set here: one left to the style keeps its light-desktop colour in the dark scheme
    // (a switch would read inverted, a combo box's arrows vanish). The shades between the window
    // and its text are the secondary label laid over the window at rising strength.
    readonly property color shade: QuorTheme.secondaryLabel
    palette.window: QuorTheme.chatBackground
    palette.windowText: QuorTheme.primaryStyle
    palette.base: QuorTheme.composerBackground
    palette.alternateBase: Qt.tint(QuorTheme.composerBackground, QuorTheme.chipFill)
    palette.text: QuorTheme.composerForeground
    palette.button: QuorTheme.chipFill
    palette.buttonText: QuorTheme.primaryStyle
    palette.brightText: QuorTheme.chatBackground
    palette.placeholderText: QuorTheme.secondaryLabel
    palette.highlight: QuorTheme.accent
    palette.highlightedText: QuorTheme.accentOnAccent
    palette.link: QuorTheme.accent
    palette.toolTipBase: QuorTheme.composerBackground
    palette.toolTipText: QuorTheme.composerForeground
    // Hover and highlighted rows; a switch's off track and pressed rows; borders and scroll bars;
    // a switch's on track, a combo box's arrows and popup outlines.
    palette.light: Qt.tint(QuorTheme.chatBackground, QuorTheme.chipFill)
    palette.midlight: Qt.tint(QuorTheme.chatBackground, Qt.rgba(shade.r, shade.g, shade.b, shade.a * 0.3))
    palette.mid: Qt.tint(QuorTheme.chatBackground, Qt.rgba(shade.r, shade.g, shade.b, shade.a * 0.5))
    palette.dark: Qt.tint(QuorTheme.chatBackground, shade)

    // Return presses the focused button, as Space does.
    ReturnKeyActivation {
        window: window
    }

    WindowFrame {
        anchors.fill: parent

        QuorspanRoot {
            id: shellRoot
            anchors.fill: parent
            rootState: window.rootState
            pageLeadingInset: QuorKitRules.metrics.windowControlsReserve
            // A page shown above covers it.
            visible: !pages.shown
        }

        // Pages asked for with `--open <name>`, above the root. They never pass the splash or the
        // lock: a page is pushed once both are passed, and whenever the window is locked again
        // the stack leaves the window (alive, as the gated content does), so the lock screen
        // below is all there is until it unlocks.
        Item {
            id: pageLayer
            anchors.fill: parent

            StackView {
                id: pages
                objectName: "pageStack"
                // Read by the list and form screens pushed here: their titles start clear of the
                // window controls.
                readonly property real pageLeadingInset: QuorKitRules.metrics.windowControlsReserve
                readonly property bool passed: shellRoot.pastSplash && !(AppLock.isEnabled && !AppLock.isUnlocked)
                // The empty first item is the root showing through: a page that pops itself
                // leaves the window to it.
                readonly property bool shown: pages.passed && pages.depth > 1
                property bool pushed: false

                parent: pages.shown ? pageLayer : null
                width: pageLayer.width
                height: pageLayer.height
                initialItem: Item {}

                function pushOpenPage() {
                    if (pages.pushed || !pages.passed || window.openPage.toString() === "")
                        return
                    pages.pushed = true
                    pages.push(window.openPage, {}, StackView.Immediate)
                }
                onPassedChanged: pages.pushOpenPage()
                Component.onCompleted: pages.pushOpenPage()
            }
        }

        // Above everything once the splash has gone, the lock screen included: it says no more
        // than that the settings were reset and where the old file was kept.
        SettingsResetNotice {
            anchors.horizontalCenter: parent.horizontalCenter
            y: QuorKitRules.metrics.titleBandHeight + 8
            width: Math.min(implicitWidth, parent.width - 48)
            notice: shellRoot.pastSplash ? window.rootState.settingsResetNotice : ""
            onDismissed: window.rootState.dismissSettingsResetNotice()
        }
    }
}
