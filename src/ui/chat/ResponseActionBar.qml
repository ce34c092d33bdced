pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Chat

// The actions under a finished reply: rate, listen (only while a read-aloud service exists),
// share and more, on a small capsule. It shows a moment after it appears (at once under Reduce
// Motion), each control dropping in from 4 points above a little after the one before.
Item {
    id: root
    objectName: "responseActionBar"

    required property QtObject engine
    required property string messageId
    // The item the surface's material blurs; none: the wash alone.
    property Item backdrop: null

    readonly property ResponseActionBarModel model: barModel
    readonly property bool reduceMotion: QuorTheme.reduceMotion
    readonly property bool usesImageBackground: MessageBubbleStyle.usesImageBackground(QuorTheme.resolved.backgroundKind, QuorTheme.resolved.backgroundImageUrl)
    // The bar's motion: a spring, or a short ease-out under Reduce Motion.
    readonly property int motionDuration: root.reduceMotion ? 120 : QuorMotion.spring(0.22, 0.82).duration
    readonly property var motionEasing: root.reduceMotion ? QuorMotion.easeOut : QuorMotion.spring(0.22, 0.82).easing

    implicitWidth: controls.implicitWidth + 8
    implicitHeight: controls.implicitHeight + 8
    width: implicitWidth
    height: implicitHeight
    opacity: barModel.revealed ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: root.motionDuration; easing: root.motionEasing } }
    Accessible.role: Accessible.Grouping
    Accessible.name: "Response actions"

    ResponseActionBarModel {
        id: barModel
        engine: root.engine
        messageId: root.messageId
    }
    Component.onCompleted: barModel.appear(QuorTheme.reduceMotion)

    // The surface.
    Rectangle {
        objectName: "barOpaqueSurface"
        anchors.fill: parent
        radius: height / 2
        visible: QuorTheme.reduceTransparency
        color: ResponseActionBarStyle.surfaceFill(QuorTheme.dark, true, root.usesImageBackground)
    }
    RoundedMaterial {
        anchors.fill: parent
        radius: height / 2
        visible: !QuorTheme.reduceTransparency
        backdrop: root.backdrop
    }
    Rectangle {
        objectName: "barWash"
        anchors.fill: parent
        radius: height / 2
        visible: !QuorTheme.reduceTransparency
        color: ResponseActionBarStyle.surfaceFill(QuorTheme.dark, false, root.usesImageBackground)
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 0.7
        border.color: ResponseActionBarStyle.surfaceBorder(QuorTheme.dark)
    }

    // One control's slot: it fades in and drops from 4 points above, `order` × 0.03 s after the
    // bar is revealed (no drop and no stagger under Reduce Motion).
    component Reveal: Item {
        id: slot
        property int order: 0
        property bool revealed: false
        property bool reduceMotion: false
        property int duration: 0
        property var easing: QuorMotion.easeOut
        default property alias content: slot.data
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        opacity: slot.revealed ? 1 : 0
        property real drop: slot.revealed || slot.reduceMotion ? 0 : -4
        transform: Translate { y: slot.drop }
        Behavior on opacity {
            SequentialAnimation {
                PauseAnimation { duration: slot.reduceMotion ? 0 : 30 * slot.order }
                NumberAnimation { duration: slot.duration; easing: slot.easing }
            }
        }
        Behavior on drop {
            SequentialAnimation {
                PauseAnimation { duration: slot.reduceMotion ? 0 : 30 * slot.order }
                NumberAnimation { duration: slot.duration; easing: slot.easing }
            }
        }
    }

    Row {
        id: controls
        x: 4
        y: 4
        spacing: 2

        Reveal {
            order: 1
            revealed: barModel.revealed
            reduceMotion: root.reduceMotion
            duration: root.motionDuration
            easing: root.motionEasing
            ResponseActionButton {
                id: rateButton
                objectName: "rateButton"
                text: "Rate response"
                tooltip: "Rate response"
                showsTooltip: root.shownMenu === null
                accessibleValue: barModel.ratingValue
                iconName: barModel.ratingIcon
                active: barModel.ratingActive
                tinted: barModel.ratingTint !== ResponseActionBarModel.None
                tint: barModel.ratingTint === ResponseActionBarModel.Ok ? QuorTheme.ok : QuorTheme.danger
                onClicked: root.openMenu(ratingMenu, rateButton)
            }
        }
        Reveal {
            order: 2
            revealed: barModel.revealed
            reduceMotion: root.reduceMotion
            duration: root.motionDuration
            easing: root.motionEasing
            visible: barModel.canListen
            ResponseActionButton {
                id: listenButton
                objectName: "listenButton"
                text: "Listen to response"
                tooltip: "Listen to response"
                showsTooltip: root.shownMenu === null
                accessibleValue: barModel.isSpeaking ? "Playing" : "Stopped"
                iconName: barModel.isSpeaking ? "stop.fill" : "speaker.wave.2"
                active: barModel.isSpeaking
                background: Rectangle {
                    radius: height / 2
                    color: QuorTheme.runtime.chipFill
                    opacity: Math.max(barModel.isSpeaking ? 1 : 0, listenButton.pressAmount)
                }
                onClicked: barModel.listen()
                onSecondaryClicked: root.openMenu(listenMenu, listenButton)
            }
        }
        Reveal {
            order: 3
            revealed: barModel.revealed
            reduceMotion: root.reduceMotion
            duration: root.motionDuration
            easing: root.motionEasing
            ResponseActionButton {
                objectName: "shareButton"
                text: "Share response"
                tooltip: "Share response"
                showsTooltip: root.shownMenu === null
                iconName: "square.and.arrow.up"
                onClicked: barModel.share()
            }
        }
        Reveal {
            order: 4
            revealed: barModel.revealed
            reduceMotion: root.reduceMotion
            duration: root.motionDuration
            easing: root.motionEasing
            ResponseActionButton {
                id: moreButton
                objectName: "moreButton"
                text: "More response actions"
                tooltip: "More response actions"
                showsTooltip: root.shownMenu === null
                iconName: "ellipsis"
                onClicked: root.openMenu(moreMenu, moreButton)
            }
        }
    }

    // A menu opens under its button and takes the keys (the arrows, Escape) only while it is
    // open: the composer keeps its card as it was meanwhile (`menuOpened` tells the transcript),
    // so nothing under the menu moves. Closed, it gives the keys back where they were, unless
    // what it did gave them to something else (a sheet).
    signal menuOpened(Menu menu)
    property Menu shownMenu: null
    property Item keysBeforeMenu: null
    function openMenu(menu: Menu, button: Item) {
        const content = root.Window.contentItem
        const top = button.mapToItem(content, 0, 0)
        const below = top.y + button.height
        root.keysBeforeMenu = root.Window.activeFocusItem
        root.shownMenu = menu
        root.menuOpened(menu)
        menu.popup(content, top.x, below)
        // A menu that does not fit under its button opens above it when there is more room there
        // (the last reply's bar sits right above the composer), rather than over the button. Its
        // height is known once it has laid out its items.
        menu.y = Qt.binding(() => menu.height <= content.height - below || content.height - below >= top.y
                                  ? below : top.y - menu.height)
    }
    Connections {
        target: root.shownMenu
        function onClosed() {
            const keys = root.keysBeforeMenu
            root.shownMenu = null
            root.keysBeforeMenu = null
            if (!keys || !keys.visible || !keys.enabled)
                return
            // The closed menu leaves the keys with the window (or a scope on the way to where
            // they were); anywhere else, something it did has taken them.
            const now = root.Window.activeFocusItem
            if (now === null || QuorKitRules.isWithin(keys, now))
                keys.forceActiveFocus(Qt.PopupFocusReason)
        }
    }

    Menu {
        id: ratingMenu
        objectName: "ratingMenu"
        ResponseMenuItem { text: "Good response"; symbol: "hand.thumbsup"; onTriggered: barModel.rate("good") }
        ResponseMenuItem { text: "Bad response"; symbol: "hand.thumbsdown"; onTriggered: barModel.rate("bad") }
        ResponseMenuItem { text: "Report issue"; symbol: "exclamationmark.bubble"; onTriggered: barModel.rate("reported") }
        ResponseMenuSeparator { shown: barModel.ratingActive }
        ResponseMenuItem { text: "Clear feedback"; shown: barModel.ratingActive; onTriggered: barModel.clearFeedback() }
    }
    Menu {
        id: listenMenu
        objectName: "listenMenu"
        ResponseMenuItem {
            text: barModel.isSpeaking ? "Pause" : "Play"
            symbol: barModel.isSpeaking ? "pause.fill" : "play.fill"
            onTriggered: barModel.togglePlayback()
        }
        ResponseMenuItem { text: "Restart"; onTriggered: barModel.restart() }
        ResponseMenuSeparator {}
        ResponseMenuItem {
            text: barModel.includeCodeBlocks ? "Skip code blocks" : "Include code blocks"
            onTriggered: barModel.toggleCodeBlocks()
        }
        Menu {
            title: "Speech rate"
            ResponseMenuItem { text: "Slow"; onTriggered: barModel.setSpeechRate(ResponseActionBarModel.Slow) }
            ResponseMenuItem { text: "Default"; onTriggered: barModel.setSpeechRate(ResponseActionBarModel.Default) }
            ResponseMenuItem { text: "Fast"; onTriggered: barModel.setSpeechRate(ResponseActionBarModel.Fast) }
        }
    }
    Menu {
        id: moreMenu
        objectName: "moreMenu"
        ResponseMenuItem { text: "Copy response"; symbol: "doc.on.doc"; onTriggered: barModel.copyResponse() }
        ResponseMenuItem { text: "Copy as Markdown"; symbol: "text.badge.checkmark"; onTriggered: barModel.copyResponse() }
        ResponseMenuItem { text: "Select text"; symbol: "text.cursor"; onTriggered: barModel.selectText() }
        ResponseMenuSeparator {}
        ResponseMenuItem { text: "Regenerate"; symbol: "arrow.clockwise"; shown: !barModel.isRunning; onTriggered: barModel.regenerate() }
        ResponseMenuItem { text: "Continue response"; symbol: "text.append"; shown: !barModel.isRunning; onTriggered: barModel.continueResponse() }
        ResponseMenuItem { text: "Create branch"; symbol: "arrow.triangle.branch"; shown: !barModel.isRunning; onTriggered: barModel.createBranch() }
        ResponseMenuItem { text: "View details"; symbol: "info.circle"; onTriggered: barModel.viewDetails() }
        ResponseMenuItem { text: "Report"; symbol: "exclamationmark.triangle"; onTriggered: barModel.rate("reported") }
        ResponseMenuSeparator { shown: !barModel.isRunning }
        ResponseMenuItem {
            id: deleteItem
            text: "Delete response"
            symbol: "trash"
            shown: !barModel.isRunning
            icon.color: QuorTheme.danger
            onTriggered: barModel.deleteResponse()
        }
    }

    ResponseDetailsSheet {
        model: barModel
        shown: barModel.showDetails
        onDismissed: barModel.showDetails = false
    }
    ResponseShareSheet {
        model: barModel
        shown: barModel.showShareSheet
        onDismissed: barModel.showShareSheet = false
    }
    SelectTextSheet {
        model: barModel
        shown: barModel.showSelectText
        onDismissed: barModel.showSelectText = false
    }
}
