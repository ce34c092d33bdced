pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Quorspan.Kit

// The blurred part of the material: `region` of `backdrop`, blurred. GPU scene graphs only.
//
// A blur is many offscreen passes, made again whenever the material's size or place changes.
// While they keep changing (the drawer sliding, the window being resized) the last blur is held,
// stretched to the material, and made once more when they have been still for `settleMs`.
Item {
    id: root

    property Item backdrop: null
    property rect region
    property int settleMs: 150
    // Whether the last blur is being held while the geometry moves.
    readonly property bool held: settle.running

    // The size the held blur was made at.
    property size madeAt: Qt.size(0, 0)

    function moved() {
        if (root.madeAt.width > 0 && root.madeAt.height > 0)
            settle.restart()
        else
            root.madeAt = Qt.size(root.width, root.height)
    }
    Component.onCompleted: root.madeAt = Qt.size(root.width, root.height)
    onWidthChanged: moved()
    onHeightChanged: moved()
    onRegionChanged: moved()
    // A resized backdrop redraws its photo, which would be blurred again at every step.
    Connections {
        target: root.backdrop
        function onWidthChanged() { root.moved() }
        function onHeightChanged() { root.moved() }
    }

    Timer {
        id: settle
        interval: root.settleMs
        onTriggered: root.madeAt = Qt.size(root.width, root.height)
    }

    FastBlur {
        id: blur
        width: root.held ? root.madeAt.width : root.width
        height: root.held ? root.madeAt.height : root.height
        transform: Scale {
            xScale: blur.width > 0 ? root.width / blur.width : 1
            yScale: blur.height > 0 ? root.height / blur.height : 1
        }
        radius: QuorKitRules.metrics.materialBlurRadius
        source: ShaderEffectSource {
            sourceItem: root.backdrop
            sourceRect: root.region
            live: !root.held
        }
    }
}
