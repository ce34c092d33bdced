import QtQuick
import QtQuick.Controls

// A one-line field for a secret such as an API key: masked on screen, kept away from the input
// method's memory, and masked on the accessibility bus too.
//
// Qt Quick's accessible interface for a text input reports the input's raw `text` as its value,
// whatever the echo mode: any program on the session bus could read a pasted key in the clear.
// That interface reads an item's `textDocument` in preference to `text`, so this field hands it a
// document that holds one mask character per character of the secret. Assistive technology still
// finds the field as password text by its accessible name, and hears whether it holds something
// and how long it is, but never the secret itself. Typing, pasting and `text` are untouched.
TextField {
    id: field

    echoMode: TextInput.Password
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase

    readonly property var textDocument: accessibleMask.textDocument

    readonly property TextEdit accessibleMask: TextEdit {
        readOnly: true
        textFormat: TextEdit.PlainText
        text: field.passwordCharacter.repeat(field.length)
    }
}
