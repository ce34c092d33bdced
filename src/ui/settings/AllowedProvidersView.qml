pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// "Allowed Providers": which providers Vidod Urara may choose from. Every switch writes the
// engine's allow list; an empty list lets it use them all, so every switch shows on.
QuorListScreen {
    id: root
    objectName: "allowedProvidersView"

    property AgentEngine engine: null
    readonly property alias model: providers

    title: "Allowed Providers"

    AllowedProvidersModel {
        id: providers
        engine: root.engine
    }

    Flickable {
        id: scroller
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * column.y
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: Math.min(scroller.width - 2 * x, 720)
            spacing: 6

            SettingsFormSection {
                footer: "Only connected providers can be included in Vidod Urara. Turn off a provider to exclude it."
                Repeater {
                    model: providers
                    delegate: AllowedProviderRow {
                        objectName: "allowedProviderRow-" + providerID
                        onToggled: on => providers.setAllowed(providerID, on)
                    }
                }
            }
        }
    }
}
