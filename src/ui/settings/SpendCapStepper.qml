pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Settings

// "Session cap": the cap's value and a pair of step buttons, one dollar a step within the cap's
// range. The arrow keys step it too while the row has the focus.
FocusScope {
    id: root

    required property UsageCostsModel model

    Layout.fillWidth: true
    implicitHeight: Math.max(40, row.implicitHeight + 8)
    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    Accessible.name: "Session cap"
    Accessible.description: root.model.spendCapLabel
    Accessible.focusable: true
    Accessible.onIncreaseAction: root.model.increaseCap()
    Accessible.onDecreaseAction: root.model.decreaseCap()

    Keys.onUpPressed: root.model.increaseCap()
    Keys.onDownPressed: root.model.decreaseCap()

    QuorFocusRing {}

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: "Session cap"
            textFormat: Text.PlainText
            font: QuorTheme.body
            color: QuorTheme.primaryStyle
            Accessible.ignored: true
        }
        Text {
            objectName: "sessionCapValue"
            text: root.model.spendCapLabel
            textFormat: Text.PlainText
            font: QuorKitRules.figures(QuorTheme.body)
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
        Row {
            spacing: 2
            StepButton {
                objectName: "decreaseCapButton"
                symbol: "minus"
                accessibleName: "Decrease session cap"
                enabled: root.model.canDecreaseCap
                onClicked: root.model.decreaseCap()
            }
            StepButton {
                objectName: "increaseCapButton"
                symbol: "plus"
                accessibleName: "Increase session cap"
                enabled: root.model.canIncreaseCap
                onClicked: root.model.increaseCap()
            }
        }
    }

    component StepButton: AbstractButton {
        id: button
        required property string symbol
        required property string accessibleName
        implicitWidth: 28
        implicitHeight: 24
        focusPolicy: Qt.NoFocus
        Accessible.role: Accessible.Button
        Accessible.name: button.accessibleName
        background: Rectangle {
            radius: 6
            color: button.down ? QuorTheme.interactivePressed : QuorTheme.runtime.chipFill
            border.width: 0.5
            border.color: QuorTheme.runtime.separator
        }
        contentItem: Item {
            QuorIcon {
                anchors.centerIn: parent
                width: 12
                height: 12
                name: button.symbol
                color: button.enabled ? QuorTheme.primaryStyle : QuorTheme.secondaryStyle
                opacity: button.enabled ? 1 : 0.5
            }
        }
    }
}
