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
