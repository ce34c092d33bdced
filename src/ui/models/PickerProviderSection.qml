import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// One provider's section: its header, its model rows (revealed with the section), "See all" and
// the footer.
ColumnLayout {
    id: section
    required property ChatModelPickerSheetModel picker
    signal seeAllRequested()
    required property string providerID
    required property string title
    required property string subtitle
    required property string status
    required property string statusReason
    required property bool isExpanded
    required property bool hasAction
    required property string footer
    required property int modelCount
    required property bool showsSeeAll
    required property bool needsKey
    required property QtObject rows

    objectName: "section-" + providerID
    Layout.fillWidth: true
    Layout.topMargin: 6
    spacing: 4

    ProviderSectionHeader {
        Layout.fillWidth: true
        providerID: section.providerID
        title: section.title
        subtitle: section.subtitle
        status: section.status
        statusReason: section.statusReason
        isExpanded: section.isExpanded
        showsChevron: true
        canToggle: true
        hasAction: section.hasAction
        onToggleRequested: section.picker.toggleExpanded(section.providerID)
        onActionRequested: section.picker.openConfiguration(section.providerID)
    }
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: sectionRows.implicitHeight
        clip: true
        Behavior on Layout.preferredHeight {
            enabled: !QuorTheme.reduceMotion && section.picker.expansionDuration > 0
            NumberAnimation {
                duration: section.picker.expansionDuration
                easing.type: Easing.InOutQuad
            }
        }
        ColumnLayout {
            id: sectionRows
            width: parent.width
            spacing: 2
            Repeater {
                model: section.rows
                delegate: PickerModelRowButton {
                    id: rowButton
                    Layout.fillWidth: true
                    Layout.leftMargin: 22
                    onClicked: section.picker.chooseModel(section.providerID, rowButton.modelID)
                    onDetailsRequested: section.picker.showDetails(section.providerID, rowButton.modelID)
                    onAddKeyRequested: section.picker.addKey(section.providerID, rowButton.modelID)
                }
            }
            AbstractButton {
                id: seeAll
                objectName: "seeAll-" + section.providerID
                QuorFocusRing {}
                Layout.leftMargin: 34
                Layout.topMargin: 4
                visible: section.showsSeeAll
                text: "See all " + section.modelCount + " models"
                Accessible.role: Accessible.Link
                Accessible.name: text
                onClicked: section.seeAllRequested()
                contentItem: Text {
                    text: seeAll.text
                    textFormat: Text.PlainText
                    font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
                    color: QuorTheme.runtime.accent
                    opacity: seeAll.pressed ? 0.6 : 1
                }
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 34
                visible: section.footer !== ""
                text: section.footer
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QuorTheme.footnote
                color: QuorTheme.secondaryStyle
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
