import QtQuick
import QtQuick.Controls

// Builds a menu from `menu` at each opening and destroys it once closed, so every opening shows
// the values of its moment. The menu pops up under `anchor`, or above it when there is no room
// below (the composer sits at the bottom of the window).
QtObject {
    id: opener

    required property Item anchor
    property Component menu: null
    property Menu openMenu: null

    function open(properties) {
        if (opener.openMenu !== null || opener.menu === null)
            return
        const built = opener.menu.createObject(opener.anchor, properties)
        if (built === null)
            return
        opener.openMenu = built
        built.closed.connect(() => {
            if (opener && opener.openMenu === built)
                opener.openMenu = null
            built.destroy()
        })
        const gap = 4
        const window = opener.anchor.Window.window
        const bottom = opener.anchor.mapToItem(null, 0, opener.anchor.height).y + gap + built.implicitHeight
        const fitsBelow = window === null || bottom <= window.height
        built.popup(opener.anchor, 0, fitsBelow ? opener.anchor.height + gap : -built.implicitHeight - gap)
    }
}
