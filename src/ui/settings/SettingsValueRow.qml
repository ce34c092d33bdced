pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// A title with its value at the trailing end, the value free to wrap there; read as one element.
RowLayout {
    id: root

    required property string title
    required property string value
    property font valueFont: QuorTheme.body

    Layout.fillWidth: true
    Layout.minimumHeight: 40
    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: root.title + ", " + root.value

    Text {
        Layout.fillHeight: true
        verticalAlignment: Text.AlignVCenter
        text: root.title
        textFormat: Text.PlainText
        font: QuorTheme.body
        color: QuorTheme.primaryStyle
        Accessible.ignored: true
    }
    Text {
        objectName: "valueRowValue"
        Layout.fillWidth: true
        Layout.fillHeight: true
        verticalAlignment: Text.AlignVCenter
        text: root.value
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
        font: root.valueFont
        color: QuorTheme.secondaryStyle
        Accessible.ignored: true
    }
}
