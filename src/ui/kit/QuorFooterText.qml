pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// The note under a section: wraps onto as many lines as it needs; its width follows the container.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: QuorTheme.footnote
    color: QuorTheme.secondaryStyle
}
