pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// The note under a section: wraps onto as many lines as it needs; its width follows the container.
// A plain Text is not on the accessibility bus under Qt 6.4, so the note says itself as a label
// there, with the words a sighted user reads.
Text {
    id: root
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: QuorTheme.footnote
    color: QuorTheme.secondaryStyle
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text
}
