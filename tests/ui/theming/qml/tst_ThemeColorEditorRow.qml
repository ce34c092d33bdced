import QtQuick
import QtTest
import Quorspan.Kit
import Quorspan.Theming

TestCase {
    id: testCase
    name: "ThemeColorEditorRow"
    width: 600
    height: 300
    when: windowShown

    // Declared here, so it outlives the rows the tests make over its colour rows.
    ChatBackgroundEditorViewModel { id: editor }
    Component {
        id: rowComponent
        Column {
            property alias rowItem: colourRow
            width: 500
            required property ThemeColorEditorRowModel model
            ThemeColorEditorRow {
                id: colourRow
                width: 500
                row: parent.model
            }
            TextInput {
                objectName: "elsewhere"
                width: 100
                height: 20
            }
        }
    }

    function test_onlyReturnOrSetCommits() {
        editor.open()
        const model = editor.solidRow
        const holder = createTemporaryObject(rowComponent, testCase, {model: model})
        const field = findChild(holder, "hexField")
        const before = model.hexText
        compare(field.text, before)

        field.forceActiveFocus()
        field.selectAll()
        keyClick(Qt.Key_Delete)
        for (const key of "#123456")
            keyClick(key)
        findChild(holder, "elsewhere").forceActiveFocus()
        compare(model.hexText, before)
        compare(field.text, "#123456")

        field.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(model.hexText, "#123456")
        compare(editor.solidRow.color, Qt.color("#123456"))

        field.text = "12345"
        findChild(holder, "setButton").clicked()
        compare(field.text, "#123456")
        editor.done()
    }

    function test_contrastPartsFollowTheModel() {
        const holder = createTemporaryObject(rowComponent, testCase, {model: editor.solidRow})
        verify(!findChild(holder, "contrastBadge").visible)
        verify(!findChild(holder, "useRecommendedButton").visible)
        verify(!findChild(holder, "lowContrastWarning").visible)
        compare(findChild(holder, "roleName").text, "Chat Background")
    }
}
