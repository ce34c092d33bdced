pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Composer
import Quorspan.Kit

// The composer's growing text field. It is exactly editorHeight high: a vertically centred single
// line at 35 points or less, a padded top-aligned block above. It measures the draft on its own
// triggers and reports to the presentation controller, which decides the next editorHeight.
Item {
    id: root

    property string draft
    property bool focused: false
    property string placeholder
    property real editorHeight: 34
    property color ink: QuorTheme.composerForeground
    property color placeholderColor: QuorTheme.secondaryLabel
    // The active theme's accent for the current appearance, as the runtime gives it.
    property color accent: QuorTheme.runtime.accent
    property bool isEnabled: true
    property ComposerPresentationController presentation
    // The body style: the same font is measured and shown.
    property font textStyle: QuorTheme.body

    // Return asks to send (Shift+Return still breaks the line) when the owner wants it.
    property bool submitsOnReturn: false

    readonly property alias caretBlink: blink
    // Whether the field itself has the keys.
    readonly property bool hasKeys: field.activeFocus

    // The field's text and focus go back to the owner of the draft and the focus.
    signal draftEdited(string text)
    signal focusEdited(bool focused)
    signal submitted()

    readonly property bool multiLine: measurer.multiLine
    readonly property real padding: multiLine ? 10 : 0

    implicitHeight: editorHeight
    height: editorHeight

    ComposerTextMeasurer {
        id: measurer
        objectName: "composerTextMeasurer"
        controller: root.presentation
        text: field.text
        font: root.textStyle
        width: root.width
        editorHeight: root.editorHeight
    }

    FontMetrics {
        id: lineMetrics
        font: root.textStyle
    }

    // The caret's one clock: the platform's flash time (0: a steady caret), resting shown after a
    // while without input.
    CaretBlink {
        id: blink
        active: field.activeFocus
        flashTime: Qt.styleHints.cursorFlashTime
    }

    onFocusedChanged: syncFocus()
    onIsEnabledChanged: syncFocus()
    Component.onCompleted: syncFocus()

    function syncFocus() {
        if (focused && isEnabled && !field.activeFocus)
            field.forceActiveFocus();
        else if (!focused && field.activeFocus)
            field.focus = false;
    }

    // A tap anywhere, also beside a single line, puts the caret in the field.
    TapHandler {
        enabled: root.isEnabled
        onTapped: field.forceActiveFocus()
    }

    Flickable {
        id: flick
        objectName: "composerEditorScroller"
        width: root.width
        // One line tall and centred in single-line mode; the whole editor in multi-line mode.
        height: root.multiLine ? root.height : Math.min(root.height, Math.ceil(lineMetrics.lineSpacing))
        y: root.multiLine ? 0 : (root.height - height) / 2
        contentWidth: width
        contentHeight: field.height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        // The one clip around the text. Each key replaces a node of the text; Qt Quick's renderer
        // counts the new node against every clip around it but gives the old one's place back to
        // the nearest only, so with a second clip around this one every key rebuilt all the
        // window's batches.
        clip: true

        function ensureVisible(r) {
            if (contentY >= r.y)
                contentY = r.y;
            else if (contentY + height <= r.y + r.height)
                contentY = r.y + r.height - height;
        }

        TextEdit {
            id: field
            objectName: "composerField"
            width: flick.width
            height: Math.max(implicitHeight, flick.height)
            text: root.draft
            font: root.textStyle
            color: root.ink
            selectionColor: root.accent
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            selectByMouse: true
            enabled: root.isEnabled
            leftPadding: root.padding
            rightPadding: root.padding
            topPadding: root.padding
            bottomPadding: root.padding

            Accessible.role: Accessible.EditableText
            Accessible.name: root.placeholder
            Accessible.ignored: !root.isEnabled

            cursorDelegate: Rectangle {
                objectName: "composerCaret"
                width: 2
                color: root.accent
                visible: field.activeFocus
                opacity: QuorKitRules.blinkOpacity(blink.shown ? 1 : 0)
            }
            // The field blinks on a clock of its own as well, which the delegate never shows but
            // which redraws the window at every turn: it is switched off once the field has taken
            // the focus (taking it switches the clock on after this handler runs, hence later).
            onCursorVisibleChanged: {
                if (cursorVisible)
                    Qt.callLater(field.stopOwnBlink);
            }
            function stopOwnBlink() {
                field.cursorVisible = false;
            }
            onCursorPositionChanged: blink.restart()

            // Typing reports the draft; a draft set from elsewhere (a starter, shared text,
            // dictation) puts the caret after it.
            onTextChanged: {
                blink.restart();
                if (text !== root.draft)
                    root.draftEdited(text);
                else
                    cursorPosition = length;
            }
            // Tab moves on and Shift+Tab back, as in any form, so a keyboard user can leave the
            // composer; a tab character has no place in a message.
            activeFocusOnTab: true
            Keys.onTabPressed: field.moveFocus(true)
            Keys.onBacktabPressed: field.moveFocus(false)
            function moveFocus(forward: bool) {
                const next = field.nextItemInFocusChain(forward)
                if (next && next !== field)
                    next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            }
            Keys.onReturnPressed: event => {
                if (root.submitsOnReturn && !(event.modifiers & Qt.ShiftModifier))
                    root.submitted();
                else
                    event.accepted = false;
            }
            onActiveFocusChanged: {
                if (activeFocus !== root.focused)
                    root.focusEdited(activeFocus);
            }
            onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)
        }
    }

    Text {
        objectName: "composerPlaceholder"
        x: flick.x
        y: flick.y
        width: flick.width
        leftPadding: root.padding
        rightPadding: root.padding
        topPadding: root.padding
        visible: field.length === 0
        text: root.placeholder
        font: root.textStyle
        color: root.placeholderColor
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.ignored: true
    }
}
