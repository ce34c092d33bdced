// Not "ComponentBehavior: Bound": Qt 6.4 refuses to let a Loader build a bound component. The
// components reach only `root` and their own required properties.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Onboarding

// The three legal documents, for `quorspan --open legal-documents`: a row per document, each
// opening the document's sheet.
QuorListScreen {
    id: root
    objectName: "legalDocumentsPage"

    // The document of the sheet, and whether the sheet is open; the document stays set while
    // the sheet closes.
    property int shownDocument: Legal.LegalDocument.privacy
    property bool sheetShown: false

    title: "Legal Documents"

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 8

        Repeater {
            model: [Legal.LegalDocument.privacy, Legal.LegalDocument.terms, Legal.LegalDocument.aiDisclaimer]
            delegate: QuorNavigationRow {
                required property int modelData
                objectName: "legalDocumentRow-" + modelData
                Layout.fillWidth: true
                title: LegalDocumentLoader.title(modelData)
                onClicked: {
                    root.shownDocument = modelData
                    root.sheetShown = true
                }
            }
        }
    }

    QuorSheet {
        id: sheet
        objectName: "legalDocumentSheetPopup"
        shown: root.sheetShown
        backgroundColor: QuorTheme.underPageBackground
        idealWidth: 720
        idealHeight: 640
        onDismissed: root.sheetShown = false
        Loader {
            anchors.fill: parent
            // The sheet's content takes the keys at once (a Loader is a focus scope).
            focus: true
            active: sheet.visible
            sourceComponent: LegalDocumentSheet {
                document: root.shownDocument
                onDone: root.sheetShown = false
            }
        }
    }
}
