pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// A themed card around its content: fill, inside border, a white top highlight and, for the
// raised and floating kinds, a shadow. Colours follow the resolved theme.
Item {
    id: root

    enum Variant { Canvas, Sidebar, Flat, Raised, Interactive, Selected, Floating, Callout }

    required property int variant
    required property real cornerRadius
    // A colour for the interactive, selected and callout kinds, used exactly as given; undefined
    // (not transparent) means none.
    property var tint: undefined
    default property alias content: contentHolder.data

    readonly property var style: QuorKitRules.surfaceStyle(root.variant, root.tint, QuorTheme.dark,
                                                            QuorTheme.reduceTransparency,
                                                            QuorTheme.drawerBackground, QuorTheme.chipFill,
                                                            QuorTheme.composerBackground, QuorTheme.accent,
                                                            QuorTheme.separator)

    implicitWidth: contentHolder.childrenRect.width
    implicitHeight: contentHolder.childrenRect.height

    QuorShadow {
        objectName: "surfaceShadow"
        anchors.fill: parent
        visible: root.style.shadowRadius > 0
        color: root.style.shadowColor
        radius: root.style.shadowRadius
        offset: Qt.point(0, root.style.shadowOffsetY)
        cornerRadius: root.cornerRadius
    }
    Rectangle {
        objectName: "surfaceFill"
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.style.fill
    }
    Item {
        id: contentHolder
        anchors.fill: parent
    }
    QuorRing {
        objectName: "surfaceBorder"
        anchors.fill: parent
        visible: root.style.hasBorder
        cornerRadius: root.cornerRadius
        lineWidth: QuorKitRules.metrics.surfaceBorderWidth
        color: root.style.border
    }
    QuorRing {
        objectName: "surfaceHighlight"
        anchors.fill: parent
        visible: root.style.hasHighlight
        cornerRadius: root.cornerRadius
        lineWidth: QuorKitRules.metrics.surfaceHighlightWidth
        gradient: true
        gradientTop: root.style.highlight
        gradientBottom: Qt.rgba(root.style.highlight.r, root.style.highlight.g, root.style.highlight.b, 0)
    }
}
