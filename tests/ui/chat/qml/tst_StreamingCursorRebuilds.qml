import QtQuick
import QtTest
import Quorspan.Chat
import Quorspan.ChatTest

// The bar after a streaming reply pulses for as long as the reply arrives: its pulse redraws the
// bar, not every batch of the window around it.
TestCase {
    id: testCase
    name: "StreamingCursorRebuilds"
    width: 480
    height: 320
    visible: true
    when: windowShown

    // What the window shows besides the bar, and a refresh in every frame, as a streaming reply's
    // text brings them (the bar's pulse steps in frames the window draws anyway).
    Column {
        y: 60
        Repeater {
            model: 6
            Text {
                required property int index
                text: "line " + index + " of the reply so far"
                font.pixelSize: 15
            }
        }
    }
    Rectangle {
        id: refresh
        y: 240
        width: 20
        height: 20
        color: "#3366cc"
        NumberAnimation on x { from: 0; to: 400; duration: 2000; loops: Animation.Infinite; running: cursor.visible }
    }
    StreamingCursor {
        id: cursor
        x: 200
        y: 20
        visible: false
        reduceMotion: false
    }

    function test_pulseRebuildsNothingElse() {
        if (!RendererRebuilds.counting)
            skip("counted from the build log of the GPU scene graph's renderer");
        cursor.visible = true;
        waitForRendering(testCase);
        wait(100);
        RendererRebuilds.reset();
        const low = { seen: 1 };
        const spot = () => { low.seen = Math.min(low.seen, cursor.opacity); };
        cursor.opacityChanged.connect(spot);
        wait(1500); // more than a whole pulse
        cursor.opacityChanged.disconnect(spot);
        verify(low.seen < 0.05, "the bar faded (to " + low.seen + ")");
        compare(RendererRebuilds.whole(), 0, "the pulse rebuilds none of the window's batches");
    }
}
