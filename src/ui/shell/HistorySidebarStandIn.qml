pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Shell

// The sidebar's place until the history sidebar arrives: the saved conversations' titles.
Item {
    id: sidebar
    objectName: "historySidebarStandIn"

    property real progress: 0

    ListView {
        anchors.fill: parent
        anchors.topMargin: QuorKitRules.metrics.titleBandHeight + 12
        clip: true
        model: ConversationTitlesModel {}
        delegate: Label {
            required property string title
            width: ListView.view.width
            leftPadding: 16
            rightPadding: 16
            topPadding: 6
            bottomPadding: 6
            text: title
            elide: Text.ElideRight
            color: QuorTheme.primaryStyle
            font: QuorTheme.body
        }
    }
}
