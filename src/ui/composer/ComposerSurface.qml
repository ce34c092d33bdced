pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Composer

// The composer's card: a translucent rounded fill, a thin base border coloured by what the
// composer does, the animated outer border, two soft shadows and a hover reaction. Its
// accessibility description names the activity.
Item {
    id: root

    property real cornerRadius: 22
    property int activity: ComposerActivity.Idle
    property bool reduceTransparency: QuorTheme.reduceTransparency
    property color isolation: QuorTheme.composerBackground
    property bool isUnavailable: false
    property bool isFocused: false
    property Item backdrop: null
    readonly property bool isHovered: hover.hovered
    default property alias content: contentHolder.data

    readonly property var look: ComposerStyle.surfaceLook(root.activity, root.isUnavailable, root.isFocused,
                                                          root.isHovered, QuorTheme.dark, root.reduceTransparency,
                                                          root.isolation)
    readonly property alias border: animatedBorder

    opacity: root.isUnavailable ? 0.92 : 1
    Accessible.description: root.look.accessibilityValue

    readonly property var radiusCurve: QuorMotion.spring(0.34, 0.88)
    Behavior on cornerRadius {
        NumberAnimation { duration: root.radiusCurve.duration; easing: root.radiusCurve.easing }
    }

    HoverHandler {
        id: hover
    }

    Repeater {
        model: root.look.shadows
        QuorShadow {
            required property var modelData
            anchors.fill: parent
            color: modelData.color
            radius: modelData.radius
            offset: Qt.point(0, modelData.offsetY)
            cornerRadius: root.cornerRadius
            hole: root.opaqueInside
        }
    }

    // A material of one colour and the tints over it are one rounded rectangle of the colour they
    // make together: a card redrawn at every frame of a streaming reply pays for one pass, not three.
    readonly property bool composed: !root.reduceTransparency && !!material.flatColor
    // Where the card hides whatever lies under it: between its rounded ends, when it is of one
    // opaque colour and not faded. The shadows leave that part out.
    readonly property rect opaqueInside: root.composed && composedSurface.color.a === 1 && root.opacity === 1
                                         ? Qt.rect(0, root.cornerRadius, root.width, root.height - 2 * root.cornerRadius)
                                         : Qt.rect(0, 0, 0, 0)

    RoundedMaterial {
        id: material
        anchors.fill: parent
        visible: !root.reduceTransparency && !root.composed
        radius: root.cornerRadius
        backdrop: root.backdrop
    }
    Repeater {
        model: root.composed ? [] : root.look.tints
        Rectangle {
            required property color modelData
            anchors.fill: parent
            radius: root.cornerRadius
            color: modelData
            Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.InOutQuad } }
        }
    }
    Rectangle {
        id: composedSurface
        objectName: "composedSurface"
        anchors.fill: parent
        visible: root.composed
        radius: root.cornerRadius
        color: material.flatColor ? QuorKitRules.stacked([material.flatColor].concat(root.look.tints)) : "transparent"
        Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.InOutQuad } }
    }

    Item {
        id: contentHolder
        anchors.fill: parent
    }

    QuorRing {
        objectName: "baseBorder"
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        lineWidth: root.look.baseBorderWidth
        color: root.look.baseBorderColor
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutQuad } }
    }
    AnimatedComposerBorder {
        id: animatedBorder
        objectName: "animatedBorder"
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        look: root.look
    }
}
