pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Settings

// "Learned Preferences": what Vidod Urara learns and has learned on this device, each rule
// removable, the on-device counters, and the two resets behind a confirmation.
QuorListScreen {
    id: root

    readonly property alias model: learned

    title: "Learned Preferences"

    LearnedPreferencesModel {
        id: learned
    }

    Flickable {
        id: scroller
        objectName: "learnedPreferencesScroller"
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: Math.min(scroller.width - 48, 720)
            spacing: 8

            QuorSectionHeader { Layout.fillWidth: true; title: "Learning" }
            SettingsSectionCard {
                SettingsToggleRow {
                    label: "Learn from my overrides"
                    checked: learned.learningEnabled
                    onToggled: (on) => learned.learningEnabled = on
                }
                SettingsToggleRow {
                    label: "Keep current model on follow-ups"
                    checked: learned.keepContinuityDuringFollowUps
                    onToggled: (on) => learned.keepContinuityDuringFollowUps = on
                }
                SettingsToggleRow {
                    label: "Prefer faster models for short questions"
                    checked: learned.preferFasterForShortQuestions
                    onToggled: (on) => learned.preferFasterForShortQuestions = on
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                text: "Quorspan learns on this device only. Preferences never include message text, and you can reverse every rule."
            }

            QuorSectionHeader { Layout.fillWidth: true; Layout.topMargin: 16; title: "What Quorspan learned" }
            SettingsSectionCard {
                objectName: "learnedRules"
                Text {
                    objectName: "noRulesText"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    visible: !learned.hasRules
                    text: "No learned preferences yet. Manually choosing a model after Vidod Urara can teach a preference for similar tasks."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QuorTheme.subheadline
                    color: QuorTheme.secondaryStyle
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Repeater {
                    id: ruleRows
                    model: learned.rules
                    delegate: LearnedRuleRow {
                        id: ruleRow
                        required property int index
                        onRemoveRequested: (ruleID) => root.removeRule(ruleID, ruleRow.index)
                        onContextMenuRequested: (x, y) => ruleMenu.openFor(ruleRow.ruleID, ruleRow.index, ruleRow, x, y)
                    }
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                text: "Swipe a rule to remove it. Removing a preference takes effect on the next Vidod Urara decision."
            }

            QuorSectionHeader { Layout.fillWidth: true; Layout.topMargin: 16; title: "On-device insights" }
            SettingsSectionCard {
                objectName: "insights"
                Repeater {
                    model: learned.insights
                    delegate: InsightRow {}
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                text: learned.insightsFooter
            }

            QuorSectionHeader { Layout.fillWidth: true; Layout.topMargin: 16; title: "Reset" }
            SettingsSectionCard {
                QuorButton {
                    objectName: "resetPreferences"
                    flat: true
                    kind: QuorButton.Destructive
                    text: "Reset all learned preferences"
                    onClicked: learned.requestReset()
                }
                QuorButton {
                    objectName: "resetInsights"
                    flat: true
                    kind: QuorButton.Destructive
                    text: "Reset on-device insights"
                    onClicked: learned.requestResetInsights()
                }
            }
        }
    }

    // A removed rule's row takes the keyboard focus with it: the focus goes to the row that takes
    // its place (or the one above it), or to the page when no rule is left, once the menu that
    // asked for the removal has closed and handed the focus back.
    function removeRule(ruleID: string, index: int) {
        learned.removeRule(ruleID)
        Qt.callLater(root.focusRuleAt, index)
    }
    function focusRuleAt(index: int) {
        if (ruleRows.count > 0)
            ruleRows.itemAt(Math.min(index, ruleRows.count - 1)).forceActiveFocus()
        else
            root.forceActiveFocus()
    }

    Menu {
        id: ruleMenu
        objectName: "learnedRuleMenu"
        property string ruleID: ""
        property int ruleIndex: -1
        function openFor(ruleID, index, item, x, y) {
            ruleMenu.ruleID = ruleID
            ruleMenu.ruleIndex = index
            ruleMenu.popup(item, x, y)
        }
        MenuItem {
            objectName: "removeRuleItem"
            text: "Remove rule"
            palette.windowText: QuorTheme.danger
            onTriggered: root.removeRule(ruleMenu.ruleID, ruleMenu.ruleIndex)
        }
    }

    ConfirmationDialog {
        objectName: "resetPreferencesDialog"
        title: "Reset all learned preferences?"
        confirmText: "Reset all"
        shown: learned.confirmReset
        onAnswered: (confirmed) => learned.answerReset(confirmed)
    }
    ConfirmationDialog {
        objectName: "resetInsightsDialog"
        title: "Reset on-device insights?"
        confirmText: "Reset insights"
        shown: learned.confirmResetInsights
        onAnswered: (confirmed) => learned.answerResetInsights(confirmed)
    }
}
