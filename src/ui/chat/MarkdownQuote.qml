pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// A quote: an accent bar beside the text in the callout style, italic and slightly faded, on a
// soft rounded card.
Rectangle {
    id: root

    property string html: ""
    property string plain: ""

    implicitHeight: quoteText.implicitHeight + 18
    radius: 12
    color: Qt.rgba(QuorTheme.chipFill.r, QuorTheme.chipFill.g, QuorTheme.chipFill.b, QuorTheme.chipFill.a * 0.72)

    Rectangle {
        objectName: "quoteBar"
        Accessible.ignored: true
        x: 11
        y: 9
        width: 3
        height: root.height - 18
        radius: 1.5
        color: QuorTheme.accent
    }
    MarkdownText {
        id: quoteText
        x: 11 + 3 + 10
        y: 9
        width: root.width - x - 11
        html: root.html
        accessibleText: root.plain
        font: MarkdownBlockStyle.italic(QuorTheme.callout)
        color: Qt.rgba(QuorTheme.assistantBubbleForeground.r, QuorTheme.assistantBubbleForeground.g, QuorTheme.assistantBubbleForeground.b, QuorTheme.assistantBubbleForeground.a * 0.88)
    }
}
