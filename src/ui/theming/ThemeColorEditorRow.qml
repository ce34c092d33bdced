pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Theming

// One theme colour: swatch, name and contrast badge, the colour dialog, the hex field with "Set",
// "Use Recommended" and the low-contrast warning. The row model holds the logic; the field is
// committed by Return or "Set" only, never by focus leaving it.
Item {
    id: root

    required property ThemeColorEditorRowModel row

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 8

    ColumnLayout {
        id: column
        y: 4
        width: parent.width
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                objectName: "swatch"
                implicitWidth: 28
                implicitHeight: 28
                radius: 6
                color: root.row?.color ?? "transparent"
                border.width: 1
                border.color: Qt.alpha(QuorTheme.primaryStyle, 0.15)
            }
            ColumnLayout {
                spacing: 2
                Text {
                    objectName: "roleName"
                    text: root.row?.roleName ?? ""
                    textFormat: Text.PlainText
                    font: QuorTheme.body
                    color: QuorTheme.primaryStyle
                }
                Text {
                    objectName: "contrastBadge"
                    visible: root.row?.showsBadge ?? false
                    text: root.row?.badgeText ?? ""
                    textFormat: Text.PlainText
                    font: QuorTheme.caption
                    color: root.row?.badgeDanger ? QuorTheme.danger : QuorTheme.secondaryStyle
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.row?.badgeText ?? ""
                }
            }
            Item { Layout.fillWidth: true }
            AbstractButton {
                id: pickerButton
                objectName: "pickerButton"
                implicitWidth: 40
                implicitHeight: 26
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: root.row?.roleName ?? ""
                QuorFocusRing {}
                background: Rectangle {
                    radius: 6
                    color: Qt.alpha(QuorTheme.primaryStyle, pickerButton.hovered ? 0.1 : 0.05)
                    border.width: 1
                    border.color: Qt.alpha(QuorTheme.primaryStyle, 0.2)
                }
                contentItem: Item {
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 4
                        radius: 3
                        color: root.row?.pickerColor ?? "transparent"
                    }
                }
                onClicked: {
                    picker.selectedColor = root.row.pickerColor
                    picker.open()
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            TextField {
                id: field
                objectName: "hexField"
                Layout.fillWidth: true
                placeholderText: "Hex"
                inputMethodHints: Qt.ImhNoPredictiveText
                font.family: QuorTheme.monospaced.family
                font.pointSize: QuorTheme.subheadline.pointSize
                color: QuorTheme.primaryStyle
                leftPadding: 10
                rightPadding: 10
                topPadding: 7
                bottomPadding: 7
                Accessible.name: (root.row?.roleName ?? "") + " hex"
                background: Rectangle {
                    radius: 8
                    color: Qt.alpha(QuorTheme.primaryStyle, 0.05)
                    border.width: field.activeFocus ? 1 : 0
                    border.color: QuorTheme.runtime.accent
                }
                Component.onCompleted: field.text = root.row?.hexText ?? ""
                onAccepted: root.row.commitHex(field.text)
            }
            Button {
                objectName: "setButton"
                text: "Set"
                onClicked: root.row.commitHex(field.text)
            }
            Button {
                objectName: "useRecommendedButton"
                visible: root.row?.showsUseRecommended ?? false
                text: "Use Recommended"
                highlighted: true
                font: QuorTheme.caption
                palette.highlight: QuorTheme.runtime.accent
                palette.highlightedText: QuorKitRules.labelOn(QuorTheme.runtime.accent, QuorTheme.runtime.accentOnAccent)
                onClicked: root.row.useRecommended()
            }
        }

        Text {
            objectName: "lowContrastWarning"
            Layout.fillWidth: true
            visible: root.row?.showsWarning ?? false
            text: "Low contrast may make this hard to read."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.caption
            color: QuorTheme.danger
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Connections {
        target: root.row
        function onHexTextChanged() { field.text = root.row.hexText }
    }

    ColorDialog {
        id: picker
        title: root.row?.roleName ?? ""
        options: ColorDialog.ShowAlphaChannel | ColorDialog.DontUseNativeDialog
        onAccepted: root.row.pick(picker.selectedColor)
    }
}
