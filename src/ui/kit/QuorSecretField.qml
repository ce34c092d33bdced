import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// A one-line field for a secret such as an API key: masked on screen, kept away from the input
// method's memory, and masked on the accessibility bus too.
//
// Built on a bare TextInput rather than a Controls TextField: under Qt 6.4 a password-mode
// TextField reaches the AT-SPI bus without its accessible name, so a screen reader could not say
// which secret the field asks for.
//
// Qt Quick's accessible interface for a text input reports the input's raw `text` as its value,
// whatever the echo mode: any program on the session bus could read a pasted key in the clear.
// That interface reads an item's `textDocument` in preference to `text`, so this field hands it a
// document that holds one mask character per character of the secret. Assistive technology still
// finds the field as password text by its accessible name, and hears whether it holds something
// and how long it is, but never the secret itself. Typing, pasting and `text` are untouched.
TextInput {
    id: field

    property string placeholderText: ""

    // A TextInput's implicit size is its text and padding; in a layout it is as tall as the
    // form's other fields.
    Layout.minimumHeight: 40
    topPadding: 6
    bottomPadding: 6
    leftPadding: 10
    rightPadding: 10
    verticalAlignment: TextInput.AlignVCenter
    clip: true
    activeFocusOnTab: true
    selectByMouse: true
    echoMode: TextInput.Password
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    color: QuorTheme.primaryStyle
    selectionColor: QuorTheme.runtime.accent
    selectedTextColor: QuorKitRules.labelOn(QuorTheme.runtime.accent, QuorTheme.runtime.accentOnAccent)
    Accessible.role: Accessible.EditableText
    Accessible.description: field.placeholderText

    readonly property var textDocument: accessibleMask.textDocument

    readonly property TextEdit accessibleMask: TextEdit {
        readOnly: true
        textFormat: TextEdit.PlainText
        text: field.passwordCharacter.repeat(field.length)
    }

    Rectangle {
        z: -1
        anchors.fill: parent
        color: QuorTheme.runtime.chatBackground
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? QuorTheme.runtime.accent : QuorTheme.separator
    }

    Text {
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        visible: field.length === 0 && !field.preeditText
        text: field.placeholderText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: field.font
        color: QuorTheme.tertiaryStyle
        Accessible.ignored: true
    }
}
