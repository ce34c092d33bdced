pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Shell

// Covers the content with the lock screen while the app lock is on and not unlocked. The
// content stays built underneath (a reply keeps streaming), but from the moment it locks it
// leaves the window, so nothing of it is drawn, takes a key or a click, or reaches a screen
// reader. The window locks again whenever the application stops being the active one.
Item {
    id: gate
    objectName: "appLockGate"

    property QtObject lock: null
    required property Component content
    // The application's state; tests set it to play the window losing and regaining focus.
    property int applicationState: Qt.application.state

    readonly property bool lockEnabled: gate.lock !== null && gate.lock.isEnabled
    readonly property bool locked: gate.lockEnabled && !gate.lock.isUnlocked
    // Nothing but the lock screen is in the window. It holds from the moment the window locks,
    // whatever the window went through since: a state that waited for the lock screen's fade
    // could be left behind by a window hidden mid-fade.
    readonly property bool covered: gate.locked
    // The first state shows without a fade: a window that starts locked never shows its content.
    property bool settled: false
    // The item that last held the keyboard focus while unlocked; it gets it back on unlocking.
    property Item focusBeforeLock: null

    // Covered, the content leaves the window's item tree: a hidden item still reaches the
    // accessibility bus, one outside the window does not. It stays alive all the while.
    Item {
        id: contentHolder
        objectName: "appLockContent"
        parent: gate.covered ? null : gate
        width: gate.width
        height: gate.height
        enabled: !gate.locked

        Loader {
            anchors.fill: parent
            sourceComponent: gate.content
        }
    }

    // Sheets, menus and tool tips stand in the window's overlay, above everything, wherever the
    // item that opened them lies; Qt shows the overlay again of its own accord whenever a popup
    // comes or goes. So the whole overlay leaves the window while it is locked, with every sheet
    // the content left open; they come back as they were.
    // Untyped: Qt 6.4's QML compiler crashes on this file with these two typed as Item.
    readonly property var windowOverlay: gate.Overlay.overlay
    property var overlayHome: null
    // A gate that locked before it reached a window takes the overlay once it has one.
    onWindowOverlayChanged: {
        if (gate.locked)
            gate.takeOverlay()
    }

    function takeOverlay() {
        const overlay = gate.windowOverlay
        if (!overlay || !overlay.parent)
            return
        gate.overlayHome = overlay.parent
        overlay.parent = null
    }
    function giveOverlayBack() {
        const overlay = gate.windowOverlay
        const home = gate.overlayHome
        gate.overlayHome = null
        if (!overlay || !home || overlay.parent)
            return
        overlay.parent = home
        // The overlay follows the window's size only while it is in the window.
        overlay.x = 0
        overlay.y = 0
        overlay.width = home.width
        overlay.height = home.height
    }

    // Out of the window, nothing of the content or the overlay is found by a fresh look at the
    // accessibility tree; this makes sure a program that took hold of one of its controls before
    // the lock cannot work it either, whatever kind of control it is.
    AccessibleSeal {
        objectName: "appLockSeal"
        sealed: gate.locked
        roots: gate.windowOverlay ? [contentHolder, gate.windowOverlay] : [contentHolder]
    }

    AppLockScreen {
        id: lockScreen
        anchors.fill: parent
        z: 20
        lock: gate.lock
        // Fading out, it takes no key or click: the field gives up the focus at once.
        enabled: false
        opacity: 0
        visible: gate.locked || opacity > 0
    }
    // Only the way out fades: on the way in the content is gone at once, so the lock screen is
    // there at once too.
    NumberAnimation {
        id: fadeOut
        target: lockScreen
        property: "opacity"
        to: 0
        duration: QuorMotion.snappy.duration
        easing: QuorMotion.snappy.easing
    }

    readonly property Item activeFocusItem: gate.Window.activeFocusItem
    onActiveFocusItemChanged: {
        const item = gate.activeFocusItem
        if (item && !gate.locked && !gate.inside(item, lockScreen))
            gate.focusBeforeLock = item
    }

    function inside(item, ancestor) {
        return QuorKitRules.isWithin(item, ancestor)
    }

    function focusLockField() {
        if (gate.locked)
            lockScreen.focusField()
    }

    function restoreFocus(item) {
        if (gate.locked || !item || !item.Window.window || !item.visible || !item.enabled)
            return
        item.forceActiveFocus()
    }

    function applyLock() {
        if (gate.locked) {
            fadeOut.stop()
            lockScreen.opacity = 1
            lockScreen.enabled = true
            gate.takeOverlay()
            lockScreen.focusField()
            // Again once every layer of the window has followed the same change: one that still
            // covered the lock screen a moment ago kept the field from taking the focus.
            Qt.callLater(gate.focusLockField)
        } else {
            // Taken first: the field giving up the focus moves it elsewhere.
            const before = gate.focusBeforeLock
            lockScreen.enabled = false
            if (gate.settled && !QuorTheme.reduceMotion)
                fadeOut.start()
            else
                lockScreen.opacity = 0
            gate.giveOverlayBack()
            // After a sheet that came back has taken the focus of its own.
            Qt.callLater(() => gate.restoreFocus(before))
        }
    }

    onLockedChanged: gate.applyLock()
    onApplicationStateChanged: {
        if (!gate.lock)
            return
        if (gate.applicationState === Qt.ApplicationInactive || gate.applicationState === Qt.ApplicationHidden
                || gate.applicationState === Qt.ApplicationSuspended)
            gate.lock.lockIfNeeded()
        else if (gate.applicationState === Qt.ApplicationActive && gate.locked)
            lockScreen.focusField()
    }
    Component.onCompleted: {
        if (gate.lock)
            gate.lock.lockIfNeeded()
        if (gate.locked)
            gate.applyLock()
        gate.settled = true
    }
    Component.onDestruction: gate.giveOverlayBack()
}
