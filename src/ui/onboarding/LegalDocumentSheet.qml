pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit
import Quorspan.Onboarding

// The content of a legal document's sheet: the document's title on the bar, "Done" at the
// confirmation place, and the reader on the under-page colour. Hosts put it in a QuorSheet and
// close the sheet on `done()`; reaching the end of the text changes nothing here.
Item {
    id: root
    objectName: "legalDocumentSheet"

    property int document: Legal.LegalDocument.privacy
    signal done

    implicitWidth: 720
    implicitHeight: 640

    // "Done" holds the focus; the reading keys it leaves scroll the document.
    Keys.onPressed: event => event.accepted = reader.scrollForKey(event.key)

    Rectangle {
        anchors.fill: parent
        color: QuorTheme.underPageBackground
    }

    Rectangle {
        id: bar
        objectName: "legalSheetBar"
        width: parent.width
        height: 52
        color: QuorTheme.runtime.chatBackground

        Text {
            objectName: "legalSheetTitle"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * (doneButton.width + 32))
            text: LegalDocumentLoader.title(root.document)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QuorTheme.headline
            color: QuorTheme.primaryStyle
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        QuorDoneButton {
            id: doneButton
            objectName: "legalSheetDoneButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            surface: bar.color
            focus: true
            onClicked: root.done()
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: QuorTheme.separator
        }
    }

    LegalDocumentReader {
        id: reader
        objectName: "legalDocumentReader"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        document: root.document
        onDidReachEnd: {}
    }
}
