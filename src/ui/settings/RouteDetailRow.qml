pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// One detail of a route: its label, and its value at the trailing edge (right-aligned, wrapping
// past 60 % of the row) in the style the row asks for; a cost estimate stands over its "Not an
// exact charge" note.
Item {
    id: row

    required property string label
    required property string value
    required property string style
    readonly property font valueFont: row.style === "monospaced"
        ? Qt.font({family: QuorTheme.monospaced.family, pointSize: QuorTheme.caption.pointSize})
        : row.style === "caption" || row.style === "pending" ? QuorTheme.caption
        : row.style === "amount" ? QuorKitRules.figures(QuorTheme.body) : QuorTheme.body
    readonly property real valueWidth: Math.min(Math.ceil(Math.max(valueMetrics.advanceWidth, noteMetrics.advanceWidth)) + 2,
                                                row.width * 0.6)

    Layout.fillWidth: true
    implicitHeight: Math.max(36, labelText.implicitHeight + 12, valueColumn.implicitHeight + 12)
    Accessible.role: Accessible.StaticText
    Accessible.name: row.style === "amount" ? row.label + ", " + row.value + ", Not an exact charge"
                                            : row.label + ", " + row.value

    TextMetrics {
        id: valueMetrics
        font: row.valueFont
        text: row.value
    }
    TextMetrics {
        id: noteMetrics
        font: QuorTheme.caption2
        text: row.style === "amount" ? "Not an exact charge" : ""
    }
    Text {
        id: labelText
        anchors.left: parent.left
        anchors.right: valueColumn.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: QuorTheme.body
        color: QuorTheme.primaryStyle
        Accessible.ignored: true
    }
    Column {
        id: valueColumn
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: row.valueWidth
        spacing: 2
        Text {
            objectName: "detailValue"
            width: parent.width
            text: row.value
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
            font: row.valueFont
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
        Text {
            objectName: "costNote"
            width: parent.width
            visible: row.style === "amount"
            text: "Not an exact charge"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            font: QuorTheme.caption2
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
    }
}
