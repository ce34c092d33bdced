pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Shell
import Quorspan.ShellTest
import Quorspan.HistoryTest

// Every label the history draws on a filled shape reads at body contrast on that fill, light and
// dark: each swipe action on its own tint, and the rename field's selected text on its selection.
TestCase {
    id: testCase
    name: "LabelsOnFills"
    width: 320
    height: 640
    visible: true
    when: windowShown

    Component {
        id: swipeButtonComponent
        QuorSwipeButton {
            width: 76
            height: 60
            text: "Archive"
            iconName: "archivebox"
        }
    }
    Component {
        id: sidebarComponent
        HistorySidebar {
            width: 320
            height: 640
            engine: HistoryTest.engine
        }
    }

    function init() {
        HistoryTest.reset()
    }
    function cleanup() {
        ShellTest.setDark(false)
    }

    function labelsOf(item) {
        const found = []
        const walk = node => {
            for (let i = 0; i < node.children.length; ++i) {
                const child = node.children[i]
                if (child.color !== undefined && (child.text !== undefined || child.name !== undefined) && child.visible)
                    found.push(child)
                walk(child)
            }
        }
        walk(item.contentItem)
        return found
    }

    function test_swipeActionsReadOnTheirTints_data() {
        const rows = []
        for (const dark of [false, true]) {
            for (const tint of ["drawerAccent", "indigo", "orange", "danger"])
                rows.push({ tag: (dark ? "dark " : "light ") + tint, dark: dark, tint: tint })
        }
        return rows
    }
    function test_swipeActionsReadOnTheirTints(data) {
        ShellTest.setDark(data.dark)
        const tint = data.tint === "indigo" ? HistorySidebarStyle.indigo(QuorTheme.dark)
                   : data.tint === "orange" ? HistorySidebarStyle.orange(QuorTheme.dark)
                   : QuorTheme[data.tint]
        const button = createTemporaryObject(swipeButtonComponent, testCase, { tint: tint })
        const labels = labelsOf(button)
        compare(labels.length, 2, "the symbol and the title")
        for (const label of labels) {
            const ratio = QuorKitRules.contrastRatio(label.color, tint)
            verify(ratio >= 4.5, label.color + " on " + tint + ": " + ratio.toFixed(2))
        }
    }

    function test_renameSelectionReads_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_renameSelectionReads(data) {
        ShellTest.setDark(data.dark)
        const id = HistoryTest.add("Old name", 1)
        const sidebar = createTemporaryObject(sidebarComponent, testCase)
        const dialog = findChild(sidebar, "historyRenameDialog")
        sidebar.sidebarModel.beginRename(id)
        tryVerify(() => dialog.opened)
        const field = findChild(dialog, "historyRenameField")
        const ratio = QuorKitRules.contrastRatio(field.selectedTextColor, field.selectionColor)
        verify(ratio >= 4.5, field.selectedTextColor + " on " + field.selectionColor + ": " + ratio.toFixed(2))
        dialog.reject()
    }
}
