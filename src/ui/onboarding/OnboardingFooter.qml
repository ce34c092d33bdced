import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Onboarding

// First run's footer: Back while there is somewhere to go back to, and the primary button,
// which Return also runs while it is enabled (unless `returnEnabled` is off, as while a sheet
// is up).
Item {
    id: root
    objectName: "onboardingFooter"

    property int page: 0
    property int pageCount: 3
    property bool canAdvance: true
    property bool reduceTransparency: QuorTheme.reduceTransparency
    property bool showsBack: page > 0
    property string primaryLabel: page === pageCount - 1 ? "Start Using Quorspan" : "Continue"
    property bool returnEnabled: true
    signal back
    signal action

    // The same height whether or not Back shows.
    implicitHeight: Math.max(backButton.implicitHeight, primary.implicitHeight) + 32

    Rectangle {
        objectName: "onboardingFooterSolid"
        anchors.fill: parent
        visible: root.reduceTransparency
        color: QuorTheme.runtime.chatBackground
    }
    QuorGlassBarBackground {
        objectName: "onboardingFooterGlass"
        anchors.fill: parent
        visible: !root.reduceTransparency
        tint: QuorTheme.runtime.chatBackground
        separator: QuorTheme.separator
        tintOpacity: 0.34
        reduceTransparency: false
        separatorEdge: QuorGlassBarBackground.BottomEdge
    }
    Rectangle {
        objectName: "onboardingFooterDivider"
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: QuorTheme.separator
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        width: Math.max(0, Math.min(760, root.width - 64))
        spacing: 16

        Button {
            id: backButton
            objectName: "onboardingBackButton"
            visible: root.showsBack
            text: "Back"
            flat: true
            font: QuorTheme.body
            Accessible.name: text
            onClicked: root.back()
        }
        Item { Layout.fillWidth: true }
        OnboardingProminentButton {
            id: primary
            objectName: "onboardingPrimaryButton"
            Layout.preferredWidth: 248
            text: root.primaryLabel
            enabled: root.canAdvance
            onClicked: root.action()
        }
    }

    // The window's default action.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: primary.enabled && root.returnEnabled && root.visible
        onActivated: root.action()
    }
}
