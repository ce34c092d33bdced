pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Composer

// The composer card's row of pending attachments, there while it has any: a tile springs in as it
// is added and the others slide over as one goes.
Item {
    id: root
    required property ChatCommandComposer composer
    property bool unavailable: false
    readonly property bool reduceMotion: QuorTheme.reduceMotion
    readonly property var countCurve: QuorMotion.spring(0.18, 1.0)

    objectName: "attachmentRow"
    height: 60
    visible: root.composer.attachmentCount > 0
    ComposerAttachmentStrip {
        x: 14
        y: 6
        width: parent.width - 28
        height: 48
        model: root.composer.pendingAttachments
        Accessible.ignored: root.unavailable
        onRemoveRequested: id => root.composer.removeAttachment(id)
        add: Transition {
            NumberAnimation {
                properties: "opacity,scale"; from: 0.6; to: 1
                duration: root.reduceMotion ? 120 : root.countCurve.duration
                easing: root.reduceMotion ? QuorMotion.easeOut : root.countCurve.easing
            }
        }
        displaced: Transition {
            NumberAnimation {
                properties: "x"
                duration: root.reduceMotion ? 120 : root.countCurve.duration
                easing: root.reduceMotion ? QuorMotion.easeOut : root.countCurve.easing
            }
        }
    }
}
