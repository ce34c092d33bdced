pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// One labeled line of the model details page: the label, then its value at the trailing edge.
// With `selectable` the value can be selected for copying.
Item {
    id: root

    required property string label
    required property string value
    property color valueColor: QuorTheme.secondaryStyle
    property font valueFont: QuorTheme.body
    property bool selectable: false
    // The value's natural width, measured apart from the item so eliding cannot feed back; at
    // most 60 % of the row.
    readonly property real valueWidth: Math.min(Math.ceil(valueMetrics.advanceWidth) + 2, root.width * 0.6)

    implicitHeight: Math.max(labelText.implicitHeight, root.selectable ? selectableValue.implicitHeight
                                                                         : valueText.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: root.label + ", " + root.value

    TextMetrics {
        id: valueMetrics
        font: root.valueFont
        text: root.value
    }
    Text {
        id: labelText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: root.valueWidth + 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: QuorTheme.body
        color: QuorTheme.primaryStyle
        Accessible.ignored: true
    }
    Text {
        id: valueText
        objectName: "detailsValue"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: root.valueWidth
        visible: !root.selectable
        text: root.value
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        horizontalAlignment: Text.AlignRight
        font: root.valueFont
        color: root.valueColor
        Accessible.ignored: true
    }
    TextEdit {
        id: selectableValue
        objectName: "detailsSelectableValue"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: root.valueWidth
        visible: root.selectable
        text: root.value
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.WrapAnywhere
        horizontalAlignment: TextEdit.AlignRight
        font: root.valueFont
        color: root.valueColor
        selectionColor: QuorTheme.runtime.accent
        Accessible.ignored: true
    }
}
