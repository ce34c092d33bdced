pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Composer

// The card's outer border. Disabled: a faint still line inside the edge. Otherwise a soft
// gradient sweeping round the card at the state's speed, its angle read from the platform clock
// (every card shows the same phase), with a wider faint glow stroke when focused or streaming;
// under Reduce Motion or Reduce Transparency a still gradient from the leading to the trailing
// edge. Only this item repaints for the sweep.
Canvas {
    id: root

    property real cornerRadius: 22
    property var look: ({})
    property bool reduceMotion: QuorTheme.reduceMotion
    property bool reduceTransparency: QuorTheme.reduceTransparency

    readonly property bool disabled: root.look.disabled === true
    readonly property bool still: root.reduceMotion || root.reduceTransparency
    readonly property alias sweep: sweeper

    ComposerBorderSweep {
        id: sweeper
        borderState: root.look.borderState === undefined ? ComposerBorderState.Idle : root.look.borderState
        still: root.still
        // Decorative: still while the window is inactive or minimised. Back in front it shows the
        // clock's phase again, so every card still agrees.
        active: root.visible && root.width > 0 && root.Window.active && root.Window.visibility !== Window.Minimized
        onAngleChanged: root.requestPaint()
    }

    onLookChanged: requestPaint()
    onStillChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function roundedPath(ctx, inset) {
        const r = Math.max(0, Math.min(root.cornerRadius - inset, (root.width - 2 * inset) / 2,
                                       (root.height - 2 * inset) / 2));
        ctx.beginPath();
        ctx.roundedRect(inset, inset, root.width - 2 * inset, root.height - 2 * inset, r, r);
    }

    function strokeSweep(ctx, colors, angleDegrees, width) {
        // The canvas turns clockwise where the angle grows; the conical gradient runs the other
        // way, so the stops are laid in reverse.
        const g = ctx.createConicalGradient(root.width / 2, root.height / 2, -angleDegrees * Math.PI / 180);
        for (let i = 0; i < colors.length; ++i)
            g.addColorStop(1 - i / (colors.length - 1), colors[i]);
        ctx.strokeStyle = g;
        ctx.lineWidth = width;
        roundedPath(ctx, 0);
        ctx.stroke();
    }

    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        if (root.width <= 0 || root.height <= 0 || root.look.lineWidth === undefined)
            return;
        if (root.disabled) {
            ctx.strokeStyle = root.look.disabledBorderColor;
            ctx.lineWidth = 0.8;
            roundedPath(ctx, 0.4);
            ctx.stroke();
            return;
        }
        const width = root.look.lineWidth;
        if (root.still) {
            const colors = root.look.stillColors;
            const g = ctx.createLinearGradient(0, 0, root.width, 0);
            for (let i = 0; i < colors.length; ++i)
                g.addColorStop(i / (colors.length - 1), colors[i]);
            ctx.strokeStyle = g;
            ctx.lineWidth = width;
            roundedPath(ctx, width / 2);
            ctx.stroke();
            return;
        }
        if (root.look.glowBlur > 0) {
            ctx.globalAlpha = root.look.glowOpacity;
            strokeSweep(ctx, root.look.sweepColors, sweeper.angle + 18, width + root.look.glowBlur);
            ctx.globalAlpha = 1;
        }
        strokeSweep(ctx, root.look.sweepColors, sweeper.angle, width);
    }
}
