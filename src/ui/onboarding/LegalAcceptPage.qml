import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Onboarding

// First run's last page: the three documents, each opening its preview, and the box that
// accepts them. The box's value belongs to the flow: the page shows `accepted` and reports
// the user's changes.
OnboardingPageContainer {
    id: root
    objectName: "legalAcceptPage"

    property bool accepted: false
    signal acceptedEdited(bool accepted)
    signal openDocument(int document)

    ColumnLayout {
        Layout.fillWidth: true
        Layout.maximumWidth: 600
        spacing: 22

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            OnboardingTitle { text: qsTr("Review and continue") }
            Text {
                Layout.fillWidth: true
                text: qsTr("Please review and accept the policies required to use Quorspan.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: QuorTheme.body
                color: QuorTheme.secondaryStyle
                Accessible.name: text
            }
        }

        OnboardingCardBackground {
            objectName: "legalPolicyCard"
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight + 8
            ColumnLayout {
                id: rows
                anchors.fill: parent
                anchors.topMargin: 4
                anchors.bottomMargin: 4
                spacing: 0
                Repeater {
                    model: [Legal.LegalDocument.privacy, Legal.LegalDocument.terms, Legal.LegalDocument.aiDisclaimer]
                    delegate: ColumnLayout {
                        id: entry
                        required property int modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 0
                        LegalPolicyRow {
                            document: entry.modelData
                            onActivated: root.openDocument(entry.modelData)
                        }
                        Rectangle {
                            objectName: "legalPolicyDivider"
                            visible: entry.index < 2
                            Layout.fillWidth: true
                            Layout.leftMargin: 16
                            implicitHeight: 1
                            color: QuorTheme.separator
                        }
                    }
                }
            }
        }

        OnboardingCardBackground {
            Layout.fillWidth: true
            implicitHeight: box.implicitHeight + 32
            CheckBox {
                id: box
                objectName: "legalAcceptCheckbox"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                checked: root.accepted
                text: qsTr("I have read and accept the Privacy Policy, Terms of Use, and AI Disclaimer.")
                font: QuorTheme.body
                palette.highlight: QuorTheme.runtime.accent
                Accessible.name: text
                Accessible.description: qsTr("Required to start using Quorspan")
                onToggled: {
                    root.acceptedEdited(checked)
                    // The flow owns the value: follow it again after the user's change.
                    checked = Qt.binding(() => root.accepted)
                }
                contentItem: Text {
                    leftPadding: box.indicator.width + box.spacing
                    text: box.text
                    font: box.font
                    color: QuorTheme.primaryStyle
                    wrapMode: Text.WordWrap
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
            }
        }
    }
}
