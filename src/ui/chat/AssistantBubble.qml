pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// A reply (and any system or tool message) as a full-width card: the response header, the tool
// chips in a sideways strip, the text, and under the card the slot of the reply's actions once
// it is finished and not blank.
Item {
    id: root

    required property string text
    required property bool isStreaming
    required property var toolEvents // [{id, name, summary, status}]
    required property var blocks
    // The reply's action bar, built by the caller under a finished reply.
    property Component actionBar: null
    // What is on screen (the transcript), for the reply's text to build what is seen first.
    property Item viewport: null
    // The model row whose "text" a streaming reply follows (MarkdownMessage.source); none: the
    // streaming text follows `text`.
    property QtObject source: null
    property int sourceRow: -1

    readonly property bool usesImageBackground: MessageBubbleStyle.usesImageBackground(QuorTheme.resolved.backgroundKind, QuorTheme.resolved.backgroundImageUrl)
    readonly property color assistantSurface: MessageBubbleStyle.assistantSurface(root.usesImageBackground, QuorTheme.resolved.reduceTransparency, QuorTheme.chatBackground, QuorTheme.assistantBubbleBackground)
    readonly property bool showsActionBar: MessageBubbleStyle.showsActionBar(root.isStreaming, root.blocks)
    // The reply streamed in this card (rather than being shown finished).
    property bool streamedHere: false
    onIsStreamingChanged: if (root.isStreaming) root.streamedHere = true
    Component.onCompleted: if (root.isStreaming) root.streamedHere = true

    implicitHeight: card.height + actionSlot.height
    height: implicitHeight

    Item {
        id: card
        objectName: "assistantCard"
        width: root.width
        height: content.implicitHeight + 24

        // The surface with the chip layer over it, in one layer.
        Rectangle {
            objectName: "assistantSurface"
            anchors.fill: parent
            radius: 18
            color: MessageBubbleStyle.cardFill(root.assistantSurface, QuorTheme.chipFill,
                                               MessageBubbleStyle.chipLayerOpacity(root.usesImageBackground))
        }

        Column {
            id: content
            x: 14
            y: 12
            width: card.width - 28
            spacing: 12

            AssistantResponseHeader {
                width: content.width
                isStreaming: root.isStreaming
            }
            Flickable {
                id: strip
                objectName: "toolStrip"
                visible: root.toolEvents.length > 0
                width: content.width
                height: chips.implicitHeight
                contentWidth: chips.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: chips
                    spacing: 8
                    Repeater {
                        model: root.toolEvents
                        delegate: ToolEventRow {
                            required property var modelData
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            summary: modelData.summary
                            status: modelData.status
                        }
                    }
                }
            }
            MarkdownMessage {
                objectName: "markdownMessage"
                visible: root.text.length > 0
                width: content.width
                height: visible ? implicitHeight : 0
                text: root.text
                source: root.source
                sourceRow: root.sourceRow
                streaming: root.isStreaming
                blocks: root.blocks
                viewport: root.viewport
                foreground: QuorTheme.assistantBubbleForeground
            }
        }

        // Drawn over the content, inside the card's edge.
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: "transparent"
            border.width: 0.75
            border.color: Qt.rgba(QuorTheme.separator.r, QuorTheme.separator.g, QuorTheme.separator.b, QuorTheme.separator.a * 0.72)
        }
    }

    // The action bar's place: 12 under the card, in from the top with a fade (a fade alone
    // under Reduce Motion).
    Item {
        id: actionSlot
        objectName: "actionBarSlot"
        y: card.height
        width: root.width
        readonly property bool present: root.showsActionBar
        property real shown: present ? 1 : 0
        visible: shown > 0
        height: bar.item ? (12 + bar.item.implicitHeight) * shown : 0
        clip: true
        MotionBehavior on shown { NumberAnimation { duration: QuorMotion.snappy.duration; easing: QuorMotion.snappy.easing } }

        Loader {
            id: bar
            // A reply that has just finished streaming gets its bar over the next frames rather
            // than in the one that switches it to Markdown; the bar fades in after a moment anyway.
            asynchronous: root.streamedHere
            // The bar keeps its own size, at the leading edge.
            y: 12 - (QuorTheme.reduceMotion ? 0 : (1 - actionSlot.shown) * 12)
            opacity: actionSlot.shown
            active: actionSlot.present || actionSlot.shown > 0
            sourceComponent: root.actionBar
        }
    }
}
