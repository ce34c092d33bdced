pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// One labelled value of a settings page: the label as plain text at the leading edge, the value
// at the trailing edge (secondary, wrapping, right-aligned). One element for a screen reader.
// The kit's sans face already sets its digits at one width, so counts line up as they change.
RowLayout {
    id: row

    required property string label
    required property string value
    property font valueFont: QuorTheme.subheadline

    Layout.fillWidth: true
    Layout.minimumHeight: 36
    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: row.label + ", " + row.value

    Text {
        Layout.alignment: Qt.AlignVCenter
        text: row.label
        textFormat: Text.PlainText
        font: QuorTheme.body
        color: QuorTheme.primaryStyle
        Accessible.ignored: true
    }
    Text {
        objectName: "insightValue"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        text: row.value
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
        font: row.valueFont
        color: QuorTheme.secondaryStyle
        Accessible.ignored: true
    }
}
