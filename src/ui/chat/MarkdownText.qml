pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// One styled text of a reply block (rich text that holds nothing that loads), laid out at its
// full height. Not selectable. A link opens only after the user's click, and only through the
// link opener's rules.
Text {
    id: root

    property string html: ""
    // The words of `html` for screen readers (the block model's plain text).
    property string accessibleText: ""
    property real lineSpacingExtra: 3

    width: parent ? parent.width : implicitWidth
    // Its implicit height, but never 0: a rich text item whose height first grows from 0 lays
    // its document out again from scratch, several times over (font, options, width), while one
    // whose height grows from a non-zero height keeps the layout it just made. Building a long
    // reply's blocks costs about half as much this way. The text is never under a pixel high.
    height: Math.max(1, implicitHeight)
    text: MarkdownBlockStyle.tintLinks(root.html, root.linkColor)
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    font: QuorTheme.body
    color: QuorTheme.assistantBubbleForeground
    linkColor: QuorTheme.accent
    lineHeightMode: Text.FixedHeight
    lineHeight: MarkdownBlockStyle.lineHeight(root.font, root.lineSpacingExtra)
    onLinkActivated: link => LinkOpener.open(link)

    // Text items are not exposed on their own: readers (and the desktop journeys) need the words.
    Accessible.role: Accessible.StaticText
    Accessible.name: root.accessibleText

    HoverHandler {
        cursorShape: root.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
