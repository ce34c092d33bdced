pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.KitTest

TestCase {
    id: testCase
    name: "KitRows"
    width: 400
    height: 300
    visible: true
    when: windowShown

    function cleanup() {
        KitTest.setDark(false)
        KitTest.setIncreaseContrast(false)
    }

    Component {
        id: rowComponent
        QuorNavigationRow {
            width: 320
            title: "Website"
        }
    }
    Component {
        id: headerComponent
        QuorSectionHeader {
            width: 320
            title: "Providers"
        }
    }

    function test_emptyPartsShowNothingAndTheTitleStartsAtTheLeadingEdge() {
        const row = createTemporaryObject(rowComponent, testCase, {subtitle: "", value: ""})
        verify(!findChild(row, "rowSubtitle").visible)
        verify(!findChild(row, "rowValue").visible)
        verify(!findChild(row, "rowSymbolColumn").visible)
        compare(findChild(row, "rowTitle").mapToItem(row, 0, 0).x, row.leftPadding)
        compare(row.height, 40)
        verify(findChild(row, "rowChevron").visible)
        compare(row.Accessible.name, "Website")

        const withSymbol = createTemporaryObject(rowComponent, testCase, {systemImage: "checkmark"})
        verify(findChild(withSymbol, "rowTitle").mapToItem(withSymbol, 0, 0).x >= withSymbol.leftPadding + 26 + 12)
    }

    function test_longValueStaysOneLineAndLongSubtitleGrowsTheRow() {
        const longText = "A very long piece of text that cannot possibly fit on one line of this narrow row at all"
        const row = createTemporaryObject(rowComponent, testCase, {value: longText, subtitle: longText + " " + longText})
        const value = findChild(row, "rowValue")
        verify(value.visible)
        compare(value.lineCount, 1)
        verify(value.truncated)
        verify(findChild(row, "rowSubtitle").lineCount > 1)
        tryVerify(() => row.height > 40)
    }

    function test_wholeRowIsTheHitArea() {
        const row = createTemporaryObject(rowComponent, testCase)
        const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"clicked\" }", testCase)
        spy.target = row
        mouseClick(row, row.width - 60, row.height / 2) // on the spacer
        compare(spy.count, 1)
    }

    function test_headerCapitalisesTheTitleButNotTheNote() {
        const header = createTemporaryObject(headerComponent, testCase, {trailing: "3 models"})
        compare(findChild(header, "sectionTitle").font.capitalization, Font.AllUppercase)
        compare(findChild(header, "sectionTitle").text, "Providers")
        compare(findChild(header, "sectionTrailing").font.capitalization, Font.MixedCase)
        compare(header.Accessible.role, Accessible.Heading)
        verify(Qt.colorEqual(findChild(header, "sectionTrailing").color, QuorTheme.secondaryText))

        const bare = createTemporaryObject(headerComponent, testCase)
        verify(!findChild(bare, "sectionTrailing").visible)
    }

    function test_prominentNoteFollowsThePalettesAccentNotTheContrastBoost() {
        const header = createTemporaryObject(headerComponent, testCase, {trailing: "New", trailingProminent: true})
        const note = findChild(header, "sectionTrailing")
        const lightAccent = "" + QuorTheme.runtime.accent // a copy, not a live reference
        verify(Qt.colorEqual(note.color, lightAccent))

        KitTest.setDark(true)
        verify(!Qt.colorEqual(QuorTheme.runtime.accent, lightAccent))
        verify(Qt.colorEqual(note.color, QuorTheme.runtime.accent))

        KitTest.setDark(false)
        KitTest.setIncreaseContrast(true)
        verify(QuorTheme.increaseContrast)
        verify(Qt.colorEqual(note.color, lightAccent))
    }

    Component {
        id: footerComponent
        QuorFooterText { width: 200 }
    }

    function test_footerWrapsToAnyHeight() {
        const footer = createTemporaryObject(footerComponent, testCase, {
            text: "Tools run on this computer. Each one asks before it reaches the network, and nothing is shared without you."
        })
        verify(footer.lineCount > 2)
        verify(footer.height >= footer.contentHeight)
    }
}
