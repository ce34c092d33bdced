import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// What the list shows when no model matches, with "Clear filters" when filters hide them.
ColumnLayout {
    id: root
    required property ChatModelPickerSheetModel picker
    objectName: "emptyState"
    visible: root.picker.showsEmptyState
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: root.picker.emptyTitle + ". " + root.picker.emptySubtitle
    Text {
        objectName: "emptyTitle"
        Layout.fillWidth: true
        text: root.picker.emptyTitle
        textFormat: Text.PlainText
        font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
        color: QuorTheme.primaryStyle
        Accessible.ignored: true
    }
    Text {
        objectName: "emptySubtitle"
        Layout.fillWidth: true
        text: root.picker.emptySubtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QuorTheme.caption
        color: QuorTheme.secondaryStyle
        Accessible.ignored: true
    }
    AbstractButton {
        id: clearButton
        objectName: "clearFiltersButton"
        QuorFocusRing {}
        Layout.topMargin: 2
        visible: root.picker.showsClearFilters
        text: "Clear filters"
        Accessible.role: Accessible.Button
        Accessible.name: text
        onClicked: root.picker.clearFilters()
        contentItem: Text {
            text: clearButton.text
            textFormat: Text.PlainText
            font: QuorKitRules.styledFont(QuorTheme.caption, Font.DemiBold)
            color: QuorTheme.runtime.accent
            opacity: clearButton.pressed ? 0.6 : 1
        }
    }
}
