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
    opacity: {
        if (!clock.running)
            return 1
        const p = clock.elapsed % 1200
        const shown = p < 600 ? 1 - clock.easedBy(Easing.InOutQuad, p / 600) : clock.easedBy(Easing.InOutQuad, (p - 600) / 600)
        return QuorKitRules.blinkOpacity(shown)
    }
}
