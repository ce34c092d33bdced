pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Onboarding

// A legal document in a vertical scroll view: a text column at most 680 wide, padded 20 left and
// right and 16 top and bottom, centred on a wide sheet. Below it a clear end marker, 1 high,
// whose top in the visible area tells the detector when the end has come into view;
// `didReachEnd` follows at most once per reader.
Item {
    id: root

    property int document: Legal.LegalDocument.privacy
    // Read afresh for each reader; a test may pass its own text.
    property string markdown: LegalDocumentLoader.body(root.document)
    readonly property alias reportedEnd: detector.reportedEnd
    signal didReachEnd

    // The reading keys, for a host whose focus sits elsewhere in the sheet: arrows by a line,
    // Page Up/Down by a screen less a line, Home and End. True when the key was one of them.
    function scrollForKey(key) {
        const line = 40
        const last = Math.max(0, scroll.contentHeight - scroll.height)
        let y
        switch (key) {
        case Qt.Key_Up: y = scroll.contentY - line; break
        case Qt.Key_Down: y = scroll.contentY + line; break
        case Qt.Key_PageUp: y = scroll.contentY - (scroll.height - line); break
        case Qt.Key_PageDown: y = scroll.contentY + (scroll.height - line); break
        case Qt.Key_Home: y = 0; break
        case Qt.Key_End: y = last; break
        default: return false
        }
        scroll.contentY = Math.max(0, Math.min(last, y))
        return true
    }

    Flickable {
        id: scroll
        objectName: "legalReaderScroll"
        // The control Tab reaches is scrolled into view.
        FocusReveal.enabled: true
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + marker.height
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.Pane
        Accessible.name: LegalDocumentLoader.title(root.document)
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AlwaysOn
        }

        Item {
            id: column
            objectName: "legalColumn"
            width: Math.min(680 + 40, scroll.width)
            x: (scroll.width - width) / 2
            height: documentView.implicitHeight + 32

            LegalMarkdownView {
                id: documentView
                objectName: "legalMarkdownView"
                x: 20
                y: 16
                width: column.width - 40
                markdown: root.markdown
            }
        }
        Item {
            id: marker
            objectName: "legalEndMarker"
            y: column.height
            width: scroll.width
            height: 1
        }
    }

    LegalEndDetector {
        id: detector
        viewportHeight: scroll.height
        markerPosition: marker.y - scroll.contentY
        onDidReachEnd: root.didReachEnd()
    }
}
