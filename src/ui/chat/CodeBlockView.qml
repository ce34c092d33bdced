pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// A fenced code block as a card: the language (or "CODE") and a copy button, then the code as
// written in the monospaced footnote style, never wrapped: a long line scrolls sideways inside
// the card while the header stays. Copying passes the code through the secret redactor; the
// card keeps showing it as written and confirms nothing.
Item {
    id: root

    property string code: ""
    property var language: undefined

    readonly property color metaColor: CodeBlockStyle.metaColor(QuorTheme.dark)

    implicitHeight: header.height + codeArea.height

    // The card clips to its rectangle; its fill, the only thing that reaches the corners, is
    // rounded itself (the code sits well inside them), so the card needs no offscreen layer.
    Item {
        anchors.fill: parent
        clip: true

        Rectangle {
            objectName: "codeCard"
            anchors.fill: parent
            radius: 12
            color: QuorTheme.codeBackground
            opacity: CodeBlockStyle.cardOpacity(QuorTheme.dark)
        }
        Item {
            id: header
            width: root.width
            height: 8 + copyButton.height

            Text {
                id: label
                objectName: "codeLanguage"
                x: 12
                anchors.verticalCenter: copyButton.verticalCenter
                text: CodeBlockStyle.label(root.language)
                textFormat: Text.PlainText
                font: QuorKitRules.styledFont(QuorTheme.caption2, Font.DemiBold, 0.6)
                color: root.metaColor
                Accessible.role: Accessible.StaticText
                Accessible.name: label.text
            }
            Item {
                id: copyButton
                objectName: "copyCodeButton"
                x: root.width - 12 - width
                y: 8
                width: 28
                height: 28
                Accessible.role: Accessible.Button
                Accessible.name: "Copy code"
                Accessible.onPressAction: ReplyClipboard.copyRedacted(root.code)

                QuorIcon {
                    objectName: "copyCodeSymbol"
                    anchors.centerIn: parent
                    // The symbol's drawing fills about two thirds of its square: at the caption's
                    // size it would be a smudge; at the body's, never under 14, it reads.
                    readonly property real side: Math.max(14, QuorKitRules.symbolSize(QuorTheme.body))
                    width: side
                    height: side
                    name: "doc.on.doc"
                    color: root.metaColor
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: ReplyClipboard.copyRedacted(root.code)
                }
            }
        }
        Flickable {
            id: codeArea
            objectName: "codeScroller"
            y: header.height
            width: root.width
            height: codeText.implicitHeight + 20
            contentWidth: codeText.implicitWidth + 24
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentWidth > width

            SidewaysWheel {
                flickable: codeArea
            }
            Text {
                id: codeText
                objectName: "codeText"
                x: 12
                y: 10
                text: root.code
                textFormat: Text.PlainText
                wrapMode: Text.NoWrap
                font: CodeBlockStyle.codeFont(QuorTheme.monospaced, QuorTheme.footnote)
                color: QuorTheme.codeForeground
                Accessible.role: Accessible.StaticText
                Accessible.name: codeText.text
            }
        }
    }
    // The outline just inside the card's edge.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 0.7
        border.color: CodeBlockStyle.outline(QuorTheme.dark)
    }
}
