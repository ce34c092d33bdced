pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Chat

// The welcome in place of an empty transcript: the provider panel while nothing is connected,
// else the brand, a headline and three starters. It slides in when first shown, staggers its
// cards, and steps aside (fades and lifts) while the user composes.
Item {
    id: root

    required property bool needsProvider
    required property bool isComposerExpanded
    required property var starters
    signal connect
    signal openSettings
    signal useStarter(string prompt)

    property bool appeared: false
    readonly property bool reduceMotion: QuorTheme.reduceMotion
    readonly property bool startersActive: root.appeared && !root.isComposerExpanded

    // After creation, so the entrance animates rather than starting at its end.
    Component.onCompleted: Qt.callLater(() => root.appeared = true)

    Item {
        id: content
        anchors.centerIn: parent
        width: Math.min(600, root.width - 40)
        height: root.needsProvider ? providerPanel.implicitHeight : starterStack.implicitHeight

        EmptyChatProviderState {
            id: providerPanel
            objectName: "emptyChatProviderState"
            visible: root.needsProvider
            anchors.horizontalCenter: parent.horizontalCenter
            opacity: root.appeared ? 1 : 0
            transform: Translate {
                y: root.appeared || root.reduceMotion ? 0 : 10
                Behavior on y { enabled: !root.reduceMotion; NumberAnimation { duration: root.entrance.duration; easing: root.entrance.easing } }
            }
            Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: root.entrance.duration; easing: root.entrance.easing } }
            onConnect: root.connect()
            onOpenSettings: root.openSettings()
        }

        Column {
            id: starterStack
            objectName: "emptyChatStarters"
            visible: !root.needsProvider
            width: parent.width
            spacing: 16
            opacity: root.startersActive ? 1 : 0
            enabled: root.startersActive
            Accessible.ignored: root.isComposerExpanded
            transform: Translate {
                y: root.reduceMotion || root.startersActive ? 0 : root.isComposerExpanded ? -18 : 12
                Behavior on y { NumberAnimation { duration: root.stackDuration; easing: root.stackEasing } }
            }
            Behavior on opacity { NumberAnimation { duration: root.stackDuration; easing: root.stackEasing } }

            Column {
                width: parent.width
                spacing: 8
                QuorspanBrandMark {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: QuorspanBrandMark.Standard
                    showsBacking: true
                    animatesIdle: true
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "QUORSPAN ROUTER"
                    // 10.5 px; pixel sizes are whole numbers, so as points at the 96 dpi Qt lays out with.
                    // Never smaller than the desktop can read.
                    font.pointSize: Math.max(QuorTheme.readablePoints, 10.5 * 72 / 96)
                    font.weight: Font.DemiBold
                    font.letterSpacing: 1.0
                    color: QuorTheme.secondaryLabel
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "What are we working on?"
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                    color: QuorTheme.assistantBubbleForeground
                    wrapMode: Text.Wrap
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(470, parent.width)
                    horizontalAlignment: Text.AlignHCenter
                    text: "Start with a task and Quorspan will choose the best available model."
                    font.pixelSize: 13
                    color: QuorTheme.secondaryLabel
                    wrapMode: Text.Wrap
                }
            }
            Column {
                width: parent.width
                spacing: 9
                Repeater {
                    model: root.starters
                    delegate: EmptyChatStarterCard {
                        id: card
                        required property var modelData
                        required property int index
                        objectName: "starter-" + card.modelData.id
                        starter: card.modelData
                        width: parent ? parent.width : 0
                        opacity: root.appeared ? 1 : 0
                        Accessible.ignored: root.isComposerExpanded
                        transform: Translate {
                            y: root.appeared || root.reduceMotion ? 0 : 6 + 4 * card.index
                            Behavior on y { enabled: !root.reduceMotion; SequentialAnimation {
                                PauseAnimation { duration: 50 + 50 * card.index }
                                NumberAnimation { duration: root.entrance.duration; easing: root.entrance.easing } } }
                        }
                        Behavior on opacity { enabled: !root.reduceMotion; SequentialAnimation {
                            PauseAnimation { duration: 50 + 50 * card.index }
                            NumberAnimation { duration: root.entrance.duration; easing: root.entrance.easing } } }
                        onUseStarter: prompt => root.useStarter(prompt)
                    }
                }
            }
        }
    }

    // The entrance is a spring (response 0.42 s, damping 0.9); once shown, composing moves the
    // starters with an ease-out of 0.22 s (0.14 s under Reduce Motion).
    readonly property var entrance: QuorMotion.spring(0.42, 0.9)
    property bool entranceDone: false
    readonly property int stackDuration: root.entranceDone ? (root.reduceMotion ? 140 : 220)
                                                           : (root.reduceMotion ? 0 : root.entrance.duration)
    readonly property var stackEasing: root.entranceDone ? QuorMotion.easeOut : root.entrance.easing
    Timer {
        running: root.appeared && !root.entranceDone
        interval: root.reduceMotion ? 0 : root.entrance.duration + 150
        onTriggered: root.entranceDone = true
    }
}
