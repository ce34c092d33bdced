pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// A miniature chat in a theme's colours for one appearance: top bar, chat background with a user
// message, a reply and a code line, and a composer bar. A drawing only; one accessible element.
Item {
    id: root

    // The theme to draw, as stored (its owner builds it without accessibility adjustments).
    required property QuorResolvedTheme theme
    required property bool dark

    implicitHeight: 220
    Accessible.role: Accessible.Graphic
    Accessible.name: "Live theme preview"

    RoundedClip {
        anchors.fill: parent
        radius: 16

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Item {
                objectName: "previewTopBar"
                Layout.fillWidth: true
                implicitHeight: topRow.implicitHeight + 16
                PreviewBar {}
                RowLayout {
                    id: topRow
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    anchors.topMargin: 8
                    anchors.bottomMargin: 8
                    QuorIcon {
                        implicitWidth: 16
                        implicitHeight: 16
                        name: "line.3.horizontal"
                        color: root.theme.toolbarForeground
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        text: "Preview"
                        textFormat: Text.PlainText
                        font: QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
                        color: root.theme.toolbarForeground
                    }
                    Item { Layout.fillWidth: true }
                    QuorIcon {
                        implicitWidth: 16
                        implicitHeight: 16
                        name: "ellipsis"
                        color: root.theme.toolbarForeground
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ChatBackgroundView {
                    objectName: "previewBackground"
                    anchors.fill: parent
                    theme: root.theme
                    includeImage: true
                    colorSchemeOverride: root.dark ? ChatBackgroundView.Dark : ChatBackgroundView.Light
                }
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Item {
                            Layout.fillWidth: true
                            Layout.minimumWidth: 40
                        }
                        Rectangle {
                            objectName: "previewUserBubble"
                            implicitWidth: userText.implicitWidth + 20
                            implicitHeight: userText.implicitHeight + 14
                            radius: 12
                            color: root.theme.userBubbleBackground
                            Text {
                                id: userText
                                objectName: "previewUserText"
                                x: 10
                                y: 7
                                text: "How’s the contrast?"
                                textFormat: Text.PlainText
                                font: QuorTheme.caption
                                color: root.theme.userBubbleForeground
                            }
                        }
                    }
                    Text {
                        objectName: "previewAssistantText"
                        Layout.fillWidth: true
                        leftPadding: 4
                        rightPadding: 4
                        text: "Looks good — accent and bubbles stay readable."
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: QuorTheme.caption
                        color: root.theme.assistantBubbleForeground
                    }
                    Rectangle {
                        objectName: "previewCode"
                        Layout.fillWidth: true
                        implicitHeight: codeText.implicitHeight + 16
                        radius: 8
                        color: root.theme.codeBackground
                        Text {
                            id: codeText
                            objectName: "previewCodeText"
                            x: 8
                            y: 8
                            width: parent.width - 16
                            text: "let ratio = 4.5"
                            textFormat: Text.PlainText
                            font.family: QuorTheme.monospaced.family
                            font.pointSize: QuorTheme.caption2.pointSize
                            color: root.theme.codeForeground
                        }
                    }
                    Item { Layout.fillHeight: true }
                }
            }

            Item {
                objectName: "previewComposerBar"
                Layout.fillWidth: true
                implicitHeight: composerRow.implicitHeight + 20
                PreviewBar {}
                RowLayout {
                    id: composerRow
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 8
                    Rectangle {
                        objectName: "previewComposerField"
                        Layout.fillWidth: true
                        implicitHeight: messageText.implicitHeight + 16
                        radius: 10
                        color: root.theme.composerBackground
                        Text {
                            id: messageText
                            objectName: "previewComposerText"
                            x: 10
                            y: 8
                            text: "Message"
                            textFormat: Text.PlainText
                            font: QuorTheme.caption
                            color: Qt.alpha(root.theme.composerForeground, 0.55)
                        }
                    }
                    Rectangle {
                        objectName: "previewSendButton"
                        implicitWidth: 28
                        implicitHeight: 28
                        radius: 14
                        color: root.theme.accent
                        QuorIcon {
                            anchors.centerIn: parent
                            width: QuorKitRules.symbolSize(QuorTheme.caption)
                            height: width
                            name: "arrow.up"
                            color: root.theme.accentOnAccent
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: Qt.alpha(QuorTheme.primaryStyle, 0.08)
    }

    component PreviewBar: QuorGlassBarBackground {
        anchors.fill: parent
        tint: root.theme.toolbarBackground
        separator: root.theme.separator
        tintOpacity: 0.28
        reduceTransparency: false
        separatorEdge: QuorGlassBarBackground.BottomEdge
    }
}
