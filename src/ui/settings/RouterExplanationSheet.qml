pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// "Vidod Urara": the engine's last routing decision explained, with the ways to override it.
// The sheet changes nothing itself: each control emits its one signal and the chat acts (and
// closes the sheet) on it; "Done" emits `done()`.
Item {
    id: root

    property AgentEngine engine
    property bool offersChangeModel: false
    property bool offersAvoidModel: false
    property bool offersTrust: false
    readonly property alias model: explanation

    signal done()
    signal changeModel()
    signal avoidModel()
    signal openTrust()

    RouteExplanationModel {
        id: explanation
        engine: root.engine
    }

    Rectangle {
        anchors.fill: parent
        color: QuorTheme.runtime.chatBackground
    }

    RowLayout {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        Text {
            Layout.fillWidth: true
            text: "Vidod Urara"
            textFormat: Text.PlainText
            font: QuorTheme.headline
            color: QuorTheme.primaryStyle
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        QuorDoneButton {
            objectName: "explanationDoneButton"
            onClicked: root.done()
        }
    }

    Flickable {
        id: scroller
        objectName: "explanationScroller"
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.topMargin: 8
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            y: 8
            width: scroller.width - 40
            spacing: 8

            SettingsSectionCard {
                objectName: "summarySection"
                RouteSummaryRow { explanation: explanation }
            }

            QuorSectionHeader { Layout.fillWidth: true; Layout.topMargin: 12; title: "Why this route" }
            SettingsSectionCard {
                objectName: "whySection"
                Repeater {
                    model: explanation.bullets
                    delegate: RowLayout {
                        id: bullet
                        required property string text
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        Layout.bottomMargin: 6
                        spacing: 10
                        Accessible.role: Accessible.StaticText
                        Accessible.name: bullet.text
                        QuorIcon {
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: 16
                            implicitHeight: 16
                            name: "checkmark.circle"
                            color: QuorTheme.runtime.accent
                            Accessible.ignored: true
                        }
                        Text {
                            Layout.fillWidth: true
                            text: bullet.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: QuorTheme.subheadline
                            color: QuorTheme.primaryStyle
                            Accessible.ignored: true
                        }
                    }
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                text: "Plain-language reasons only \u2014 Quorspan doesn\u2019t expose internal scores."
            }

            QuorSectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: 12
                visible: explanation.hasTimeline
                title: "Routing timeline"
            }
            SettingsSectionCard {
                objectName: "timelineSection"
                visible: explanation.hasTimeline
                rowSpacing: 12
                Repeater {
                    model: explanation.timeline
                    delegate: RouteTimelineRow { providerID: explanation.providerID }
                }
            }

            QuorSectionHeader { Layout.fillWidth: true; Layout.topMargin: 12; title: "Details" }
            SettingsSectionCard {
                objectName: "detailsSection"
                Repeater {
                    model: explanation.details
                    delegate: RouteDetailRow {}
                }
            }

            QuorSectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: 12
                visible: explanation.hasCandidates
                title: "Candidates"
            }
            SettingsSectionCard {
                objectName: "candidatesSection"
                visible: explanation.hasCandidates
                rowSpacing: 10
                Repeater {
                    model: explanation.candidates
                    delegate: RouteCandidateRow {}
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                visible: explanation.hasCandidates
                text: "Excluded candidates failed a hard requirement. Capable means eligible under your mode."
            }

            QuorSectionHeader { Layout.fillWidth: true; Layout.topMargin: 12; title: "Control" }
            SettingsSectionCard {
                objectName: "controlSection"
                visible: root.offersChangeModel || root.offersAvoidModel || root.offersTrust
                QuorButton {
                    objectName: "changeModelButton"
                    visible: root.offersChangeModel
                    flat: true
                    text: "Choose a different model"
                    onClicked: root.changeModel()
                }
                QuorButton {
                    objectName: "avoidModelButton"
                    visible: root.offersAvoidModel
                    flat: true
                    kind: QuorButton.Destructive
                    text: "Don\u2019t use this model automatically"
                    onClicked: root.avoidModel()
                }
                QuorButton {
                    objectName: "openTrustButton"
                    visible: root.offersTrust
                    flat: true
                    text: "Why you can trust Quorspan"
                    onClicked: root.openTrust()
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                text: "Override anytime. Manual choices can teach on-device preferences you can review in Settings."
            }
        }
    }
}
