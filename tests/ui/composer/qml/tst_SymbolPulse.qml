pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Composer

TestCase {
    id: testCase
    name: "SymbolPulse"
    when: windowShown
    visible: true
    width: 60
    height: 60

    Component {
        id: hostComponent
        Item {
            property alias pulse: pulse
            width: 30
            height: 30
            SymbolPulse {
                id: pulse
                width: 19
                height: 19
                name: "waveform"
                pulsing: true
            }
        }
    }

    // Samples the pulse's opacity for `ms` and counts how often it changed.
    function changesOver(pulse, ms) {
        let changes = 0
        let last = pulse.opacity
        const start = Date.now()
        while (Date.now() - start < ms) {
            wait(20)
            if (pulse.opacity !== last) ++changes
            last = pulse.opacity
        }
        return changes
    }

    // A hidden pulse must come to rest (it may finish the beat it is in, back at full opacity) and
    // then stay still: a running animation makes the whole window redraw at display rate.
    function test_hiddenPulseRestsAndShownPulseBeatsAgain_data() {
        return [{ tag: "itself", hideHost: false }, { tag: "its parent", hideHost: true }]
    }

    function test_hiddenPulseRestsAndShownPulseBeatsAgain(data) {
        const host = createTemporaryObject(hostComponent, testCase)
        const pulse = host.pulse
        tryVerify(() => pulse.opacity < 0.9, 2000, "beating while shown")
        const hidden = data.hideHost ? host : pulse
        hidden.visible = false
        tryCompare(pulse, "opacity", 1, 1500)
        compare(changesOver(pulse, 600), 0, "a hidden pulse keeps still")
        hidden.visible = true
        tryVerify(() => pulse.opacity < 0.9, 2000, "beating once shown again")
    }

    function test_stopsAtFullOpacityWhenNoLongerPulsing() {
        const host = createTemporaryObject(hostComponent, testCase)
        tryVerify(() => host.pulse.opacity < 0.9, 2000)
        host.pulse.pulsing = false
        tryCompare(host.pulse, "opacity", 1, 1500)
        compare(changesOver(host.pulse, 400), 0)
    }
}
