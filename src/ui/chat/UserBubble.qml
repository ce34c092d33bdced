pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Quorspan.Kit
import Quorspan.Chat

// A message the user wrote, at the trailing edge: its image attachments as thumbnails, then its
// text as plain text in a bubble. Other attachments draw nothing; an empty text draws no
// bubble, but a text of spaces does.
Item {
    id: root

    required property string text
    required property var thumbnails // [{id, source}], image attachments only

    readonly property real maximumWidth: 320
    implicitHeight: column.implicitHeight
    height: implicitHeight

    Column {
        id: column
        objectName: "userColumn"
        x: root.width - width
        width: Math.min(root.maximumWidth, root.width)
        spacing: 8
        clip: true

        Repeater {
            model: root.thumbnails
            delegate: Item {
                id: thumbnail
                required property var modelData
                objectName: "thumbnail"
                readonly property real dpr: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
                readonly property bool ready: image.status === Image.Ready
                x: column.width - width
                width: ready ? image.implicitWidth / dpr : 0
                height: ready ? image.implicitHeight / dpr : 0
                visible: ready

                Image {
                    id: image
                    anchors.fill: parent
                    asynchronous: true
                    cache: false
                    source: thumbnail.modelData.source
                    sourceSize: Qt.size(220 * thumbnail.dpr, 280 * thumbnail.dpr)
                    fillMode: Image.PreserveAspectFit
                    visible: thumbnail.GraphicsInfo.api === GraphicsInfo.Software
                }
                OpacityMask {
                    anchors.fill: parent
                    visible: thumbnail.GraphicsInfo.api !== GraphicsInfo.Software
                    source: image
                    maskSource: Rectangle {
                        width: thumbnail.width
                        height: thumbnail.height
                        radius: 14
                    }
                }
            }
        }
        Rectangle {
            objectName: "userTextBubble"
            visible: root.text.length > 0
            x: column.width - width
            width: Math.min(column.width, bubbleText.implicitWidth + 28)
            height: bubbleText.implicitHeight + 20
            radius: 16
            color: QuorTheme.userBubbleBackground

            Text {
                id: bubbleText
                // Text items are not exposed on their own: readers (and the desktop journeys) need the words.
                Accessible.role: Accessible.StaticText
                Accessible.name: bubbleText.text
                x: 14
                y: 10
                width: Math.min(implicitWidth, column.width - 28)
                text: root.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QuorTheme.body
                color: QuorTheme.userBubbleForeground
            }
        }
    }
}
