pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// "Tools": whether models may use tools at all, and which of the four built-in tools they are
// offered. While tools are off the per-tool section is disabled but keeps showing each choice.
QuorListScreen {
    id: root
    objectName: "toolsSettingsView"

    property AgentEngine engine: null
    readonly property alias model: tools

    title: "Tools"

    ToolsSettingsModel {
        id: tools
        engine: root.engine
    }

    Flickable {
        id: scroller
        objectName: "toolsScroller"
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

            SettingsSectionCard {
                SettingsSwitchRow {
                    objectName: "allowToolsRow"
                    title: "Allow model tools"
                    checked: tools.toolsEnabled
                    onToggled: on => tools.toolsEnabled = on
                }
            }
            QuorFooterText {
                Layout.fillWidth: true
                Layout.leftMargin: 14
                text: "Only enabled tools are offered to supported models. A disabled tool call is rejected before it runs."
            }

            ColumnLayout {
                objectName: "perToolSection"
                Layout.fillWidth: true
                Layout.topMargin: 16
                spacing: 8
                enabled: tools.toolsEnabled
                opacity: enabled ? 1 : 0.5

                QuorSectionHeader {
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    title: "Per-tool access"
                }
                SettingsSectionCard {
                    objectName: "toolRows"
                    Repeater {
                        model: tools.tools
                        delegate: ToolToggleRow {
                            onToggled: (toolKey, on) => tools.setToolEnabled(toolKey, on)
                        }
                    }
                }
                QuorFooterText {
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    text: "URL Reader is off by default. It resolves and rejects private, local, reserved, and metadata addresses; rechecks redirects; and stops oversized downloads."
                }
            }
        }
    }
}
