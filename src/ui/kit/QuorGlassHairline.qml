pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// The 0.5-high hairline of a glass bar on its top or bottom edge.
Rectangle {
    id: root

    required property bool atTop

    objectName: "glassHairline"
    width: parent ? parent.width : 0
    height: QuorKitRules.metrics.hairlineHeight
    y: root.atTop || !parent ? 0 : parent.height - height
}
