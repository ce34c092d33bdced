// Not "ComponentBehavior: Bound": Qt 6.4 refuses to let a Loader build a bound inline component.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Quorspan.Kit
import Quorspan.Onboarding

// The one-time Vidod Urara introduction: on a dark backdrop the brand mark and a headline, then
// the route card, and finally "Continue". "Skip" and "Continue" both switch Vidod Urara on and
// finish. The window is dark while it is shown.
Item {
    id: root
    objectName: "smartRouteIntroView"

    property QtObject engine: null
    readonly property SmartRouteIntroModel model: intro
    // Set when the script starts: under Reduce Motion it lands at once and nothing but the mark
    // and the headline animates.
    property bool stillPath: false
    // The bar's fill as drawn, easing towards the model's target.
    property real shownProgress: intro.routeProgress
    signal finished()

    function white(opacity: real): color {
        return Qt.rgba(1, 1, 1, opacity)
    }
    function start() {
        root.stillPath = QuorTheme.reduceMotion
        intro.start(root.stillPath)
    }

    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Vidod Urara introduction")

    Behavior on shownProgress {
        enabled: !root.stillPath
        NumberAnimation { duration: 900; easing: QuorMotion.easeInOut }
    }

    SmartRouteIntroModel {
        id: intro
        engine: root.engine
        onFinished: root.finished()
    }

    Component.onCompleted: {
        QuorTheme.holdDarkAppearance(root)
        root.start()
    }
    onVisibleChanged: {
        if (root.visible)
            root.start()
    }

    Rectangle {
        anchors.fill: parent
        color: intro.ink
    }

    // The accent's glow high in the window; it takes no clicks (a Shape has no input).
    Shape {
        objectName: "smartRouteIntroGlow"
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.width * 0.5
                centerY: root.height * 0.28
                centerRadius: 320
                focalX: centerX
                focalY: centerY
                focalRadius: 8
                GradientStop { position: 0; color: Qt.rgba(QuorTheme.runtime.accent.r, QuorTheme.runtime.accent.g, QuorTheme.runtime.accent.b, 0.18) }
                GradientStop { position: 1; color: Qt.rgba(QuorTheme.runtime.accent.r, QuorTheme.runtime.accent.g, QuorTheme.runtime.accent.b, 0) }
            }
            startX: 0
            startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Item { Layout.fillWidth: true }
            Button {
                id: skip
                objectName: "smartRouteIntroSkip"
                text: qsTr("Skip")
                flat: true
                padding: 0
                leftPadding: 16
                rightPadding: 16
                topPadding: 10
                bottomPadding: 10
                font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
                Accessible.name: text
                onClicked: intro.finish()
                background: Rectangle {
                    radius: 8
                    color: root.white(skip.down ? 0.12 : (skip.hovered ? 0.06 : 0))
                }
                QuorFocusRing {}
                contentItem: Text {
                    text: skip.text
                    font: skip.font
                    color: root.white(0.72)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 20 }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            spacing: 28

            QuorspanBrandMark {
                id: mark
                objectName: "smartRouteIntroMark"
                Layout.alignment: Qt.AlignHCenter
                size: QuorspanBrandMark.Hero
                showsBacking: false
                animatesIdle: false
                readonly property var spring: QuorMotion.spring(0.45, 0.86)
                opacity: intro.markOpacity
                scale: intro.markScale
                Behavior on opacity { NumberAnimation { duration: mark.spring.duration; easing: mark.spring.easing } }
                Behavior on scale { NumberAnimation { duration: mark.spring.duration; easing: mark.spring.easing } }
            }

            Text {
                id: headline
                objectName: "smartRouteIntroHeadline"
                Layout.fillWidth: true
                Layout.leftMargin: 28
                Layout.rightMargin: 28
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: intro.headline
                textFormat: Text.PlainText
                font.pixelSize: 28
                font.weight: Font.DemiBold
                font.letterSpacing: -0.35
                color: root.white(1)
                Accessible.role: Accessible.Heading
                Accessible.name: text
                // The new words fade in over the old ones' fading out, 0.28 s in all.
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: headline; property: "opacity"; to: 0; duration: 120; easing: QuorMotion.easeOut }
                        PropertyAction { target: headline; property: "text" }
                        NumberAnimation { target: headline; property: "opacity"; to: 1; duration: 160; easing: QuorMotion.easeOut }
                    }
                }
            }

            SmartRouteIntroCard {
                id: card
                readonly property var spring: QuorMotion.spring(0.48, 0.88)
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(360, root.width - 56)
                Layout.preferredHeight: implicitHeight
                intro: root.model
                progress: root.shownProgress
                animated: !root.stillPath
                visible: opacity > 0
                opacity: intro.showsRouteCard ? 1 : 0
                scale: intro.showsRouteCard ? 1 : 0.98
                Behavior on opacity {
                    enabled: !root.stillPath
                    NumberAnimation { duration: card.spring.duration; easing: card.spring.easing }
                }
                Behavior on scale {
                    enabled: !root.stillPath
                    NumberAnimation { duration: card.spring.duration; easing: card.spring.easing }
                }
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 20 }

        // "Continue" slides in from the bottom edge while it fades in. It is built only when it
        // shows: a screen reader that met it hidden would keep it as a control with no place on
        // screen. The fade is drawn by its parts for the same reason.
        Item {
            id: actions
            Layout.fillWidth: true
            Layout.preferredHeight: buttonLoader.implicitHeight + 36
            visible: intro.showActions

            Loader {
                id: buttonLoader
                x: 28
                width: Math.max(0, parent.width - 56)
                active: intro.showActions
                sourceComponent: continueComponent
            }
        }
    }

    Component {
        id: continueComponent
        Button {
            id: continueButton
            objectName: "smartRouteIntroContinue"
            // Built hidden below, then moved into place.
            property bool arrived: false
            property real reveal: arrived ? 1 : 0
            y: arrived ? 0 : actions.height + 36
            Component.onCompleted: arrived = true
            text: qsTr("Continue")
            padding: 0
            topPadding: 16
            bottomPadding: 16
            font.pixelSize: 17
            font.weight: Font.DemiBold
            Accessible.name: text
            Accessible.description: qsTr("Continues into chat with Vidod Urara on")
            onClicked: intro.finish()
            Behavior on y {
                enabled: !root.stillPath
                NumberAnimation { duration: 250; easing: QuorMotion.easeOut }
            }
            Behavior on reveal {
                enabled: !root.stillPath
                NumberAnimation { duration: 250; easing: QuorMotion.easeOut }
            }
            background: Rectangle {
                radius: height / 2
                color: QuorTheme.brandYellow
                opacity: continueButton.reveal * (continueButton.down ? 0.85 : 1)
            }
            contentItem: Text {
                text: continueButton.text
                font: continueButton.font
                color: intro.actionLabel
                opacity: continueButton.reveal
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            QuorFocusRing {}
        }
    }
}
