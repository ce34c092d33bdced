pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models

// The header of one provider section: a toggle holding the chevron, the logo, the name over a
// short description and the status label; then the status action outside the toggle, which stays
// enabled when the toggle cannot toggle. The header changes nothing itself: it asks through its
// signals.
RowLayout {
    id: root

    property string providerID: ""
    property string title: ""
    property string subtitle: ""
    // A ProviderConnectionStatus case name; `statusReason` is the text of "unavailable".
    property string status: "setupRequired"
    property string statusReason: ""
    property bool isExpanded: false
    property bool showsChevron: true
    // Whether anyone handles toggleRequested / actionRequested.
    property bool canToggle: false
    property bool hasAction: false
    readonly property alias layout: layout

    signal toggleRequested()
    signal actionRequested()

    spacing: 10

    ProviderSectionHeaderLayout {
        id: layout
        title: root.title
        subtitle: root.subtitle
        status: root.status
        statusReason: root.statusReason
        isExpanded: root.isExpanded
        canToggle: root.canToggle
        hasAction: root.hasAction
    }

    AbstractButton {
        id: toggle
        objectName: "sectionToggle"
        QuorFocusRing {}
        Layout.fillWidth: true
        enabled: root.canToggle
        hoverEnabled: true
        Accessible.role: Accessible.Heading
        Accessible.name: layout.accessibleName
        Accessible.description: layout.accessibleDescription
        onClicked: root.toggleRequested()

        contentItem: RowLayout {
            spacing: 10

            Item {
                Layout.preferredWidth: 12
                Layout.fillHeight: true
                visible: root.showsChevron
                QuorIcon {
                    objectName: "sectionChevron"
                    anchors.centerIn: parent
                    width: QuorKitRules.symbolSize(QuorTheme.caption2)
                    height: width
                    name: "chevron.right"
                    color: QuorTheme.tertiaryStyle
                    rotation: root.isExpanded ? 90 : 0
                }
            }
            Item {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                ProviderLogoView {
                    anchors.centerIn: parent
                    providerID: root.providerID
                    size: "medium"
                    presentation: "contained"
                    logoState: "normal"
                    accessibilityHidden: true
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "sectionTitle"
                    Layout.fillWidth: true
                    text: root.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
                    color: QuorTheme.primaryStyle
                }
                Text {
                    objectName: "sectionSubtitle"
                    Layout.fillWidth: true
                    text: root.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: QuorTheme.caption
                    color: QuorTheme.secondaryStyle
                }
            }
            Item {
                Layout.minimumWidth: 8
                Layout.preferredWidth: 8
            }
            QuorIcon {
                objectName: "statusSymbol"
                visible: layout.labelKind === "symbol"
                Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.caption)
                Layout.preferredHeight: Layout.preferredWidth
                name: layout.labelKind === "symbol" ? layout.labelText : ""
                color: QuorTheme.ok
            }
            Text {
                objectName: "statusText"
                visible: layout.labelKind === "text"
                Layout.maximumWidth: 160
                text: layout.labelKind === "text" ? layout.labelText : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: layout.labelMaximumLines
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignRight
                font: QuorKitRules.styledFont(layout.labelTextStyle === "caption" ? QuorTheme.caption : QuorTheme.caption2,
                                              layout.labelSemibold ? Font.DemiBold : Font.Normal)
                color: layout.labelRole === "ok" ? QuorTheme.ok
                     : layout.labelRole === "orange" ? QuorTheme.orange
                     : QuorTheme.secondaryStyle
            }
        }
    }

    AbstractButton {
        id: action
        objectName: "sectionAction"
        QuorFocusRing {}
        visible: layout.actionTitle !== ""
        text: layout.actionTitle
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: layout.actionTitle
        onClicked: root.actionRequested()

        contentItem: Text {
            text: action.text
            textFormat: Text.PlainText
            font: QuorKitRules.styledFont(QuorTheme.caption, layout.actionProminent ? Font.DemiBold : Font.Normal)
            color: layout.actionProminent ? QuorTheme.runtime.accent : QuorTheme.secondaryStyle
            opacity: action.pressed ? 0.6 : 1
        }
    }
}
