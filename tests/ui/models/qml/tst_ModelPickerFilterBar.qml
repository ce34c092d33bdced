pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Models

TestCase {
    id: testCase
    name: "ModelPickerFilterBar"
    when: windowShown
    visible: true
    width: 800
    height: 200

    Component {
        id: barComponent
        ModelPickerFilterBar {
            width: 700
        }
    }

    function chips(bar) {
        return ["all", "connected", "fast", "reasoning", "coding", "vision"].map(
            raw => findChild(bar, "filterChip_" + raw))
    }

    // The selected chip's label reads on the accent capsule (white only where white reads).
    function test_allSelectedGivesOneAccentChipWithAReadableLabel() {
        const bar = createTemporaryObject(barComponent, testCase)
        const all = chips(bar)
        compare(all.length, 6)
        let accentChips = 0
        for (const chip of all) {
            verify(chip !== null)
            const capsule = findChild(chip, "chipCapsule")
            const text = findChild(chip, "chipText")
            if (Qt.colorEqual(capsule.color, QuorTheme.runtime.accent)) {
                ++accentChips
                const ratio = QuorKitRules.contrastRatio(text.color, capsule.color)
                verify(ratio >= 4.5, text.color + " on " + capsule.color + ": " + ratio.toFixed(2))
                compare(chip.text, "All")
            } else {
                verify(Qt.colorEqual(capsule.color, QuorTheme.runtime.chipFill))
                verify(Qt.colorEqual(text.color, QuorTheme.primaryStyle))
            }
        }
        compare(accentChips, 1)
    }

    function test_pressingAChipWritesItsFilterAgainAndAgain() {
        const bar = createTemporaryObject(barComponent, testCase)
        const chosen = createTemporaryObject(signalSpyComponent, testCase, {target: bar, signalName: "chosen"})
        const vision = findChild(bar, "filterChip_vision")
        mouseClick(vision)
        compare(bar.selection, "vision")
        compare(chosen.count, 1)
        compare(chosen.signalArguments[0][0], "vision")
        mouseClick(vision)
        compare(bar.selection, "vision")
        compare(chosen.count, 2)
    }

    function test_namesForScreenReaders() {
        const bar = createTemporaryObject(barComponent, testCase, {selection: "coding"})
        compare(bar.Accessible.name, "Model filters")
        const titles = chips(bar).map(chip => chip.Accessible.name)
        compare(titles, ["All", "Connected", "Fast", "Reasoning", "Coding", "Vision"])
        const selected = chips(bar).filter(chip => chip.Accessible.selected).map(chip => chip.Accessible.name)
        compare(selected, ["Coding"])
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
