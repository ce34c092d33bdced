import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// The model chip: names what the next request will use and opens its menu, built afresh from
// `menuContent` at every opening. With the Vidod Urara look it shows the branch symbol in a glass
// capsule; compact, only the symbols. It is meant to give way to every other control of its row
// (Layout.fillWidth with a small preferred width, so its title elides first).
Item {
    id: root
    objectName: "composerModelChip"

    property string title: ""
    property string subtitle: ""
    property bool isReady: true
    property color ink: QuorTheme.composerForeground
    property bool showsSmartRouteChrome: false
    property bool compact: false
    property real horizontalPadding: showsSmartRouteChrome ? (compact ? 8 : 10) : 4
    property real verticalPadding: showsSmartRouteChrome ? 6 : 0
    // A Menu component; its object is made when the chip opens and destroyed once closed.
    property Component menuContent: null
    property string accessibleLabel: title
    property string accessibleValue: ""
    readonly property Menu openMenu: opener.openMenu

    // Before the menu is built, so it shows the values of this moment.
    signal aboutToOpen()

    implicitWidth: row.implicitWidth + 2 * horizontalPadding
    implicitHeight: Math.max(40, row.implicitHeight + 2 * verticalPadding)

    Accessible.role: Accessible.Button
    Accessible.name: root.accessibleLabel
    Accessible.description: root.accessibleValue.length > 0
        ? "Shows quick model choices. " + root.accessibleValue : "Shows quick model choices"
    Accessible.onPressAction: root.openChipMenu()
    activeFocusOnTab: true
    Keys.onSpacePressed: root.openChipMenu()
    Keys.onReturnPressed: root.openChipMenu()

    function openChipMenu() {
        if (root.openMenu !== null || root.menuContent === null)
            return
        root.aboutToOpen()
        opener.open({})
    }

    ComposerMenuOpener {
        id: opener
        anchor: root
        menu: root.menuContent
    }

    // The glass capsule of the Vidod Urara look.
    Rectangle {
        objectName: "chipCapsule"
        visible: root.showsSmartRouteChrome
        anchors.fill: parent
        radius: height / 2
        color: QuorKitRules.materialWash(QuorTheme.dark, false)
        QuorRing {
            anchors.fill: parent
            cornerRadius: parent.radius
            lineWidth: 0.7
            color: QuorTheme.glassControlStroke
        }
    }

    RowLayout {
        id: row
        x: root.horizontalPadding
        width: root.width - 2 * root.horizontalPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        QuorIcon {
            objectName: "chipBranchSymbol"
            visible: root.showsSmartRouteChrome
            Layout.preferredWidth: 11
            Layout.preferredHeight: 11
            name: "arrow.triangle.branch"
            color: QuorTheme.brandYellow
        }
        Text {
            id: titleText
            objectName: "chipTitle"
            visible: !root.compact
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            text: root.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 15
            font.weight: Font.DemiBold
            // Shrinks to 85 % before the end is cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(15 * 0.85)
            color: root.ink
            opacity: root.isReady ? 1 : 0.48
        }
        Text {
            objectName: "chipSubtitleDot"
            visible: !root.compact && root.subtitle.length > 0
            text: "·"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: root.ink
            opacity: 0.48
        }
        Text {
            objectName: "chipSubtitle"
            visible: !root.compact && root.subtitle.length > 0
            text: root.subtitle
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.pixelSize: 14
            font.weight: Font.Medium
            color: root.ink
            opacity: 0.48
        }
        QuorIcon {
            objectName: "chipChevron"
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
            name: "chevron.down"
            color: root.ink
            opacity: 0.48
        }
    }

    TapHandler {
        onTapped: root.openChipMenu()
    }

    QuorFocusRing {
        controlRadius: Math.min(control.width, control.height) / 2
    }
}
