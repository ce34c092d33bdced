pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// The last dictation error under the composer's card, shown while there is one.
Text {
    id: line
    property string error: ""
    objectName: "dictationErrorLine"
    visible: line.error.length > 0
    leftPadding: 4
    rightPadding: 4
    text: line.error
    font: QuorTheme.caption2
    color: QuorTheme.danger
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: "Dictation error: " + line.error
}
