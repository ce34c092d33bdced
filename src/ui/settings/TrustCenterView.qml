pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// "Trust": how keys, requests, routing and costs are treated, where requests go right now,
// whether Vidod Urara is on, and the build's routing release stamp. Nothing here changes state.
QuorListScreen {
    id: root

    // The settings window and the chat hand theirs; a page opened on its own uses the app's.
    property AgentEngine engine: ActiveAgentEngine.engine
    readonly property alias model: trust

    title: "Trust"

    TrustCenterModel {
        id: trust
        engine: root.engine
    }

    Flickable {
        id: scroller
        objectName: "trustCenterScroller"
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

            // Clear rows: no card behind the opening words.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                Layout.rightMargin: 14
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: "Why you can trust Quorspan"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QuorKitRules.styledFont(QuorTheme.title3, Font.DemiBold)
                    color: QuorTheme.primaryStyle
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: "Quorspan is the intelligent layer between you and AI \u2014 not a middleman for your conversations."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QuorTheme.subheadline
                    color: QuorTheme.secondaryStyle
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            QuorSectionHeader { Layout.fillWidth: true; Layout.topMargin: 16; title: "Trust pillars" }
            SettingsSectionCard {
                TrustPillarRow {
                    objectName: "keysPillar"
                    icon: "key.fill"
                    title: "API keys stay in the system keyring"
                    detail: "Keys are kept by the system keyring on this computer. They are not stored in plain preference files or uploaded to Quorspan servers."
                }
                TrustPillarRow {
                    objectName: "requestsPillar"
                    icon: "arrow.up.forward.app"
                    title: "Requests go directly to your provider"
                    detail: trust.requestsPillarDetail
                }
                TrustPillarRow {
                    icon: "eye.slash"
                    title: "Quorspan does not proxy conversations"
                    detail: "There is no Quorspan chat backend that receives your prompts, replies, or attachments."
                }
                TrustPillarRow {
                    icon: "slider.horizontal.3"
                    title: "You remain in control of routing"
                    detail: "Override Vidod Urara anytime, pin a model, change routing profiles, or turn Vidod Urara off."
                }
                TrustPillarRow {
                    icon: "dollarsign.circle"
                    title: "You pay providers \u2014 not Quorspan for model usage"
                    detail: "Usage estimates reflect provider token metadata. Quorspan does not markup or resell API calls."
                }
            }

            QuorSectionHeader { Layout.fillWidth: true; Layout.topMargin: 16; title: "Right now" }
            SettingsSectionCard {
                RowLayout {
                    objectName: "destinationRow"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    Layout.bottomMargin: 6
                    spacing: 12
                    Accessible.role: Accessible.StaticText
                    Accessible.name: trust.destinationAccessibilityLabel
                    ProviderLogoView {
                        objectName: "destinationLogo"
                        // With nothing connected no provider's mark stands here.
                        providerID: trust.hasConnectedProvider ? trust.activeProviderID : ""
                        size: "medium"
                        presentation: "contained"
                        logoState: trust.isActiveProviderConnected ? "normal" : "disabled"
                        accessibilityHidden: true
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "destinationName"
                            Layout.fillWidth: true
                            text: trust.providerName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: QuorKitRules.styledFont(QuorTheme.body, Font.Medium)
                            color: QuorTheme.primaryStyle
                            Accessible.ignored: true
                        }
                        Text {
                            objectName: "destinationHost"
                            Layout.fillWidth: true
                            text: trust.destination
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: QuorTheme.caption
                            color: QuorTheme.secondaryStyle
                            Accessible.ignored: true
                        }
                    }
                }
                InsightRow {
                    objectName: "smartRoutingRow"
                    label: "Vidod Urara"
                    value: trust.smartRoutingText
                    valueFont: QuorKitRules.styledFont(QuorTheme.footnote, Font.Medium)
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                text: "Transparent \u00B7 Predictable \u00B7 Reversible \u2014 every automatic decision should be explainable and overridable. Provider marks are trademarks of their owners \u2014 Quorspan is not affiliated."
            }

            QuorSectionHeader { Layout.fillWidth: true; Layout.topMargin: 16; title: "Routing release stamp" }
            SettingsSectionCard {
                objectName: "releaseStamp"
                Repeater {
                    model: trust.releaseStamp
                    delegate: InsightRow {
                        required property string style
                        valueFont: style === "monospaced" ? Qt.font({family: QuorTheme.monospaced.family, pointSize: QuorTheme.caption.pointSize})
                                              : QuorKitRules.figures(QuorTheme.caption)
                    }
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                text: "Maps this build to routing behavior. If routes feel different after an update, compare policy, catalog, and provider availability\u2014not guesswork."
            }
        }
    }
}
