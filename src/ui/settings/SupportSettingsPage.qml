// Not "ComponentBehavior: Bound": the About page is a component of this file built by the
// window's stack.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Settings

// "Support": the three legal documents (shown by the window in its sheet), the maker's support
// page in the browser, and the About page.
SettingsFormSurface {
    id: root
    objectName: "supportSettingsPage"

    title: "Support"
    // The window answers with its legal document sheet; the raw value names the document.
    signal openDocument(string document)

    SettingsFormSection {
        id: legal
        title: "Legal"

        Repeater {
            model: [
                { title: "Privacy Policy", document: "privacy" },
                { title: "Terms of Use", document: "terms" },
                { title: "AI Disclaimer", document: "aiDisclaimer" },
            ]
            delegate: Button {
                required property var modelData
                objectName: "legalButton-" + modelData.document
                Layout.fillWidth: true
                Layout.topMargin: 2
                Layout.bottomMargin: 2
                flat: true
                text: modelData.title
                contentItem: Text {
                    text: parent.text
                    textFormat: Text.PlainText
                    font: QuorTheme.body
                    // The window's tint, deepened where it would not read on the card.
                    color: QuorKitRules.readableOn(QuorTheme.brandYellowStrong, legal.cardColor)
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                }
                Accessible.name: text
                onClicked: root.openDocument(modelData.document)
                QuorFocusRing {}
            }
        }
    }

    SettingsFormSection {
        title: "Support"

        AboutModel {
            id: about
        }
        SettingsNavigationRow {
            objectName: "helpRow"
            Layout.fillWidth: true
            title: "Help & Support"
            subtitle: "Open Quorspan support in your browser."
            systemImage: "questionmark.circle"
            onClicked: about.openSupport()
        }
        SettingsNavigationRow {
            objectName: "aboutRow"
            Layout.fillWidth: true
            title: "About Quorspan"
            subtitle: "Version and product links."
            systemImage: "info.circle"
            onClicked: root.StackView.view.push(aboutPage)
        }
    }

    Component {
        id: aboutPage
        AboutQuorspanView {}
    }
}
