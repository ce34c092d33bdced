import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// The frame of every first-run page: a scrolling column at most 680 wide, centred in the width,
// with short pages centred in the height (the frame is at least its height less 8) and tall
// ones scrolling. The page's items go into the column.
Item {
    id: root
    objectName: "onboardingPageContainer"

    default property alias content: column.data
    readonly property alias column: column
    readonly property alias flickable: flick
    readonly property real columnWidth: Math.max(0, Math.min(680, width - 64))
    readonly property real minimumFrameHeight: Math.max(0, height - 8)

    Flickable {
        id: flick
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(root.minimumFrameHeight, column.implicitHeight + 56)
        boundsBehavior: Flickable.StopAtBounds
        // A page that fits leaves drags to the window (which moves it).
        interactive: contentHeight > height
        clip: true
        ScrollBar.vertical: ScrollBar {
            policy: flick.contentHeight > flick.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        ColumnLayout {
            id: column
            x: (flick.width - root.columnWidth) / 2
            y: Math.max(28, (flick.contentHeight - implicitHeight) / 2)
            width: root.columnWidth
        }
    }
}
