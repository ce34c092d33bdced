pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Models

// One chip per capability filter, scrolling sideways. Pressing a chip writes its filter to
// `selection` and reports it through `chosen` (also for the chip already selected).
Flickable {
    id: root

    // A ModelCapabilityFilter raw value.
    property string selection: "all"

    // Where a list holding the bar as one of its rows insets it.
    readonly property real listInsetTop: 8
    readonly property real listInsetLeading: 20
    readonly property real listInsetBottom: 8
    readonly property real listInsetTrailing: 0

    signal chosen(string filter)

    implicitHeight: chips.implicitHeight
    contentWidth: chips.implicitWidth
    contentHeight: chips.implicitHeight
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    Accessible.role: Accessible.Grouping
    Accessible.name: "Model filters"

    Row {
        id: chips
        spacing: 12
        leftPadding: 2
        rightPadding: 20
        topPadding: 4
        bottomPadding: 4

        Repeater {
            model: ModelVocabulary.filters
            delegate: AbstractButton {
                id: chip
                required property string modelData
                QuorFocusRing {}
                readonly property bool isSelected: root.selection === chip.modelData

                objectName: "filterChip_" + chip.modelData
                text: ModelVocabulary.filterTitle(chip.modelData)
                leftPadding: 14
                rightPadding: 14
                topPadding: 8
                bottomPadding: 8
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: chip.text
                Accessible.selectable: true
                Accessible.selected: chip.isSelected
                onClicked: {
                    root.selection = chip.modelData
                    root.chosen(chip.modelData)
                }

                background: Rectangle {
                    objectName: "chipCapsule"
                    radius: height / 2
                    color: chip.isSelected ? QuorTheme.runtime.accent : QuorTheme.runtime.chipFill
                }
                contentItem: Text {
                    objectName: "chipText"
                    text: chip.text
                    textFormat: Text.PlainText
                    font: QuorKitRules.styledFont(QuorTheme.caption, Font.DemiBold)
                    color: chip.isSelected ? QuorKitRules.labelOn(QuorTheme.runtime.accent, "white") : QuorTheme.primaryStyle
                }
            }
        }
    }
}
