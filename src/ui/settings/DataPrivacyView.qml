pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// "Privacy & Routing", the data handling page: how this build treats keys, requests,
// attachments and custom endpoints, where chats are kept, and which host gets the next request.
QuorListScreen {
    id: root
    objectName: "dataPrivacyView"

    property AgentEngine engine: null
    readonly property alias model: privacy

    title: "Privacy & Routing"

    DataPrivacyModel {
        id: privacy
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
                title: "How Quorspan handles data"
                Repeater {
                    model: privacy.statements
                    delegate: RowLayout {
                        id: statement
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        Layout.bottomMargin: 6
                        spacing: 12
                        Accessible.role: Accessible.StaticText
                        Accessible.name: statement.modelData.title + ", " + statement.modelData.detail
                        QuorIcon {
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 2
                            Layout.preferredWidth: 18
                            Layout.preferredHeight: 18
                            name: statement.modelData.systemImage
                            color: QuorTheme.runtime.accent
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Text {
                                Layout.fillWidth: true
                                text: statement.modelData.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: QuorTheme.body
                                color: QuorTheme.primaryStyle
                                Accessible.ignored: true
                            }
                            Text {
                                Layout.fillWidth: true
                                text: statement.modelData.detail
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: QuorTheme.footnote
                                color: QuorTheme.secondaryStyle
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }

            SettingsFormSection {
                title: "On this device"
                Repeater {
                    model: privacy.deviceRows
                    delegate: Item {
                        id: deviceRow
                        required property var modelData
                        objectName: "deviceRow"
                        Layout.fillWidth: true
                        implicitHeight: Math.max(36, deviceLabel.implicitHeight + 12)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: deviceRow.modelData.title
                        QuorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            name: deviceRow.modelData.systemImage
                            color: deviceRow.modelData.secondary ? QuorTheme.secondaryText : QuorTheme.runtime.accent
                        }
                        Text {
                            id: deviceLabel
                            anchors.verticalCenter: parent.verticalCenter
                            x: 30
                            width: parent.width - x
                            text: deviceRow.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: QuorTheme.body
                            color: deviceRow.modelData.secondary ? QuorTheme.secondaryStyle : QuorTheme.primaryStyle
                            Accessible.ignored: true
                        }
                    }
                }
            }

            SettingsFormSection {
                title: "Current destination"
                footer: "Transparent by design: you can inspect which host will receive the next request."
                SettingsValueRow {
                    objectName: "activePathRow"
                    title: "Active path"
                    value: privacy.activePath
                    valueFont: QuorKitRules.styledFont(QuorTheme.footnote, Font.Medium)
                }
                QuorFooterText {
                    objectName: "autoRoutingNote"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    visible: privacy.showsAutoRoutingNote
                    text: "Auto-routing may choose another connected provider per message. Destination always matches that provider."
                }
            }
        }
    }
}
