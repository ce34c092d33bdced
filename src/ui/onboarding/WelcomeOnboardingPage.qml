import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Onboarding

// First run's welcome: the brand mark, what Quorspan is, and three features.
OnboardingPageContainer {
    id: root
    objectName: "welcomeOnboardingPage"

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 20

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            QuorspanBrandMark {
                Layout.alignment: Qt.AlignHCenter
                size: QuorspanBrandMark.Large
                showsBacking: false
                animatesIdle: false
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("WELCOME TO QUORSPAN")
                textFormat: Text.PlainText
                font: QuorKitRules.styledFont(QuorTheme.caption, Font.DemiBold, 0.8)
                color: QuorTheme.runtime.accent
                Accessible.name: text
            }
            OnboardingTitle {
                objectName: "welcomeTitle"
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Welcome to Quorspan")
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("The intelligent BYOK AI client for this computer.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: QuorKitRules.styledFont(QuorTheme.body, Font.Medium)
                color: QuorTheme.secondaryStyle
                Accessible.name: text
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 560
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Connect your own providers, route each request intelligently, and keep control of every decision.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: QuorTheme.body
                color: QuorTheme.secondaryStyle
                Accessible.name: text
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.maximumWidth: 600
            spacing: 10

            OnboardingFeatureRow {
                icon: "key.fill"
                title: "Bring your own keys"
                detail: "Credentials stay in the system keyring on this computer."
            }
            OnboardingFeatureRow {
                icon: "arrow.triangle.branch"
                title: "Vidod Urara"
                detail: "Quorspan can choose the best connected model for each request."
            }
            OnboardingFeatureRow {
                icon: "slider.horizontal.3"
                title: "You stay in control"
                detail: "Review, override, and understand every automatic choice."
            }
        }
    }
}
