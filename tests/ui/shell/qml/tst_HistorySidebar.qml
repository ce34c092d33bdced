pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtTest
import Quorspan.Kit
import Quorspan.Shell
import Quorspan.HistoryTest

TestCase {
    id: testCase
    name: "HistorySidebar"
    width: 320
    height: 640
    visible: true
    when: windowShown

    Component {
        id: sidebarComponent
        HistorySidebar {
            width: 320
            height: 640
            engine: HistoryTest.engine
        }
    }

    SignalSpy { id: closeSpy; signalName: "closeRequested" }
    SignalSpy { id: settingsSpy; signalName: "settingsRequested" }

    function init() {
        HistoryTest.reset()
    }

    function make(progress) {
        const sidebar = createTemporaryObject(sidebarComponent, testCase, {progress: progress === undefined ? 1 : progress})
        closeSpy.target = sidebar
        closeSpy.clear()
        settingsSpy.target = sidebar
        settingsSpy.clear()
        waitForRendering(sidebar)
        return sidebar
    }

    // The list's delegates of one kind, in list order.
    function delegates(sidebar, objectName) {
        const list = findChild(sidebar, "historyList")
        list.forceLayout()
        const out = []
        const children = list.contentItem.children
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (child.objectName === objectName)
                out.push(child)
            else {
                const inner = findChild(child, objectName)
                if (inner && out.indexOf(inner) < 0)
                    out.push(inner)
            }
        }
        out.sort((a, b) => a.mapToItem(list.contentItem, 0, 0).y - b.mapToItem(list.contentItem, 0, 0).y)
        return out
    }
    function rowFor(sidebar, id) {
        for (const row of delegates(sidebar, "historyRow"))
            if (row.conversationId === id)
                return row
        return null
    }
    function rowTitles(sidebar) {
        return delegates(sidebar, "historyRow").map(r => r.title)
    }

    function test_emptyStoreShowsTheFirstRunPlaceholder() {
        const sidebar = make()
        compare(sidebar.Accessible.name, "Chats")
        const placeholder = findChild(sidebar, "historyPlaceholder")
        verify(placeholder)
        compare(placeholder.title, "No conversations yet")
        compare(placeholder.symbol, "bubble.left.and.bubble.right")
        verify(findChild(placeholder, "historyPlaceholderDetail").visible)
        compare(findChild(placeholder, "historyPlaceholderDetail").text, "New chats will appear here.")
        verify(findChild(sidebar, "historyNewConversationRow"))
    }

    function test_aSearchWithoutMatchesSaysSoWithoutTheSecondLine() {
        HistoryTest.add("Tea", 1)
        const sidebar = make()
        mouseClick(findChild(sidebar, "historySearchButton"))
        tryVerify(() => findChild(sidebar, "historySearchHeader").visible)
        tryVerify(() => !findChild(sidebar, "historyTitleHeader").visible)
        const field = findChild(sidebar, "historySearchField")
        field.forceActiveFocus()
        keyClick(Qt.Key_Z)
        keyClick(Qt.Key_Z)
        tryVerify(() => findChild(sidebar, "historyPlaceholder") && findChild(sidebar, "historyPlaceholder").title === "No matches")
        const placeholder = findChild(sidebar, "historyPlaceholder")
        compare(placeholder.symbol, "magnifyingglass")
        verify(!findChild(placeholder, "historyPlaceholderDetail").visible)
        mouseClick(findChild(sidebar, "historySearchCancel"))
        compare(sidebar.sidebarModel.query, "")
        tryVerify(() => findChild(sidebar, "historyTitleHeader").visible)
        compare(rowTitles(sidebar), ["Tea"])
    }

    // "Search conversations" puts the cursor in the field; Escape leaves the search and hands the
    // keys back to the sidebar, where a second Escape reaches whatever holds the drawer.
    Component {
        id: escapeHolderComponent
        FocusScope {
            id: holder
            width: 320
            height: 640
            property int escapes: 0
            readonly property Item sidebar: sidebar
            Keys.onEscapePressed: holder.escapes += 1
            HistorySidebar {
                id: sidebar
                anchors.fill: parent
                focus: true
                engine: HistoryTest.engine
            }
        }
    }
    function test_searchTakesTheKeysAndEscapeGivesThemBack() {
        HistoryTest.add("Tea", 1)
        const holder = createTemporaryObject(escapeHolderComponent, testCase)
        holder.forceActiveFocus()
        waitForRendering(holder)
        const sidebar = holder.sidebar
        mouseClick(findChild(sidebar, "historySearchButton"))
        const field = findChild(sidebar, "historySearchField")
        tryVerify(() => field.activeFocus)
        keyClick(Qt.Key_T)
        compare(sidebar.sidebarModel.query, "t")
        keyClick(Qt.Key_Escape)
        verify(!sidebar.sidebarModel.isSearching)
        compare(holder.escapes, 0)
        verify(!field.activeFocus)
        keyClick(Qt.Key_Escape)
        compare(holder.escapes, 1)
    }

    // The sidebar as the window shows it: at the top-left corner of the window's page stack,
    // under the one set of window controls.
    Component {
        id: windowComponent
        WindowFrame {
            id: frame
            property alias pages: pages
            width: 320
            height: 640
            StackView {
                id: pages
                readonly property real pageLeadingInset: QuorKitRules.metrics.windowControlsReserve
                anchors.fill: parent
                initialItem: Item {
                    id: page
                    readonly property real inset: page.StackView.view ? page.StackView.view.pageLeadingInset : 0
                    HistorySidebar {
                        objectName: "sidebarUnderTheControls"
                        width: 320
                        height: 640
                        engine: HistoryTest.engine
                        leadingInset: page.inset
                    }
                }
            }
        }
    }

    function test_neitherHeaderLiesUnderTheWindowControls() {
        const frame = createTemporaryObject(windowComponent, testCase)
        const sidebar = findChild(frame, "sidebarUnderTheControls")
        const controls = findChild(frame, "windowControls")
        waitForRendering(sidebar)
        const dots = controls.mapToItem(frame, 0, 0, controls.width, controls.height)
        const clear = (name, item) => {
            const r = item.mapToItem(frame, 0, 0, item.width, item.height)
            const overlaps = r.x < dots.x + dots.width && dots.x < r.x + r.width
                          && r.y < dots.y + dots.height && dots.y < r.y + r.height
            verify(!overlaps, `${name} at ${r.x},${r.y} ${r.width}×${r.height} lies under the controls at ${dots.x},${dots.y} ${dots.width}×${dots.height}`)
        }
        clear("the title", findChild(sidebar, "historyTitleText"))
        clear("Settings", findChild(sidebar, "historySettingsButton"))

        mouseClick(findChild(sidebar, "historySearchButton"))
        tryVerify(() => findChild(sidebar, "historySearchHeader").opacity === 1)
        clear("the search box", findChild(sidebar, "historySearchBox"))
        clear("Cancel", findChild(sidebar, "historySearchCancel"))
    }

    function test_theArchiveToggleShowsCountAndTurnsItsChevron() {
        for (const t of ["One", "Two", "Three"])
            HistoryTest.add(t, 1, false, true)
        const sidebar = make()
        const toggle = findChild(sidebar, "historyArchiveToggle")
        compare(toggle.Accessible.name, "Show archived chats")
        compare(findChild(toggle, "historyArchivedCount").text, "3")
        compare(findChild(toggle, "historyArchiveChevron").rotation, 0)
        compare(rowTitles(sidebar), [])
        mouseClick(toggle)
        tryCompare(findChild(toggle, "historyArchiveChevron"), "rotation", 90)
        compare(toggle.Accessible.name, "Hide archived chats")
        tryVerify(() => rowTitles(sidebar).length === 3)
    }

    function test_belowTheThresholdTheControlsAreDimmedAndDeaf() {
        const sidebar = make(0.5)
        const settings = findChild(sidebar, "historySettingsButton")
        const search = findChild(sidebar, "historySearchButton")
        const newChat = findChild(sidebar, "historyNewChatButton")
        const newRow = findChild(sidebar, "historyNewConversationRow")
        for (const control of [settings, search, newChat]) {
            fuzzyCompare(control.opacity, 0.45, 0.001)
            mouseClick(control)
        }
        mouseClick(newRow)
        compare(settingsSpy.count, 0)
        compare(closeSpy.count, 0)
        verify(!sidebar.sidebarModel.isSearching)
        compare(HistoryTest.haptics("generic"), 0)

        sidebar.progress = 0.55
        for (const control of [settings, search, newChat])
            compare(control.opacity, 1)
        mouseClick(settings)
        compare(settingsSpy.count, 1)
        mouseClick(newRow)
        compare(closeSpy.count, 1)
        mouseClick(newChat)
        compare(closeSpy.count, 2)
        compare(HistoryTest.haptics("generic"), 2)
        mouseClick(search)
        verify(sidebar.sidebarModel.isSearching)
    }

    function test_aRowClickOpensTheConversationAndCloses() {
        const id = HistoryTest.add("Soup recipe", 2)
        const sidebar = make()
        const row = rowFor(sidebar, id)
        compare(row.Accessible.name, "Soup recipe, 2 hr. ago")
        compare(row.Accessible.description, "Opens this conversation")
        verify(!row.Accessible.selected)
        mouseClick(row)
        compare(HistoryTest.openID(), id)
        compare(closeSpy.count, 1)
        compare(HistoryTest.haptics("alignment"), 1)
        tryVerify(() => rowFor(sidebar, id).isCurrent)
        verify(rowFor(sidebar, id).Accessible.selected)
        verify(findChild(rowFor(sidebar, id), "historyCurrentBar").color.a > 0)
    }

    function test_theContextMenuOffersTheRowsActions() {
        const archived = HistoryTest.add("Shelved", 3, false, true)
        const recent = HistoryTest.add("Fresh", 1)
        const sidebar = make()
        sidebar.sidebarModel.toggleArchived()
        const menu = findChild(sidebar, "historyRowMenu")
        const texts = () => {
            const out = []
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                out.push(item instanceof MenuItem ? item.text : "-")
            }
            return out
        }
        mouseClick(rowFor(sidebar, archived), 20, 10, Qt.RightButton)
        tryVerify(() => menu.opened)
        compare(texts(), ["Unarchive", "Rename", "-", "Delete"])
        menu.close()
        tryVerify(() => !menu.visible)

        mouseClick(rowFor(sidebar, recent), 20, 10, Qt.RightButton)
        tryVerify(() => menu.opened)
        compare(texts(), ["Pin", "Archive", "Rename", "-", "Delete"])
        menu.itemAt(0).triggered()
        tryVerify(() => HistoryTest.isPinned(recent))
        menu.close()

        mouseClick(rowFor(sidebar, recent), 20, 10, Qt.RightButton)
        tryVerify(() => menu.opened)
        compare(texts(), ["Unpin", "Archive", "Rename", "-", "Delete"])
        menu.itemAt(menu.count - 1).triggered()
        menu.close()
        verify(!HistoryTest.exists(recent))
    }

    function test_aFullTrailingSwipeDeletesWithoutAsking() {
        const keep = HistoryTest.add("Keep", 1)
        const drop = HistoryTest.add("Drop", 2)
        const sidebar = make()
        const row = rowFor(sidebar, drop)
        mouseDrag(row, row.width - 20, row.height / 2, -(row.width - 40), 0)
        tryVerify(() => !HistoryTest.exists(drop))
        verify(HistoryTest.exists(keep))
        tryCompare(sidebar.sidebarModel, "archivedCount", 0)
        compare(rowTitles(sidebar), ["Keep"])
    }

    // A swipe towards "Delete" let go early, at a person's pace: the row goes back to rest with
    // nothing of the red action over it, and a click on it then opens the conversation.
    function test_aShortTrailingSwipeLeavesTheRowAsItWas() {
        const keep = HistoryTest.add("Keep", 1)
        const sidebar = make()
        const row = rowFor(sidebar, keep)
        const y = row.height / 2
        const x = row.width - 20
        mousePress(row, x, y)
        for (let step = 1; step <= 8; ++step)
            mouseMove(row, x - step * 15, y, 70)
        verify(row.swipe.position < 0, "the swipe uncovered the action")
        mouseRelease(row, x - 120, y, Qt.LeftButton, Qt.NoModifier, 70)
        tryCompare(row.swipe, "position", 0)
        waitForRendering(row)
        const image = grabImage(row)
        const danger = QuorTheme.danger
        for (let px = 0; px < row.width; px += 4) {
            const c = image.pixel(px, y)
            verify(Math.abs(c.r - danger.r) + Math.abs(c.g - danger.g) + Math.abs(c.b - danger.b) > 0.2,
                   "no red left at " + px)
        }
        mouseClick(row, row.width - 40, y)
        tryVerify(() => rowFor(sidebar, keep).isCurrent)
        verify(HistoryTest.exists(keep))
    }

    function test_renameSavesOrCancels() {
        const id = HistoryTest.add("  Old name ", 1)
        const sidebar = make()
        const dialog = findChild(sidebar, "historyRenameDialog")
        sidebar.sidebarModel.beginRename(id)
        tryVerify(() => dialog.opened)
        compare(dialog.title, "Rename Conversation")
        const field = findChild(dialog, "historyRenameField")
        compare(field.text, "  Old name ")
        compare(field.placeholderText, "Title")
        dialog.reject()
        tryVerify(() => !dialog.visible)
        compare(HistoryTest.storedTitle(id), "  Old name ")
        verify(!sidebar.sidebarModel.isRenaming)

        sidebar.sidebarModel.beginRename(id)
        tryVerify(() => dialog.opened)
        field.selectAll()
        keySequence("Ctrl+A")
        keyClick(Qt.Key_Delete)
        for (const c of "New")
            keyClick(c)
        dialog.accept()
        tryVerify(() => !dialog.visible)
        compare(HistoryTest.storedTitle(id), "New")

        // Escape dismisses without a change.
        sidebar.sidebarModel.beginRename(id)
        tryVerify(() => dialog.opened)
        keyClick(Qt.Key_X)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)
        compare(HistoryTest.storedTitle(id), "New")
        verify(!sidebar.sidebarModel.isRenaming)
    }
}
