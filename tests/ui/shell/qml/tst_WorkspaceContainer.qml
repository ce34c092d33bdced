// Not "ComponentBehavior: Bound": the container builds the content and sidebar components given
// here in its own Loaders, which a bound component refuses.
import QtQuick
import QtTest
import Quorspan.Chat
import Quorspan.Kit
import Quorspan.Shell
import Quorspan.ShellTest

TestCase {
    id: testCase
    name: "WorkspaceContainer"
    width: 1180
    height: 760
    visible: true
    when: windowShown

    // The chat's flag, the header's history button and the drawer wired as the root wires them.
    Component {
        id: workspaceComponent
        Item {
            id: scene
            property alias container: container
            property alias chat: chat
            property alias button: button
            property bool mirrored: false
            anchors.fill: parent

            ChatViewModel {
                id: chat
            }
            QuorWorkspaceContainer {
                id: container
                anchors.fill: parent
                LayoutMirroring.enabled: scene.mirrored
                isOpen: chat.showHistory
                onIsOpenEdited: open => chat.showHistory = open
                content: Component {
                    Rectangle {
                        color: "transparent"
                    }
                }
                sidebar: Component {
                    Rectangle {
                        objectName: "plainSidebar"
                        property real progress: 0
                        color: "transparent"
                    }
                }
            }
            HistoryToolbarButton {
                id: button
                x: 600
                y: 20
                z: 10
                isOpen: chat.showHistory
                onClicked: chat.toggleHistory()
            }
        }
    }

    function child(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const c = item.children[i]
            if (c.objectName === name)
                return c
            const found = child(c, name)
            if (found)
                return found
        }
        return null
    }

    function settled(scene, open) {
        tryVerify(() => scene.container.drawer.isOpen === open && !scene.container.drawer.isSettling
                  && scene.container.drawnProgress === (open ? 1 : 0), 3000)
    }

    function test_historyButtonStates() {
        const scene = createTemporaryObject(workspaceComponent, testCase)
        const tint = child(scene.button, "openTint")
        compare(scene.button.iconName, "line.3.horizontal")
        compare(scene.button.Accessible.name, "Open chats")
        compare(scene.button.Accessible.selected, false)
        compare(tint.opacity, 0)
        compare(scene.button.width, 32)

        scene.chat.showHistory = true
        compare(scene.button.iconName, "sidebar.leading")
        compare(scene.button.Accessible.name, "Close sidebar")
        compare(scene.button.Accessible.selected, true)
        compare(tint.opacity, 0.12)
        compare(tint.radius, 9)
    }

    function test_buttonPressesSettleLikeEveryOtherPath() {
        const scene = createTemporaryObject(workspaceComponent, testCase)
        const haptics = ShellTest.genericHaptics()
        mouseClick(scene.button)
        compare(scene.chat.showHistory, true)
        compare(ShellTest.genericHaptics(), haptics + 1)
        settled(scene, true)
        compare(scene.container.drawer.sidebarInteractive, true)

        const resets = scene.container.drawer.sidebarResetGeneration
        mouseClick(scene.button)
        compare(scene.chat.showHistory, false)
        compare(ShellTest.genericHaptics(), haptics + 2)
        compare(scene.container.drawer.sidebarResetGeneration, resets + 1)
        settled(scene, false)
    }

    function test_layoutClosedAndOpen() {
        const scene = createTemporaryObject(workspaceComponent, testCase)
        const column = child(scene.container, "chatColumn")
        const sidebar = child(scene.container, "sidebarLayer")
        const peek = child(scene.container, "peekStrip")
        const edge = child(scene.container, "edgeStrip")
        compare(column.x, 0)
        compare(column.width, 1180)
        compare(sidebar.width, 300)
        verify(edge.visible)
        compare(edge.x, 0)
        compare(edge.y, 110)
        compare(edge.width, 22)
        compare(edge.height, 760 - 310)
        verify(!peek.visible)
        verify(!child(scene.container, "chatHairline").visible)

        scene.chat.showHistory = true
        settled(scene, true)
        compare(column.x, 300)
        compare(column.width, 880)
        verify(peek.visible)
        compare(peek.x, 300)
        compare(peek.Accessible.name, "Close sidebar")
        verify(!edge.visible)
        verify(child(scene.container, "chatHairline").visible)
        verify(child(scene.container, "plainSidebar") !== null)
    }

    // Over a window that clears to the chat background, the column leaves its fill out while the
    // sidebar is gone and shows the same colour; with the sidebar under it, or over a window of
    // another colour, it fills itself.
    function test_theColumnFillsItselfOnlyOverSomethingElse_data() {
        return [
            { tag: "the window clears to the chat background", window: QuorTheme.chatBackground, filledClosed: false },
            { tag: "another window colour", window: "#ff00ff", filledClosed: true },
        ]
    }
    function test_theColumnFillsItselfOnlyOverSomethingElse(data) {
        const window = testCase.Window.window
        const before = window.color
        window.color = data.window
        const scene = createTemporaryObject(workspaceComponent, testCase)
        const column = child(scene.container, "chatColumn")
        compare(column.color.a > 0, data.filledClosed)
        waitForRendering(scene)
        const shown = grabImage(scene).pixel(900, 400)
        verify(Qt.colorEqual(shown, QuorTheme.chatBackground), "" + shown)
        scene.chat.showHistory = true
        settled(scene, true)
        verify(Qt.colorEqual(column.color, QuorTheme.chatBackground))
        window.color = before
    }

    function test_edgeDragOpensAndPeekTapCloses() {
        const scene = createTemporaryObject(workspaceComponent, testCase)
        const edge = child(scene.container, "edgeStrip")
        mouseDrag(edge, 10, 100, 220, 0, Qt.LeftButton, Qt.NoModifier, 20)
        tryCompare(scene.chat, "showHistory", true)
        settled(scene, true)

        const peek = child(scene.container, "peekStrip")
        mouseClick(peek, 200, 300)
        compare(scene.chat.showHistory, false)
        settled(scene, false)
    }

    function test_rightToLeftPutsTheSidebarAtTheRight() {
        const scene = createTemporaryObject(workspaceComponent, testCase)
        scene.mirrored = true
        const column = child(scene.container, "chatColumn")
        compare(child(scene.container, "sidebarLayer").x, 1180 - 300)
        compare(child(scene.container, "edgeStrip").x, 1180 - 22)
        scene.chat.showHistory = true
        settled(scene, true)
        compare(column.x, 0)
        compare(column.width, 880)
        mouseClick(child(scene.container, "peekStrip"), 200, 300)
        compare(scene.chat.showHistory, false)
    }
}
