pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// Covers the content with the lock screen while the app lock is on and not unlocked. The
// content stays built underneath (a reply keeps streaming), but while locked it takes no input
// and, once covered, leaves the window, so neither the keyboard nor a screen reader reaches it. The
// window locks again whenever the application stops being the active one.
Item {
    id: gate
    objectName: "appLockGate"

    property QtObject lock: null
    required property Component content
    // The application's state; tests set it to play the window losing and regaining focus.
    property int applicationState: Qt.application.state

    readonly property bool lockEnabled: gate.lock !== null && gate.lock.isEnabled
    readonly property bool locked: gate.lockEnabled && !gate.lock.isUnlocked
    // The lock screen fully hides the content.
    readonly property bool covered: gate.locked && lockScreen.opacity >= 1
    // The first state shows without a fade: a window that starts locked never shows its content.
    property bool settled: false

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

    // Sheets and menus the content opened stand in the window's overlay, above the lock screen:
    // the overlay is hidden while the lock screen covers the window.
    Binding {
        target: gate.Overlay.overlay
        property: "visible"
        value: false
        when: gate.covered
        restoreMode: Binding.RestoreBindingOrValue
    }

    AppLockScreen {
        id: lockScreen
        anchors.fill: parent
        z: 20
        lock: gate.lock
        opacity: gate.locked ? 1 : 0
        visible: gate.locked || opacity > 0
        Behavior on opacity {
            enabled: gate.settled && !QuorTheme.reduceMotion
            NumberAnimation { duration: QuorMotion.snappy.duration; easing: QuorMotion.snappy.easing }
        }
    }

    onLockedChanged: {
        if (gate.locked)
            lockScreen.focusField()
    }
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
            lockScreen.focusField()
        gate.settled = true
    }
}
