pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Quorspan.Kit

// The blurred part of the material: `region` of `backdrop`, blurred. GPU scene graphs only.
FastBlur {
    id: root

    property Item backdrop: null
    property rect region

    radius: QuorKitRules.metrics.materialBlurRadius
    source: ShaderEffectSource {
        sourceItem: root.backdrop
        sourceRect: root.region
    }
}
