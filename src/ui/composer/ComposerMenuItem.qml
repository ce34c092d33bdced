pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// One line of the composer's menus: an action with its symbol, a choice with a trailing check
// mark, a switch, an inert line, a section title or a divider (Qt's Menu has no section headers
// or dividers inside a generated list, so this one item draws them all).
MenuItem {
    id: root

    // "action", "toggle", "label", "section", "divider" or "choice" (a strategy or a model)
    property string kind: "action"
    property string symbol: ""
    property bool showsCheck: false
    readonly property bool interactive: kind === "action" || kind === "toggle" || kind === "choice"
    readonly property color ink: QuorTheme.primaryStyle

    enabled: interactive
    checkable: kind === "toggle"
    implicitHeight: kind === "divider" ? 9 : (kind === "section" ? 26 : 34)
    implicitWidth: Math.max(220, row.implicitWidth + leftPadding + rightPadding)
    leftPadding: 12
    rightPadding: 12
    indicator: null
    arrow: QuorIcon {
        x: root.width - width - 10
        y: (root.height - height) / 2
        width: 10
        height: 10
        visible: root.subMenu !== null
        name: "chevron.right"
        color: root.ink
    }

    Accessible.name: root.text
    Accessible.checkable: kind === "toggle"
    Accessible.checked: kind === "toggle" && root.checked

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Rectangle {
            visible: root.kind === "divider"
            anchors.verticalCenter: parent.verticalCenter
            x: -root.leftPadding
            width: root.width
            height: 1
            color: QuorTheme.separator
        }

        RowLayout {
            id: row
            visible: root.kind !== "divider"
            anchors.fill: parent
            spacing: 8

            QuorIcon {
                objectName: "menuItemSymbol"
                visible: root.symbol.length > 0 && root.kind !== "choice" && root.kind !== "section"
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                name: root.symbol
                color: root.ink
                opacity: root.kind === "label" ? 0.48 : 1
            }
            Text {
                Layout.fillWidth: true
                text: root.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: root.kind === "section" ? 12 : 14
                font.weight: root.kind === "section" ? Font.DemiBold : Font.Normal
                color: root.ink
                opacity: root.kind === "section" || root.kind === "label" ? 0.55 : 1
            }
            QuorIcon {
                objectName: "menuItemCheckmark"
                visible: root.showsCheck
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                name: "checkmark"
                color: root.ink
            }
            // The tools switch: a track and a knob, drawn here so the whole line takes the click.
            Rectangle {
                objectName: "menuItemSwitch"
                visible: root.kind === "toggle"
                Layout.preferredWidth: 30
                Layout.preferredHeight: 18
                radius: 9
                color: root.checked ? QuorTheme.accent : QuorTheme.chipFill
                border.width: 0.7
                border.color: QuorTheme.separator
                Rectangle {
                    width: 14
                    height: 14
                    radius: 7
                    y: 2
                    x: root.checked ? parent.width - width - 2 : 2
                    color: QuorTheme.accentOnAccent
                    Behavior on x {
                        enabled: !QuorTheme.reduceMotion
                        NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
                    }
                }
            }
            Item {
                visible: root.subMenu !== null
                Layout.preferredWidth: 12
            }
        }
    }
}
