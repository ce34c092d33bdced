pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// One labelled value of a settings page: the label as plain text at the leading edge, the value
// at the trailing edge (secondary, right-aligned, wrapping past 60 % of the row), its digits all
// of one width so counts line up as they change. One element for a screen reader.
Item {
    id: row

    required property string label
    required property string value
    property font valueFont: QuorKitRules.figures(QuorTheme.subheadline)
    // The value's natural width, measured apart from the item so wrapping cannot feed back.
    readonly property real valueWidth: Math.min(Math.ceil(valueMetrics.advanceWidth) + 2, row.width * 0.6)

    Layout.fillWidth: true
    implicitHeight: Math.max(36, labelText.implicitHeight + 12, valueText.implicitHeight + 12)
    Accessible.role: Accessible.StaticText
    Accessible.name: row.label + ", " + row.value

    TextMetrics {
        id: valueMetrics
        font: row.valueFont
        text: row.value
    }
    Text {
        id: labelText
        anchors.left: parent.left
        anchors.right: valueText.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: QuorTheme.body
        color: QuorTheme.primaryStyle
        Accessible.ignored: true
    }
    Text {
        id: valueText
        objectName: "insightValue"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: row.valueWidth
        text: row.value
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
        font: row.valueFont
        color: QuorTheme.secondaryStyle
        Accessible.ignored: true
    }
}
