pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// The bar after a reply that is still arriving: fades out and back in, 0.6 s each way, while
// shown; a steady bar under Reduce Motion. Not announced.
Rectangle {
    id: root
    property bool reduceMotion: QuorTheme.reduceMotion

    implicitWidth: 2
    implicitHeight: 14
    radius: 1
    color: Qt.rgba(QuorTheme.primaryStyle.r, QuorTheme.primaryStyle.g, QuorTheme.primaryStyle.b, QuorTheme.primaryStyle.a * 0.6)
    Accessible.ignored: true

    // Stepped in the frames the window draws anyway: the reply's refreshes carry the fade.
    FrameClock {
        id: clock
        running: root.visible && !root.reduceMotion
        window: root.Window.window
    }
    // The pulse stays just inside full and none: Qt Quick's renderer takes a node at 0 out of the
    // scene and moves one crossing 1 between its opaque and blended lists, and either rebuilds
    // every batch of the window, four times a pulse for as long as a reply streams, growing the
    // buffers it keeps for them. The difference is under half a step of a colour channel.
    opacity: {
        if (!clock.running)
            return 1
        const p = clock.elapsed % 1200
        const shown = p < 600 ? 1 - clock.easedBy(Easing.InOutQuad, p / 600) : clock.easedBy(Easing.InOutQuad, (p - 600) / 600)
        return 0.002 + 0.996 * shown
    }
}
