import QtQuick
import QtQuick.Layouts
import QtTest
import Quorspan.Kit
import Quorspan.Settings
import Quorspan.SettingsTest

TestCase {
    id: testCase
    name: "SettingsPageKit"
    when: windowShown
    visible: true
    width: 1200
    height: 700

    Component {
        id: rowComponent
        SettingsNavigationRow {
            width: 360
            title: "Data handling details"
            systemImage: "doc.text.magnifyingglass"
        }
    }
    Component {
        id: surfaceComponent
        SettingsFormSurface {
            title: "Privacy"
            SettingsFormSection {
                title: "Trust"
                SettingsNavigationRow {
                    Layout.fillWidth: true
                    title: "Privacy & Routing"
                    systemImage: "lock.shield"
                }
            }
        }
    }

    function cleanup() {
        SettingsTest.setDark(false)
    }

    function test_rowSizes_data() {
        return [
            { tag: "title only", subtitle: "", value: "", tall: false },
            { tag: "short subtitle", subtitle: "Version and product links.", value: "", tall: false },
            { tag: "wrapping subtitle", subtitle: "Keyring, chat storage, attachments, and custom endpoints. ".repeat(4), value: "", tall: true },
            { tag: "long value", subtitle: "", value: "A value far too long to fit beside the title of this row", tall: false },
        ]
    }
    function test_rowSizes(data) {
        const row = createTemporaryObject(rowComponent, testCase, { subtitle: data.subtitle, value: data.value })
        waitForRendering(row)
        verify(row.height >= 42, "height " + row.height)
        const subtitle = findChild(row, "rowSubtitle")
        compare(subtitle.visible, data.subtitle !== "")
        if (data.tall) {
            verify(subtitle.lineCount > 1)
            verify(row.height > 42 + subtitle.font.pixelSize, "the row grows with its subtitle")
        }
        const value = findChild(row, "rowValue")
        compare(value.visible, data.value !== "")
        if (data.value !== "") {
            compare(value.lineCount, 1)
            verify(value.truncated, "the value is cut, not wrapped")
        }
        compare(findChild(row, "rowChevron"), null)
    }

    function test_wholeRowIsTheHitArea() {
        const row = createTemporaryObject(rowComponent, testCase)
        const clicks = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"clicked\" }", testCase)
        clicks.target = row
        // The empty space between the title and the trailing end.
        mouseClick(row, row.width - 8, row.height / 2)
        compare(clicks.count, 1)
    }

    function test_surfaceIsAnEightHundredColumnAtTheLeadingEdge() {
        const page = createTemporaryObject(surfaceComponent, testCase, { width: 1200, height: 700 })
        waitForRendering(page)
        const surface = findChild(page, "settingsSurface")
        compare(surface.width, 800)
        compare(surface.mapToItem(page, 0, 0).x, 0)
        compare(findChild(page, "settingsSurfaceTitle").text, "Privacy")

        page.width = 500
        compare(surface.width, 500)
    }

    function test_backgroundFollowsTheAppearance() {
        const page = createTemporaryObject(surfaceComponent, testCase, { width: 900, height: 600 })
        const surface = findChild(page, "settingsSurface")
        // A copy: a colour read from a property follows it.
        const light = String(surface.color)
        verify(Qt.colorEqual(light, QuorTheme.runtime.chatBackground))
        SettingsTest.setDark(true)
        tryVerify(() => !Qt.colorEqual(surface.color, light))
        verify(Qt.colorEqual(surface.color, QuorTheme.runtime.chatBackground))
        SettingsTest.setDark(false)
        tryVerify(() => Qt.colorEqual(surface.color, light))
    }
}
