pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// The one sheet inside the window, for every host (chat, settings, first run): opened while
// `shown` is true; closing it any way (its own control, Escape, a click outside) reports
// `dismissed`, which resets the caller's flag. The caller builds the content as the sheet's child.
Popup {
    id: root

    property bool shown: false
    property color backgroundColor: QuorTheme.chatBackground
    property real cornerRadius: 14
    property real minimumWidth: 520
    property real minimumHeight: 420
    property real idealWidth: 620
    property real idealHeight: 560
    signal dismissed

    // The window's overlay. While the item that declares the sheet is out of the window (the app
    // lock takes the content out), the sheet has no window to find it through: it keeps the one it
    // had, so it comes back with the content instead of losing its place for good.
    property Item lastOverlay: null
    parent: Overlay.overlay ? Overlay.overlay : root.lastOverlay
    onParentChanged: {
        if (root.parent)
            root.lastOverlay = root.parent
    }
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Centred in the window. The window controls float above every sheet at the top-left corner:
    // a sheet wide enough to reach them (in a small window) keeps clear of the title band they
    // sit in, as far as its minimum height allows.
    readonly property bool reachesControls: parent !== null && (parent.width - root.width) / 2 < QuorKitRules.metrics.windowControlsReserve
    readonly property real verticalMargin: root.reachesControls ? QuorKitRules.metrics.titleBandHeight : 20
    x: parent ? (parent.width - root.width) / 2 : 0
    y: parent ? Math.max((parent.height - root.height) / 2, root.reachesControls ? Math.min(root.verticalMargin, parent.height - root.height) : 0) : 0
    width: parent ? Math.max(Math.min(root.idealWidth, parent.width - 40), Math.min(root.minimumWidth, parent.width)) : root.idealWidth
    height: parent ? Math.max(Math.min(root.idealHeight, parent.height - 2 * root.verticalMargin), Math.min(root.minimumHeight, parent.height)) : root.idealHeight
    padding: 0
    visible: root.shown
    onClosed: root.dismissed()

    // The keys stay in the sheet while it is open. A control that goes away while it holds the
    // focus, or a menu that closes, can hand the focus to the window's content under the sheet,
    // where Tab and Space would work controls the sheet covers: the sheet takes it back, to the
    // control inside it that last held it or, when that is gone, to its first control. Another
    // popup (a menu, a sheet or dialog above this one) keeps the focus it takes.
    property Item lastFocusInside: null
    readonly property Item windowFocus: root.opened ? root.contentItem.Window.activeFocusItem : null
    onWindowFocusChanged: root.keepFocusInside()
    function isWithin(item: Item, ancestor: Item): bool {
        return QuorKitRules.isWithin(item, ancestor)
    }
    function keepFocusInside() {
        const item = root.windowFocus
        if (item === null)
            return
        if (root.isWithin(item, root.contentItem))
            root.lastFocusInside = item
        else if (!root.isWithin(item, root.parent))
            Qt.callLater(root.takeFocusBack)
    }
    function takeFocusBack() {
        const item = root.windowFocus
        if (!root.opened || item === null || root.isWithin(item, root.parent))
            return
        const last = root.lastFocusInside
        if (last !== null && last.visible && root.isWithin(last, root.contentItem)) {
            last.forceActiveFocus(Qt.OtherFocusReason)
            return
        }
        const first = root.contentItem.nextItemInFocusChain(true)
        if (first !== null && root.isWithin(first, root.contentItem))
            first.forceActiveFocus(Qt.TabFocusReason)
        else
            root.forceActiveFocus(Qt.OtherFocusReason)
    }

    background: Rectangle {
        radius: root.cornerRadius
        color: root.backgroundColor
        border.width: 0.75
        border.color: QuorTheme.separator
    }
    // Dimmed the same while a sheet above it makes it modeless for a moment.
    dim: true
    Overlay.modal: Rectangle { color: QuorTheme.sheetDim }
    Overlay.modeless: Rectangle { color: QuorTheme.sheetDim }
}
