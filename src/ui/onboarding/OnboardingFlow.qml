// Not "ComponentBehavior: Bound": Qt 6.4 refuses to let a Loader build a bound component. The
// components reach only `flow`, `flowModel` and their own properties.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Onboarding

// First run: the welcome, connect and legal pages under a header with the step counter and above
// a footer with Back and the primary button. Built with the application's engine; `finished` is
// the root's callback, reported once the acceptance has been stored.
Item {
    id: flow
    objectName: "onboardingFlow"

    required property QtObject engine
    readonly property alias model: flowModel
    signal finished()

    OnboardingFlowModel {
        id: flowModel
        engine: flow.engine
        reduceMotion: QuorTheme.reduceMotion
        onFinished: flow.finished()
    }

    OnboardingBackground {
        anchors.fill: parent
        reduceTransparency: QuorTheme.reduceTransparency
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        OnboardingHeader {
            Layout.fillWidth: true
            stepText: flowModel.stepText
        }

        Item {
            id: pageArea
            objectName: "onboardingPageArea"
            Layout.fillWidth: true
            Layout.fillHeight: true

            FlowPage {
                index: 0
                WelcomeOnboardingPage { anchors.fill: parent }
            }
            FlowPage {
                index: 1
                ConnectOnboardingPage {
                    anchors.fill: parent
                    engine: flow.engine
                    onConnect: flowModel.showConnectSheet = true
                    onSetUpLater: flowModel.advance()
                }
            }
            FlowPage {
                index: 2
                LegalAcceptPage {
                    anchors.fill: parent
                    accepted: flowModel.acceptedLegal
                    onAcceptedEdited: value => flowModel.acceptedLegal = value
                    onOpenDocument: document => flowModel.legalPreview = document
                }
            }
        }

        OnboardingFooter {
            Layout.fillWidth: true
            page: flowModel.page
            pageCount: flowModel.pageCount
            showsBack: flowModel.showsBack
            primaryLabel: flowModel.primaryLabel
            canAdvance: flowModel.canAdvance
            reduceTransparency: QuorTheme.reduceTransparency
            returnEnabled: !connectSheet.visible && !legalSheet.visible
            onBack: flowModel.goBack()
            onAction: flowModel.advance()
        }
    }

    // One page of the area: shown for its index, the outgoing one fading out as the next fades in.
    component FlowPage: Item {
        required property int index
        readonly property bool current: flowModel.page === index
        anchors.fill: parent
        opacity: current ? 1 : 0
        visible: opacity > 0
        enabled: current
        Behavior on opacity {
            NumberAnimation { duration: flowModel.pageAnimationDuration; easing.type: Easing.OutQuad }
        }
    }

    QuorSheet {
        id: connectSheet
        objectName: "onboardingConnectSheet"
        minimumWidth: 560
        minimumHeight: 480
        idealWidth: 640
        idealHeight: 660
        shown: flowModel.showConnectSheet
        onDismissed: flowModel.showConnectSheet = false
        Loader {
            anchors.fill: parent
            // The sheet's content takes the keys at once (a Loader is a focus scope).
            focus: true
            active: connectSheet.visible
            clip: true
            sourceComponent: ConnectProviderSheet {
                engine: flow.engine
                allowsSkip: true
                onConnected: {}
                onSkipped: {}
                onDone: flowModel.showConnectSheet = false
            }
        }
    }

    // The document stays set while the sheet closes.
    property int shownDocument: Legal.LegalDocument.privacy
    Connections {
        target: flowModel
        function onLegalPreviewChanged() {
            if (flowModel.hasLegalPreview)
                flow.shownDocument = flowModel.legalPreview
        }
    }
    QuorSheet {
        id: legalSheet
        objectName: "onboardingLegalSheet"
        shown: flowModel.hasLegalPreview
        backgroundColor: QuorTheme.underPageBackground
        idealWidth: 720
        idealHeight: 640
        onDismissed: flowModel.clearLegalPreview()
        Loader {
            anchors.fill: parent
            // The sheet's content takes the keys at once (a Loader is a focus scope).
            focus: true
            active: legalSheet.visible
            sourceComponent: LegalDocumentSheet {
                document: flow.shownDocument
                onDone: flowModel.clearLegalPreview()
            }
        }
    }
}
