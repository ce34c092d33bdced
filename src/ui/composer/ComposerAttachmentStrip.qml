pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Quorspan.Kit
import Quorspan.Composer

// The files waiting to go with the next message, one tile each, scrolling sideways without a bar.
// A picture the thumbnail decoder refuses (not a picture, or too large to decode) shows as a
// document with its name, like any other file.
ListView {
    id: root

    property color controlFill: QuorTheme.chipFill
    signal removeRequested(string id)

    orientation: ListView.Horizontal
    spacing: 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.List
    Accessible.name: "Attachments"

    delegate: Item {
        id: tile
        required property string id
        required property string filename
        required property bool isImage
        required property url thumbnailSource

        readonly property bool showsImage: tile.isImage && thumbnail.status !== Image.Error
                                           && thumbnail.status !== Image.Null
        objectName: "attachmentTile"
        width: tile.showsImage ? 48 : 68
        height: 48
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined

        Image {
            id: thumbnail
            objectName: "attachmentImage"
            anchors.fill: parent
            visible: tile.showsImage
            asynchronous: true
            source: tile.isImage ? tile.thumbnailSource : ""
            // Decoded at the tile's size, never at the picture's own.
            sourceSize: Qt.size(96, 96)
            fillMode: Image.PreserveAspectCrop
            layer.enabled: tile.showsImage && root.GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: OpacityMask {
                maskSource: Rectangle { width: 48; height: 48; radius: 12 }
            }
        }

        Rectangle {
            objectName: "documentTile"
            anchors.fill: parent
            visible: !tile.showsImage
            radius: 12
            color: root.controlFill
            Column {
                anchors.centerIn: parent
                width: parent.width - 8
                spacing: 2
                QuorIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 16
                    height: 16
                    name: "doc.fill"
                    color: QuorTheme.runtime.accent
                }
                Text {
                    objectName: "documentName"
                    width: parent.width
                    text: tile.filename
                    font.family: QuorTheme.monospaced.family
                    font.pointSize: QuorTheme.caption2.pointSize
                    color: QuorTheme.composerForeground
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        ComposerCircularButton {
            objectName: "removeAttachmentButton"
            // The whole 40 × 40 square reacts; the disc sits in its top trailing corner.
            hitDiameter: 80
            x: tile.width - width
            y: 0
            width: 40
            height: 40
            text: "Remove " + tile.filename
            onClicked: root.removeRequested(tile.id)
            contentItem: Item {
                Rectangle {
                    x: parent.width - width - 4
                    y: 4
                    width: 17
                    height: 17
                    radius: width / 2
                    color: ComposerStyle.removeBadgeDisc
                    QuorIcon {
                        anchors.centerIn: parent
                        width: 11
                        height: 11
                        name: "xmark"
                        color: ComposerStyle.removeBadgeCross
                    }
                }
            }
        }
    }
}
