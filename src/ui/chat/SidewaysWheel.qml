import QtQuick

// Shift with the wheel scrolls a sideways-only scroller, as it does in every desktop program; a
// horizontal wheel or touchpad it handles itself, and a plain vertical wheel passes on to the
// transcript around it.
WheelHandler {
    id: handler

    required property Flickable flickable

    target: null
    acceptedModifiers: Qt.ShiftModifier
    enabled: handler.flickable.contentWidth > handler.flickable.width
    onWheel: event => {
        // A notch moves three lines' worth; a touchpad gives its own pixels.
        const pixels = event.pixelDelta.x !== 0 || event.pixelDelta.y !== 0
            ? (event.pixelDelta.x !== 0 ? event.pixelDelta.x : event.pixelDelta.y)
            : (event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y) / 120 * 3 * 20
        const widest = handler.flickable.contentWidth - handler.flickable.width
        handler.flickable.contentX = Math.max(0, Math.min(widest, handler.flickable.contentX - pixels))
        event.accepted = true
    }
}
