pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Models
import Quorspan.Settings

// "Instructions": the custom instructions of the selected model, stored by "Save", "Clear" and
// by leaving the page in any way (back, another section, the window closed).
QuorFormScreen {
    id: root
    objectName: "instructionsEditorView"

    property AgentEngine engine: null
    readonly property alias model: editor
    readonly property alias editorArea: area

    title: "Instructions"

    background: Rectangle {
        color: QuorTheme.underPageBackground
    }

    InstructionsEditorModel {
        id: editor
        engine: root.engine
        // Loads and cuts come back to the field; typing within the cap does not move the cursor.
        onDraftChanged: {
            if (area.text !== editor.draft) {
                area.text = editor.draft
                area.cursorPosition = area.length
            }
        }
    }

    StackView.onActivated: root.comeOnScreen()
    StackView.onDeactivating: editor.disappeared()
    StackView.onRemoved: editor.disappeared()
    Component.onDestruction: editor.disappeared()
    // Outside a stack (a test's window) the page is on screen once built.
    Component.onCompleted: if (!root.StackView.view) root.comeOnScreen()

    function comeOnScreen() {
        editor.appeared()
        area.forceActiveFocus()
    }

    QuorLayeredColor {
        id: footerFill
        role: ThemeRole.ChipFill
        base: ThemeRole.ChatBackground
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "instructionsHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            ColumnLayout {
                spacing: 2
                Text {
                    objectName: "instructionsModelName"
                    text: editor.modelName
                    textFormat: Text.PlainText
                    font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
                    color: QuorTheme.primaryStyle
                }
                Text {
                    objectName: "instructionsProvider"
                    text: editor.providerCaption
                    textFormat: Text.PlainText
                    font: QuorTheme.caption
                    color: QuorTheme.secondaryStyle
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                id: counter
                objectName: "instructionsCounter"
                text: editor.counterText
                textFormat: Text.PlainText
                font: QuorKitRules.figures(QuorTheme.caption)
                color: editor.counterWarning ? QuorTheme.danger : QuorTheme.secondaryStyle
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: QuorTheme.runtime.chatBackground

            ScrollView {
                anchors.fill: parent
                TextArea {
                    id: area
                    objectName: "instructionsEditor"
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 8
                    bottomPadding: 8
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font: QuorTheme.body
                    color: QuorTheme.primaryStyle
                    selectByMouse: true
                    background: null
                    Accessible.name: "Instructions"
                    // At the cap a key or a paste keeps only what fits, where it was typed:
                    // the rest is taken out again there (its own change brings the draft over).
                    onTextChanged: {
                        const excess = editor.overflowOf(area.text, area.cursorPosition)
                        if (excess.length === 2)
                            area.remove(excess[0], excess[1])
                        else
                            editor.draft = area.text
                    }
                }
            }
        }

        Rectangle {
            objectName: "instructionsFooter"
            Layout.fillWidth: true
            implicitHeight: footerRow.implicitHeight + 32
            color: footerFill.color

            RowLayout {
                id: footerRow
                anchors.fill: parent
                anchors.margins: 16
                Button {
                    id: clearButton
                    objectName: "clearButton"
                    visible: editor.showsClear
                    flat: true
                    text: "Clear"
                    Accessible.name: text
                    contentItem: Text {
                        text: clearButton.text
                        textFormat: Text.PlainText
                        font: QuorTheme.body
                        color: QuorTheme.danger
                        verticalAlignment: Text.AlignVCenter
                    }
                    // The button goes with the text; typing goes on in the editor.
                    onClicked: {
                        editor.clear()
                        area.forceActiveFocus()
                    }
                    QuorFocusRing {}
                }
                Item { Layout.fillWidth: true }
                Button {
                    id: saveButton
                    objectName: "saveButton"
                    text: "Save"
                    leftPadding: 16
                    rightPadding: 16
                    Accessible.name: text
                    background: Rectangle {
                        implicitHeight: 32
                        radius: 8
                        color: QuorTheme.runtime.accent
                        opacity: saveButton.down ? 0.8 : 1
                    }
                    contentItem: Text {
                        text: saveButton.text
                        textFormat: Text.PlainText
                        font: QuorKitRules.styledFont(QuorTheme.body, Font.DemiBold)
                        color: QuorTheme.runtime.accentOnAccent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: editor.saveTapped()
                    QuorFocusRing {}
                }
            }
        }
    }
}
