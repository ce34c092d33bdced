pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// The surface of every page the settings window shows for a section: the title verbatim on a
// material header bar, and the page's grouped sections in one scrolling column at most 800 wide
// at the leading edge, on the active theme's chat background, which covers that column only (a
// wider pane shows the window's canvas beside it). Not the kit's form screen: no tint, and the
// width limit. Children are the page's sections, laid out top to bottom.
Page {
    id: root

    default property alias content: column.data
    readonly property real maximumColumnWidth: 800
    // Where the page's own content starts and how wide it is (tests measure it).
    readonly property alias surface: surface

    background: null
    header: Control {
        objectName: "settingsSurfaceHeader"
        implicitHeight: QuorKitRules.metrics.listScreenHeaderHeight
        horizontalPadding: QuorKitRules.metrics.listScreenHeaderPadding
        background: QuorMaterial {}
        contentItem: Text {
            objectName: "settingsSurfaceTitle"
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font: QuorTheme.headline
            color: QuorTheme.primaryStyle
            Accessible.role: Accessible.Heading
            Accessible.name: root.title
        }
    }

    Rectangle {
        id: surface
        objectName: "settingsSurface"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Math.min(parent.width, root.maximumColumnWidth)
        color: QuorTheme.runtime.chatBackground

        Flickable {
            id: scroller
            objectName: "settingsSurfaceScroller"
            // The control Tab reaches is scrolled into view.
            FocusReveal.enabled: true
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight + 2 * column.y
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                x: 20
                y: 20
                width: scroller.width - 2 * x
                spacing: 6
            }
        }
    }
}
