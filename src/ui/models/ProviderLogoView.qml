pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Models

// A provider's mark in its square: an optional plate, the mark (an image asset, else an icon)
// with the brand's optical corrections, and a selection or error ring. Every number comes from
// ProviderLogoLayout; increased contrast also stands for differentiate-without-colour here.
Item {
    id: root

    property string providerID: ""
    property string size: "medium"
    property string presentation: "contained"
    property string logoState: "normal"
    property bool accessibilityHidden: false
    // ProviderLogo's size mapping (compact as medium, header as large).
    property bool wrapperSizes: false
    readonly property alias layout: layout

    function roleColor(role: string): color {
        switch (role) {
        case "accent": return QuorTheme.runtime.accent
        case "separator": return QuorTheme.separator
        case "label": return QuorTheme.primaryStyle
        case "red": return QuorTheme.danger
        default: return QuorTheme.secondaryStyle
        }
    }
    function faded(base: color, opacity: real): color {
        return Qt.rgba(base.r, base.g, base.b, base.a * opacity)
    }

    implicitWidth: layout.side
    implicitHeight: layout.side
    opacity: layout.opacity
    Accessible.role: Accessible.Graphic
    Accessible.name: layout.accessibleName
    Accessible.ignored: root.accessibilityHidden

    ProviderLogoLayout {
        id: layout
        providerID: root.providerID
        size: root.size
        presentation: root.presentation
        state: root.logoState
        dark: QuorTheme.dark
        increasedContrast: QuorTheme.increaseContrast
        differentiateWithoutColor: QuorTheme.increaseContrast
        accessibilityHidden: root.accessibilityHidden
        wrapperSizes: root.wrapperSizes
    }

    Rectangle {
        objectName: "logoPlate"
        anchors.centerIn: parent
        width: layout.side
        height: layout.side
        radius: layout.radius
        visible: layout.hasPlate
        color: root.faded(QuorTheme.runtime.chipFill, layout.plateFillOpacity)

        QuorRing {
            anchors.fill: parent
            cornerRadius: layout.radius
            lineWidth: layout.plateBorderWidth
            color: root.faded(root.roleColor(layout.plateBorderRole), layout.plateBorderOpacity)
        }
    }

    // The mark, padded by the brand's clear space, scaled about its centre and nudged.
    Item {
        objectName: "logoMark"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: layout.horizontalOffset
        anchors.verticalCenterOffset: layout.verticalOffset
        width: layout.markDimension + 2 * layout.padding
        height: width
        scale: layout.markScale
        opacity: layout.markOpacity

        Image {
            objectName: "logoAsset"
            anchors.centerIn: parent
            width: layout.markDimension
            height: layout.markDimension
            visible: layout.markIsAsset
            source: layout.markIsAsset ? layout.assetSource : ""
            sourceSize: Qt.size(width * 2, height * 2)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
        QuorIcon {
            objectName: "logoSymbol"
            anchors.centerIn: parent
            width: layout.symbolPointSize
            height: layout.symbolPointSize
            visible: !layout.markIsAsset
            name: layout.symbolName
            color: root.roleColor(layout.symbolRole)
        }
    }

    QuorRing {
        objectName: "logoRing"
        anchors.centerIn: parent
        width: layout.side
        height: layout.side
        visible: layout.ringRole !== ""
        cornerRadius: layout.radius
        lineWidth: layout.ringWidth
        color: root.faded(root.roleColor(layout.ringRole), layout.ringOpacity)
    }
}
