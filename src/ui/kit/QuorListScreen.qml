pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// The look of every settings-like list page: the active theme's plain chat background colour
// behind the whole page (a gradient or photo background is not shown here), the title verbatim
// on a material header, and the theme's accent as the tint of the page's controls. Colours are
// the theme's own for the appearance, without the contrast and transparency adjustments.
Page {
    id: root

    // The window's own page stack starts its pages at the top-left corner, under the window
    // controls; it says how far to move the title in. Sheets and other stacks leave it at 0.
    readonly property real leadingInset: {
        const inset = root.StackView.view ? root.StackView.view.pageLeadingInset : undefined
        return inset === undefined ? 0 : inset
    }

    // A control its host puts at the trailing end of the title bar (a sheet's "Done"), level
    // with the title; none by default.
    property Component trailingAction: null

    palette.highlight: QuorTheme.runtime.accent
    // Selected text and highlighted buttons read on the accent.
    palette.highlightedText: QuorKitRules.labelOn(QuorTheme.runtime.accent, QuorTheme.runtime.accentOnAccent)

    background: Rectangle {
        objectName: "listScreenBackdrop"
        color: QuorTheme.runtime.chatBackground
    }
    header: Control {
        objectName: "listScreenHeader"
        implicitHeight: QuorKitRules.metrics.listScreenHeaderHeight
        horizontalPadding: QuorKitRules.metrics.listScreenHeaderPadding
        leftPadding: QuorKitRules.metrics.listScreenHeaderPadding + root.leadingInset
        background: QuorMaterial {}
        contentItem: RowLayout {
            spacing: 12
            Text {
                objectName: "listScreenTitle"
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font: QuorTheme.headline
                color: QuorTheme.primaryStyle
                Accessible.role: Accessible.Heading
                Accessible.name: root.title
            }
            Loader {
                objectName: "listScreenTrailingAction"
                Layout.alignment: Qt.AlignVCenter
                active: root.trailingAction !== null
                visible: active
                sourceComponent: root.trailingAction
            }
        }
    }
}
