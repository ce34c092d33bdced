pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Models

// The first `maxVisible` badges on one line; nothing marks the ones left out.
Row {
    id: root

    // ModelCapability raw values, distinct, in display order.
    property var badges: []
    property int maxVisible: 3

    spacing: 5
    Accessible.ignored: true

    Repeater {
        model: (root.badges ?? []).slice(0, Math.max(0, root.maxVisible))
        delegate: ModelCapabilityBadge {
            required property string modelData
            anchors.verticalCenter: parent?.verticalCenter
            capability: modelData
            emphasized: ModelVocabulary.isEmphasized(modelData)
        }
    }
}
