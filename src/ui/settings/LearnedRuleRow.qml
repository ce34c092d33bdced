pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// One learned rule: its title over its detail. Swiping it from the trailing edge offers
// "Remove", which a full swipe also runs; the context menu (right click, the menu key,
// Shift+F10) offers "Remove rule". Both ask for the removal through `removeRequested`.
QuorSwipeRow {
    id: row

    required property string ruleID
    required property string title
    required property string detail

    signal removeRequested(string ruleID)
    signal contextMenuRequested(real x, real y)

    objectName: "learnedRule-" + row.ruleID
    Layout.fillWidth: true
    padding: 0
    topPadding: 8
    bottomPadding: 8
    focusPolicy: Qt.StrongFocus
    Accessible.name: row.title + ", " + row.detail

    trailingActionText: "Remove"
    trailingActionTint: QuorTheme.danger
    actionRadius: 8
    onTrailingActionTriggered: row.removeRequested(row.ruleID)
    Keys.onMenuPressed: row.contextMenuRequested(row.width / 2, row.height / 2)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            row.contextMenuRequested(row.width / 2, row.height / 2)
            event.accepted = true
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => row.contextMenuRequested(eventPoint.position.x, eventPoint.position.y)
    }

    // The row is drawn in its card's own colour.
    background: Rectangle {
        color: cardFill.color
    }
    QuorLayeredColor {
        id: cardFill
        role: ThemeRole.ChipFill
        base: ThemeRole.ChatBackground
    }
    contentItem: ColumnLayout {
        spacing: 4
        Text {
            objectName: "ruleTitle"
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
            color: QuorTheme.primaryStyle
            Accessible.ignored: true
        }
        Text {
            objectName: "ruleDetail"
            Layout.fillWidth: true
            text: row.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.caption
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
    }

    QuorFocusRing {}
}
