pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Onboarding

// The introduction's route card: the sample request, the four candidates, the bar that fills
// while the route is found, and from the chosen beat on the Vidod Urara badge.
Item {
    id: root
    objectName: "smartRouteIntroCard"

    required property SmartRouteIntroModel intro
    // The bar's filled fraction as drawn (it eases towards the model's target).
    required property real progress
    // Whether changes play their animation (off when the script started on the still path).
    required property bool animated

    function white(opacity: real): color {
        return Qt.rgba(1, 1, 1, opacity)
    }
    readonly property var chosenSpring: QuorMotion.spring(0.5, 0.86)

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 44

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: root.white(0.06)
    }
    QuorRing {
        anchors.fill: parent
        cornerRadius: 24
        lineWidth: 0.8
        color: root.white(0.1)
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.topMargin: 22
        anchors.bottomMargin: 22
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 18

        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Plan a 5-day trip to Japan.")
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.Medium
            color: root.white(0.78)
            Accessible.name: text
        }

        Row {
            objectName: "smartRouteIntroLogos"
            Layout.alignment: Qt.AlignHCenter
            spacing: 16

            Repeater {
                model: root.intro.candidates
                delegate: Item {
                    id: slot
                    required property string modelData
                    required property int index
                    readonly property bool highlighted: root.intro.isHighlighted(slot.index, root.intro.beat)

                    objectName: "smartRouteIntroLogo"
                    width: logo.implicitWidth
                    height: logo.implicitHeight
                    scale: root.intro.logoScale(slot.index, root.intro.beat)
                    opacity: root.intro.logoOpacity(slot.index, root.intro.beat)
                    Behavior on scale {
                        enabled: root.animated
                        NumberAnimation { duration: root.chosenSpring.duration; easing: root.chosenSpring.easing }
                    }
                    Behavior on opacity {
                        enabled: root.animated
                        NumberAnimation { duration: root.chosenSpring.duration; easing: root.chosenSpring.easing }
                    }

                    ProviderLogoView {
                        id: logo
                        anchors.centerIn: parent
                        providerID: slot.modelData
                        size: "medium"
                        presentation: "routingNode"
                        logoState: slot.highlighted ? "selected" : "normal"
                        accessibilityHidden: true
                    }
                }
            }
        }

        Item {
            id: bar
            objectName: "smartRouteIntroBar"
            Layout.fillWidth: true
            Layout.leftMargin: 36
            Layout.rightMargin: 36
            implicitHeight: 4

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: root.white(0.1)
            }
            QuorShadow {
                width: fill.width
                height: fill.height
                radius: 8
                cornerRadius: fill.radius
                color: Qt.rgba(QuorTheme.brandYellow.r, QuorTheme.brandYellow.g, QuorTheme.brandYellow.b, 0.45)
            }
            Rectangle {
                id: fill
                objectName: "smartRouteIntroFill"
                width: root.intro.fillWidth(bar.width, root.progress)
                height: parent.height
                radius: height / 2
                color: QuorTheme.brandYellow
            }
        }

        // The badge: shown from the chosen beat on, growing in from 0.96 with a fade.
        Item {
            id: badgeSlot
            Layout.alignment: Qt.AlignHCenter
            visible: opacity > 0
            implicitWidth: badge.implicitWidth + 32
            implicitHeight: badge.implicitHeight + 20
            opacity: root.intro.showsBadge ? 1 : 0
            scale: root.intro.showsBadge ? 1 : 0.96
            Behavior on opacity {
                enabled: root.animated
                NumberAnimation { duration: root.chosenSpring.duration; easing: root.chosenSpring.easing }
            }
            Behavior on scale {
                enabled: root.animated
                NumberAnimation { duration: root.chosenSpring.duration; easing: root.chosenSpring.easing }
            }

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: root.white(0.08)
            }
            QuorRing {
                anchors.fill: parent
                cornerRadius: height / 2
                lineWidth: 0.7
                color: root.white(0.12)
            }
            Row {
                id: badge
                objectName: "smartRouteIntroBadge"
                anchors.centerIn: parent
                spacing: 8
                QuorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: QuorKitRules.symbolSize(Qt.font({pixelSize: 13, weight: Font.DemiBold}))
                    height: width
                    name: "arrow.triangle.branch"
                    color: QuorTheme.brandYellow
                    Accessible.ignored: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Vidod Urara")
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: root.white(1)
                    Accessible.name: text
                }
            }
        }
    }
}
