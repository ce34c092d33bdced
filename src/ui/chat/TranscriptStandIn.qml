// Not "ComponentBehavior: Bound": Qt 6.4 refuses to build a bound footer for a list view.
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Chat

// The conversation as plain text until the transcript list arrives, with the engine's last
// error as its last line.
ListView {
    id: root

    required property QtObject engine

    clip: true
    spacing: 10
    topMargin: 16
    bottomMargin: 16
    model: root.engine ? root.engine.transcriptModel : null
    delegate: Item {
        id: line
        required property string role
        required property string text
        readonly property ListView list: ListView.view
        width: line.list.width
        height: body.implicitHeight
        Text {
            id: body
            x: 20
            width: parent.width - 40
            text: (line.role === "user" ? "You: " : "") + line.text
            font: QuorTheme.body
            color: QuorTheme.assistantBubbleForeground
            wrapMode: Text.Wrap
            horizontalAlignment: line.role === "user" ? Text.AlignRight : Text.AlignLeft
        }
    }
    footer: Text {
        x: 20
        width: root.width - 40
        visible: text !== ""
        text: root.engine ? root.engine.lastError : ""
        font: QuorTheme.footnote
        color: QuorTheme.danger
        wrapMode: Text.Wrap
    }
}
