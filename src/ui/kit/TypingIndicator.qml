pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit

// Three dots in the brand gradient that rise and fall one after the other while a reply is being
// written. Each dot rises 3 and comes back (ease-in-out, 0.5 s each way, forever), dot i starting
// i × 0.15 s after the first, once each time the dots start, so the lag stays constant. The dots
// move only while they can be seen: shown, in a window that is neither hidden nor minimised (a
// hidden animation still makes the window redraw). Under Reduce Motion they stay still.
Row {
    id: root
    spacing: 4

    readonly property bool animating: visible && root.Window.visibility !== Window.Hidden
                                      && root.Window.visibility !== Window.Minimized && !QuorTheme.reduceMotion

    // One clock for the three dots, stepped in the frames the window draws anyway.
    FrameClock {
        id: clock
        running: root.animating
        window: root.Window.window
    }

    Repeater {
        model: 3
        delegate: Item {
            id: dot
            required property int index
            // The dot's vertical offset: 0 at rest, -3 at the top.
            readonly property real rise: {
                const t = clock.elapsed - dot.index * 150
                if (!clock.running || t <= 0)
                    return 0
                const p = t % 1000
                return p < 500 ? -3 * clock.eased(QuorMotion.easeInOut, p / 500)
                               : -3 * (1 - clock.eased(QuorMotion.easeInOut, (p - 500) / 500))
            }
            objectName: "typingDot" + index
            width: 6
            height: 6

            Rectangle {
                width: 6
                height: 6
                radius: 3
                y: dot.rise
                // A circle turned by -45°: its vertical gradient runs from the top-leading to the
                // bottom-trailing corner.
                rotation: -45
                gradient: Gradient {
                    GradientStop { position: 0; color: QuorTheme.brandGradientStart }
                    GradientStop { position: 1; color: QuorTheme.brandGradientEnd }
                }
            }
        }
    }
}
