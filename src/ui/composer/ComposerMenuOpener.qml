import QtQuick
import QtQuick.Controls

// Builds a menu from `menu` at each opening and destroys it once closed, so every opening shows
// the values of its moment. The menu pops up under `anchor`, or above it when there is more room
// there (the composer sits at the bottom of the window), and is never taller than the room on
// its side: a long menu scrolls rather than being pushed over its own anchor.
QtObject {
    id: opener

    required property Item anchor
    property Component menu: null
    property Menu openMenu: null
    readonly property real gap: 4

    function open(properties) {
        if (opener.openMenu !== null || opener.menu === null)
            return
        const built = opener.menu.createObject(opener.anchor, properties)
        if (built === null)
            return
        opener.openMenu = built
        // The keys go back where they were when the menu opened (the field, or the control that
        // opened it), unless what the menu did gave them to something else (a sheet).
        const keysBefore = opener.anchor.Window.activeFocusItem
        const content = opener.anchor.Window.contentItem
        built.closed.connect(() => {
            if (opener && opener.openMenu === built)
                opener.openMenu = null
            built.destroy()
            const now = content ? content.Window.activeFocusItem : null
            if (keysBefore && keysBefore.visible && keysBefore.enabled && (now === null || now === content))
                keysBefore.forceActiveFocus(Qt.PopupFocusReason)
        })
        // The menu lays its items out after it opens: it keeps to its side of the anchor at the
        // height it finally takes.
        built.height = Qt.binding(() => Math.min(built.implicitHeight, opener.room(built).size))
        built.popup(opener.anchor, 0, opener.placement(built))
        built.y = Qt.binding(() => opener.placement(built))
    }

    // The side the menu goes to and the room there: below when it fits there or there is more
    // room below than above, else above.
    function room(menu) {
        const window = opener.anchor.Window.window
        if (window === null)
            return { below: true, size: menu.implicitHeight }
        const top = opener.anchor.mapToItem(null, 0, 0).y
        const below = window.height - (top + opener.anchor.height + opener.gap)
        const above = top - opener.gap
        const goesBelow = menu.implicitHeight <= below || below >= above
        return { below: goesBelow, size: Math.max(0, goesBelow ? below : above) }
    }
    function placement(menu) {
        return opener.room(menu).below ? opener.anchor.height + opener.gap : -menu.height - opener.gap
    }
}
