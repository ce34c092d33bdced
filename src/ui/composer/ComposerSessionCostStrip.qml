pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Composer

// The session's estimated cost in a small capsule, the cap beside it, and a thin bar filling
// towards the cap that turns orange from 90 % of it. A display only.
Item {
    id: root

    property alias sessionCostUSD: cost.sessionCostUSD
    property alias spendCapUSD: cost.spendCapUSD
    property bool reduceMotion: QuorTheme.reduceMotion
    readonly property alias costLabel: cost.costLabel

    readonly property var curve: QuorMotion.spring(0.18, 1.0)

    implicitHeight: stack.implicitHeight + 12
    implicitWidth: stack.implicitWidth + 20
    Accessible.role: Accessible.StaticText
    Accessible.name: cost.accessibilityLabel

    ComposerSessionCost {
        id: cost
    }

    RoundedMaterial {
        anchors.fill: parent
        radius: height / 2
    }
    QuorRing {
        anchors.fill: parent
        cornerRadius: height / 2
        lineWidth: 0.7
        color: ComposerStyle.controlRingColor(QuorTheme.dark)
    }

    ColumnLayout {
        id: stack
        x: 10
        y: 6
        width: root.width - 20
        spacing: 4

        RowLayout {
            spacing: 6
            Layout.fillWidth: true
            Text {
                objectName: "costLabel"
                text: cost.costLabel
                font: QuorKitRules.figures(QuorKitRules.styledFont(QuorTheme.caption, Font.Medium))
                color: cost.nearCap ? QuorTheme.orange : QuorTheme.secondaryText
                Accessible.ignored: true
            }
            Item { Layout.fillWidth: true }
        }
        Item {
            objectName: "costBar"
            visible: cost.hasCap
            Layout.fillWidth: true
            Layout.preferredHeight: 2
            Accessible.ignored: true
            Rectangle {
                anchors.fill: parent
                radius: 1
                color: QuorTheme.chipFill
            }
            Rectangle {
                objectName: "costBarFill"
                height: parent.height
                radius: 1
                width: parent.width * cost.fraction
                color: cost.nearCap ? QuorTheme.orange : QuorTheme.runtime.accent
                Behavior on width {
                    enabled: !root.reduceMotion
                    NumberAnimation { duration: root.curve.duration; easing: root.curve.easing }
                }
            }
        }
    }
}
