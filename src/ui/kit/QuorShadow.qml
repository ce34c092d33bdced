// Not "ComponentBehavior: Bound": Qt 6.4 refuses to let a Loader build a bound inline component.
import QtQuick
import Qt5Compat.GraphicalEffects

// The soft shadow of a rounded rectangle the size of this item: `color`, blur `radius`, `offset`
// and `cornerRadius`. The software renderer has no shader effects, so there it draws nothing.
Item {
    id: root
    property color color
    property real radius: 8
    property point offset: Qt.point(0, 0)
    property real cornerRadius: 0
    // A part of this item (its own coordinates) that something opaque above always hides. The
    // glow's shader is the costliest pass per pixel in the window, and a card redrawn at every
    // frame of a streaming reply would shade its whole inside for nothing: with a hole the glow is
    // drawn through four clipped bands around it instead.
    property rect hole: Qt.rect(0, 0, 0, 0)

    readonly property bool shown: GraphicsInfo.api !== GraphicsInfo.Software && root.color.a > 0
    readonly property bool hollow: root.hole.width > 2 && root.hole.height > 2
    // How far past this item the glow shows at all, and so how far its bands reach. Its shader
    // lies `radius` + corner past the item and ramps its alpha up by a smoothstep over
    // `radius` + 2 x corner pixels from its edge, showing the colour's alpha times that ramp
    // squared: the outer part of the ramp, under half a step of a channel, draws nothing.
    readonly property real reach: {
        const corner = Math.max(0, Math.min(root.cornerRadius + root.radius, Math.min(root.width, root.height) / 2 + root.radius))
        const ramp = root.radius + 2 * corner
        const least = Math.sqrt(0.5 / 255 / Math.max(root.color.a, 1e-6))
        let lo = 0, hi = 1
        for (let i = 0; i < 24 && least < 1; ++i) {
            const t = (lo + hi) / 2
            if (t * t * (3 - 2 * t) < least)
                lo = t
            else
                hi = t
        }
        return Math.max(0, root.radius + corner - lo * ramp) + Math.max(Math.abs(root.offset.x), Math.abs(root.offset.y)) + 1
    }
    readonly property var bands: {
        if (!root.hollow)
            return []
        const r = root.reach
        // A pixel in from each side: the edge of the card above is antialiased.
        const h = Qt.rect(root.hole.x + 1, root.hole.y + 1, root.hole.width - 2, root.hole.height - 2)
        const top = Math.max(-r, h.y), bottom = Math.min(root.height + r, h.y + h.height)
        return [Qt.rect(-r, -r, root.width + 2 * r, top + r),
                Qt.rect(-r, bottom, root.width + 2 * r, root.height + r - bottom),
                Qt.rect(-r, top, h.x + r, bottom - top),
                Qt.rect(h.x + h.width, top, root.width + r - h.x - h.width, bottom - top)]
    }

    Component {
        id: glow
        RectangularGlow {
            glowRadius: root.radius
            spread: 0
            color: root.color
            cornerRadius: root.cornerRadius + root.radius
        }
    }

    Loader {
        x: root.offset.x
        y: root.offset.y
        width: root.width
        height: root.height
        active: root.shown && !root.hollow
        sourceComponent: glow
    }
    // Four bands for as long as there is a hole: a card that grows or rounds its corners moves
    // them rather than building their glows again.
    Repeater {
        model: root.shown && root.hollow ? 4 : 0
        Item {
            required property int index
            // The hole may go before the model does.
            readonly property rect band: index < root.bands.length ? root.bands[index] : Qt.rect(0, 0, 0, 0)
            objectName: "shadowBand"
            x: band.x
            y: band.y
            width: Math.max(0, band.width)
            height: Math.max(0, band.height)
            visible: width > 0 && height > 0
            clip: true
            Loader {
                x: root.offset.x - parent.x
                y: root.offset.y - parent.y
                width: root.width
                height: root.height
                sourceComponent: glow
            }
        }
    }
}
