pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// The page of each section, built afresh at the root of the window's stack whenever the section
// changes, and handed only what it needs: the engine, or the window's two requests (a legal
// document, the model picker). Pages push their sub-pages onto the same stack.
Item {
    id: root

    required property AgentEngine engine
    required property SettingsWindowModel window

    visible: false

    function pageFor(section) {
        switch (section) {
        case "routing": return routingPage
        case "providers": return providersPage
        case "tools": return toolsPage
        case "personalization": return personalizationPage
        case "usage": return usagePage
        case "privacy": return privacyPage
        case "support": return supportPage
        default: return generalPage
        }
    }

    Component {
        id: generalPage
        GeneralSettingsDetail {}
    }
    Component {
        id: routingPage
        RoutingSettingsPage {
            engine: root.engine
            onShowModelPicker: root.window.requestModelPicker()
        }
    }
    Component {
        id: providersPage
        ProviderManagementView { engine: root.engine }
    }
    Component {
        id: toolsPage
        ToolsSettingsView { engine: root.engine }
    }
    Component {
        id: personalizationPage
        PersonalizationSettingsDetail { engine: root.engine }
    }
    Component {
        id: usagePage
        UsageCostsView { engine: root.engine }
    }
    Component {
        id: privacyPage
        PrivacySettingsPage { engine: root.engine }
    }
    Component {
        id: supportPage
        SupportSettingsPage {
            onOpenDocument: document => root.window.openDocument(document)
        }
    }
}
