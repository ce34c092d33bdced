pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorspan.Kit

// A list row with swipe actions: from the leading edge buttons that wait for a click, from the
// trailing edge one action that a swipe across most of the row runs. What shows behind the row is
// only what the swipe has uncovered, so a row may be drawn transparent: a swipe let go early
// settles it back with nothing of its actions left over it. A click on the row at rest is
// `activated`; on a row held open it closes it.
SwipeDelegate {
    id: row

    // The leading buttons in order, each {text, iconName, tint}; none: no leading swipe.
    property var leadingActions: []
    // The trailing action; no text: no trailing swipe.
    property string trailingActionText: ""
    property string trailingActionIcon: ""
    property color trailingActionTint: QuorTheme.danger
    // The actions' ground keeps these insets from the row's edges, with this corner radius.
    property real actionHorizontalInset: 0
    property real actionVerticalInset: 0
    property real actionRadius: 14

    signal activated()
    signal leadingActionTriggered(string text)
    signal trailingActionTriggered()

    swipe.enabled: true
    swipe.left: row.leadingActions.length > 0 ? leadingComponent : null
    swipe.right: row.trailingActionText !== "" ? trailingComponent : null

    // A swipe across most of the row, or a quick one, runs the trailing action.
    swipe.onCompleted: {
        if (row.swipe.position < 0)
            row.trailingActionTriggered()
    }
    onClicked: {
        if (row.swipe.position === 0)
            row.activated()
        else
            row.swipe.close()
    }

    Component {
        id: leadingComponent
        // As wide as its buttons: the swipe opens that far and holds them out for a click.
        Item {
            id: leading
            objectName: "swipeLeadingActions"
            x: row.actionHorizontalInset
            y: row.actionVerticalInset
            width: buttons.implicitWidth
            height: row.height - 2 * row.actionVerticalInset
            // Nothing of it once the row is back at rest (Qt leaves a swipe's item shown).
            opacity: row.swipe.position > 0 ? 1 : 0
            // Above the row, which would take the clicks meant for its buttons (Qt puts a
            // swipe's item below it); it covers only the part the swipe has uncovered.
            z: row.swipe.position > 0 ? 1 : -1

            Item {
                objectName: "swipeLeadingUncovered"
                width: Math.max(0, row.swipe.position) * leading.width
                height: parent.height
                visible: width > 0
                clip: true
                Row {
                    id: buttons
                    height: parent.height
                    Repeater {
                        model: row.leadingActions
                        // A plain item carries the entry: the button type itself takes no
                        // properties from the Repeater.
                        delegate: Item {
                            id: entry
                            required property var modelData
                            width: button.implicitWidth
                            height: buttons.height
                            QuorSwipeButton {
                                id: button
                                anchors.fill: parent
                                radius: row.actionRadius
                                text: entry.modelData.text
                                iconName: entry.modelData.iconName || ""
                                tint: entry.modelData.tint
                                function closeSwipe() {
        row.swipe.close()
    }
    onClicked: {
                                    row.swipe.close()
                                    row.leadingActionTriggered(entry.modelData.text)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: trailingComponent
        // The whole row's width, so that only a swipe across most of it completes.
        Item {
            id: trailing
            objectName: "swipeTrailingAction"
            x: row.actionHorizontalInset
            y: row.actionVerticalInset
            width: row.width - 2 * row.actionHorizontalInset
            height: row.height - 2 * row.actionVerticalInset
            opacity: row.swipe.position < 0 ? 1 : 0
            z: row.swipe.complete ? 1 : -1

            Rectangle {
                objectName: "swipeTrailingUncovered"
                anchors.right: parent.right
                width: Math.max(0, -row.swipe.position) * trailing.width
                height: parent.height
                visible: width > 0
                radius: row.actionRadius
                color: row.trailingActionTint
                clip: true
                QuorSwipeButton {
                    objectName: "swipeTrailingButton"
                    anchors.right: parent.right
                    height: parent.height
                    radius: row.actionRadius
                    text: row.trailingActionText
                    iconName: row.trailingActionIcon
                    tint: row.trailingActionTint
                    onClicked: row.trailingActionTriggered()
                }
            }
        }
    }
}
