pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Kit
import Quorspan.Shell

// The workspace: the history sidebar underneath at the leading edge, the chat column above it.
// Opening narrows the chat column and slides it towards the trailing edge to reveal the sidebar.
// `WorkspaceDrawer` holds every rule; this file draws what it says, animating the drawn progress
// (`shown`) along the drawer's curve.
//
// The owner binds `isOpen` to its flag and writes the drawer's own changes back from
// `isOpenEdited`, so its binding stays. `sidebar` is built with a `progress` property (the drawn
// progress, 0…1) and rebuilt after every close. Under `LayoutMirroring` the drawer mirrors itself.
Item {
    id: root
    objectName: "workspaceContainer"

    property bool isOpen: false
    property Component content
    property Component sidebar
    readonly property WorkspaceDrawer drawer: drawerState
    readonly property Item contentItem: chatLoader.item
    // What lies under the chat column's content: its own fill, or the window's, which clears to
    // the same opaque colour. With the sidebar gone nothing else lies under the column, and
    // filling it again would cost a pass over the whole window at every frame.
    readonly property color contentBackground: QuorTheme.chatBackground
    readonly property bool windowClearsToColumn: root.Window.window !== null && QuorTheme.chatBackground.a >= 1
                                                 && Qt.colorEqual(root.Window.window.color, QuorTheme.chatBackground)
    readonly property real shown: Math.max(0, Math.min(1, root.drawnProgress))
    property real drawnProgress: 0

    signal isOpenEdited(bool open)

    WorkspaceDrawer {
        id: drawerState
        isOpen: root.isOpen
        containerWidth: root.width
        reduceMotion: QuorTheme.reduceMotion
        rightToLeft: root.LayoutMirroring.enabled
        drawn: root.drawnProgress
        onIsOpenChanged: {
            if (drawerState.isOpen && chatLoader.activeFocus)
                focusMemory.chatItem = root.Window.activeFocusItem
            if (drawerState.isOpen !== root.isOpen)
                root.isOpenEdited(drawerState.isOpen)
        }
        onProgressChanged: {
            settleAnimation.stop()
            if (drawerState.progressAnimated) {
                settleAnimation.to = drawerState.progress
                settleAnimation.duration = drawerState.curve.duration
                settleAnimation.easing = drawerState.curve.easing
                settleAnimation.start()
            } else {
                root.drawnProgress = drawerState.progress
            }
        }
    }

    // Keyboard focus follows the drawer: into the sidebar once it takes input, so that Escape
    // from anywhere in it reaches this container and Tab walks its controls, and back to where it
    // was in the chat once the chat takes input again.
    QtObject {
        id: focusMemory
        property Item chatItem: null
        property bool returnsToChat: false
    }

    NumberAnimation {
        id: settleAnimation
        target: root
        property: "drawnProgress"
    }

    Component.onCompleted: {
        drawerState.appear()
        root.drawnProgress = drawerState.progress
    }

    // The accessibility escape action; also Escape from anywhere inside.
    Keys.onEscapePressed: event => {
        event.accepted = root.isOpen || drawerState.progress > 0.2
        drawerState.escape()
    }

    // A tap closes; a horizontal drag moves the drawer, measured in window coordinates because
    // the chat column moves under the pointer.
    component PanelDragArea: Item {
        TapHandler {
            onTapped: drawerState.tapChatSide()
        }
        DragHandler {
            id: panelDrag
            target: null
            dragThreshold: drawerState.panelDragThreshold

            property real lastX: 0
            property real lastVelocity: 0

            onActiveChanged: {
                if (!panelDrag.active)
                    drawerState.panelDragEnded(panelDrag.lastX, panelDrag.lastVelocity)
            }
            onCentroidChanged: {
                if (!panelDrag.active)
                    return
                panelDrag.lastX = panelDrag.centroid.scenePosition.x - panelDrag.centroid.scenePressPosition.x
                panelDrag.lastVelocity = panelDrag.centroid.velocity.x
                drawerState.panelDragChanged(panelDrag.lastX,
                                             panelDrag.centroid.scenePosition.y - panelDrag.centroid.scenePressPosition.y)
            }
        }
    }

    // z 0: the sidebar, at its full width.
    Rectangle {
        id: sidebarLayer
        objectName: "sidebarLayer"
        z: 0
        x: drawerState.drawnSidebarX
        width: drawerState.drawerWidth
        height: root.height
        color: QuorTheme.drawerBackground
        enabled: drawerState.sidebarInteractive
        // Ignoring the layer alone would leave its rows on the accessibility bus: while closed
        // the sidebar is not drawn at all.
        visible: drawerState.sidebarInteractive || root.shown > 0
        Accessible.ignored: !drawerState.sidebarInteractive
        onEnabledChanged: {
            if (!sidebarLayer.enabled)
                return
            focusMemory.returnsToChat = true
            // The loader is a focus scope: when a control inside goes away (the search field
            // on cancelling), focus falls back to it and Escape still reaches this container.
            sidebarLoader.forceActiveFocus()
        }

        Loader {
            id: sidebarLoader
            anchors.fill: parent
            sourceComponent: root.sidebar
            // A new sidebar after every close, so it opens with fresh state.
            property int identity: drawerState.sidebarResetGeneration
            onIdentityChanged: {
                sidebarLoader.active = false
                sidebarLoader.active = true
            }
        }
        Binding {
            target: sidebarLoader.item
            property: "progress"
            value: root.shown
            when: sidebarLoader.item !== null && sidebarLoader.item.hasOwnProperty("progress")
        }
    }

    // z 1: the chat column, narrowed and shifted by the drawn progress.
    Rectangle {
        id: chatColumn
        objectName: "chatColumn"
        z: 1
        x: drawerState.drawnChatColumnX
        width: drawerState.drawnChatColumnWidth
        height: root.height
        color: sidebarLayer.visible || !root.windowClearsToColumn ? QuorTheme.chatBackground : "transparent"
        Accessible.ignored: drawerState.chatHiddenFromAccessibility

        Loader {
            id: chatLoader
            objectName: "chatContent"
            anchors.fill: parent
            sourceComponent: root.content
            enabled: drawerState.chatContentInteractive
            onEnabledChanged: {
                if (!chatLoader.enabled || !focusMemory.returnsToChat)
                    return
                const remembered = focusMemory.chatItem
                focusMemory.returnsToChat = false
                focusMemory.chatItem = null
                if (remembered && remembered.visible && remembered.enabled)
                    remembered.forceActiveFocus()
                else
                    chatLoader.forceActiveFocus()
            }
        }

        Rectangle {
            objectName: "chatHairline"
            x: drawerState.drawnHairlineX
            width: 0.5
            height: parent.height
            color: QuorTheme.separator
            opacity: 0.5
            visible: drawerState.showsHairline
        }

        PanelDragArea {
            objectName: "tapCatcher"
            anchors.fill: parent
            visible: drawerState.showsTapCatcher
        }
    }

    // z 2: the visible part of the chat column while mostly open: a tap or drag returns to it.
    PanelDragArea {
        objectName: "peekStrip"
        z: 2
        x: drawerState.drawnPeekStripX
        width: drawerState.drawnPeekStripWidth
        height: root.height
        visible: drawerState.showsPeekStrip
        Accessible.role: Accessible.Button
        Accessible.name: "Close sidebar"
        Accessible.description: "Return to the current conversation"
        Accessible.onPressAction: drawerState.tapChatSide()
    }

    // z 3: the leading-edge strip that opens the drawer while it is closed.
    LeadingEdgePanGesture {
        objectName: "edgeStrip"
        z: 3
        x: drawerState.drawnEdgeStripX
        y: drawerState.edgeStripTopInset
        width: drawerState.edgeStripWidth
        height: Math.max(0, root.height - drawerState.edgeStripTopInset - drawerState.edgeStripBottomInset)
        present: drawerState.showsEdgeStrip
        isRightToLeft: drawerState.rightToLeft
        onPanChanged: translation => drawerState.edgeDragChanged(translation)
        onPanEnded: (translation, velocity) => drawerState.edgeDragEnded(translation, velocity)
    }
}
