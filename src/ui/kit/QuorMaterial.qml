pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// The ultra-thin material: what lies under the item, taken from `backdrop` and blurred, under a
// thin wash. Where nothing can be blurred (no backdrop, or the software scene graph) the wash
// alone, stronger. `backdrop` must not contain this item (it would sample itself).
Item {
    id: root

    property Item backdrop: null
    readonly property bool blurs: root.backdrop !== null && root.GraphicsInfo.api !== GraphicsInfo.Software

    // Shader effects exist only on a GPU scene graph: the blur is not even built elsewhere.
    Loader {
        id: blur
        anchors.fill: parent
        active: root.blurs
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
        value: root.backdrop ? root.mapToItem(root.backdrop, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
        when: blur.status === Loader.Ready
    }
    Rectangle {
        objectName: "materialWash"
        anchors.fill: parent
        color: QuorKitRules.materialWash(QuorTheme.dark, root.blurs)
    }
}
