// Not "ComponentBehavior: Bound": Qt 6.4 refuses to let a Loader build a bound component. The
// backdrop's copy still reaches only `root`.
import QtQuick
import Quorspan.Kit

// The ultra-thin material: what lies under the item, taken from `backdrop` and blurred, under a
// thin wash. Where nothing can be blurred (no backdrop, or the software scene graph) the wash
// alone, stronger. `backdrop` must not contain this item (it would sample itself).
//
// A chat background without a photo (a plain colour or a gradient) is its own blur: the material
// then draws that background's own layers under the wash, with no offscreen pass at all, so a
// material that moves or resizes (the drawer sliding) costs no more than a rectangle; a background
// of one colour and the wash are one rectangle of the colour they make together. Only a photo is
// blurred.
Item {
    id: root

    property Item backdrop: null
    // Whether the scene graph runs on a GPU (a test may stand one in).
    property bool gpuSceneGraph: root.GraphicsInfo.api !== GraphicsInfo.Software
    readonly property bool blurs: root.backdrop !== null && root.gpuSceneGraph
    // The backdrop shown as it is, unblurred, because blurring would not change it.
    readonly property bool showsBackdropAsIs: root.blurs && root.backdrop.showsPhoto === false
    // The backdrop is one colour where the material lies: the material is then that colour under
    // the wash, drawn as one rectangle (null otherwise).
    readonly property var flatColor: root.showsBackdropAsIs && root.backdrop.flatColor
                                     ? QuorKitRules.stacked([root.backdrop.flatColor, root.wash]) : null
    readonly property color wash: QuorKitRules.materialWash(QuorTheme.dark, root.blurs)
    // The part of the backdrop under this item, mapped again when the item or any item between it
    // and the backdrop's parent moves, not only when it resizes.
    readonly property rect region: {
        if (!root.backdrop)
            return Qt.rect(0, 0, 0, 0)
        for (let item = root; item && item !== root.backdrop.parent; item = item.parent) {
            void (item.x + item.y)
        }
        return root.mapToItem(root.backdrop, 0, 0, root.width, root.height)
    }

    // Shader effects exist only on a GPU scene graph: the blur is not even built elsewhere.
    Loader {
        id: blur
        objectName: "materialBlur"
        anchors.fill: parent
        active: root.blurs && !root.showsBackdropAsIs
        source: "QuorMaterialBlur.qml"
    }
    Binding {
        target: blur.item
        property: "backdrop"
        value: root.backdrop
        when: blur.status === Loader.Ready
    }
    Binding {
        target: blur.item
        property: "region"
        value: root.region
        when: blur.status === Loader.Ready
    }
    Loader {
        objectName: "materialBackdropCopy"
        anchors.fill: parent
        active: root.showsBackdropAsIs && !root.flatColor
        sourceComponent: Item {
            clip: true
            ChatBackgroundView {
                x: -root.region.x
                y: -root.region.y
                width: root.backdrop.width
                height: root.backdrop.height
                theme: root.backdrop.theme
                includeImage: false
                colorSchemeOverride: root.backdrop.colorSchemeOverride
            }
        }
    }
    Rectangle {
        objectName: "materialWash"
        anchors.fill: parent
        color: root.flatColor ? root.flatColor : root.wash
    }
}
