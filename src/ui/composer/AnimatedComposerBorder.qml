pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Composer

// The card's outer border. Disabled: a faint still line inside the edge. While something happens
// (a run or dictation: `look.sweeps`) a soft gradient sweeping round the card at the state's
// speed, its angle read from the platform clock (every card shows the same phase), with a wider
// faint glow stroke when focused or streaming. At rest (idle, hovered, focused) and under Reduce
// Motion or Reduce Transparency a still gradient from the leading to the trailing edge in the
// state's colours: a composer left alone runs no clock and draws no frames. The ring paints once
// per tick of the sweep, and only its bands are redrawn.
ComposerBorderRing {
    id: root

    property var look: ({})
    property bool reduceMotion: QuorTheme.reduceMotion
    property bool reduceTransparency: QuorTheme.reduceTransparency

    readonly property alias sweep: sweeper

    borderState: root.look.borderState === undefined ? ComposerBorderState.Idle : root.look.borderState
    dark: QuorTheme.dark
    still: root.reduceMotion || root.reduceTransparency || root.look.sweeps !== true
    angle: sweeper.angle

    ComposerBorderSweep {
        id: sweeper
        borderState: root.borderState
        still: root.still
        // Decorative: still while the window is inactive or minimised. Back in front it shows the
        // clock's phase again, so every card still agrees.
        active: root.visible && root.width > 0 && root.Window.active && root.Window.visibility !== Window.Minimized
    }
    // Frames the window draws anyway carry the sweep, so a streaming reply's refreshes and the
    // border share their frames rather than adding up.
    FrameTap {
        window: root.Window.window
        enabled: sweeper.sweeping
        onFrameComing: sweeper.frameComing()
    }
}
