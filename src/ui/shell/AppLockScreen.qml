pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Quorspan.Kit

// What covers the window while it is locked: the lock, what it asks for, the last failure, the
// password field with what the system says under it, and the button. The password is typed here rather than in a prompt
// window of its own, which would take the focus from the window and lock it again.
Rectangle {
    id: screen
    objectName: "appLockScreen"

    property QtObject lock: null
    readonly property string methodLabel: "Device Password"
    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software

    function focusField() {
        field.forceActiveFocus()
    }
    function submit() {
        if (!screen.lock || screen.lock.isBusy)
            return
        const password = field.text
        field.clear()
        screen.lock.unlock(password)
    }

    color: QuorTheme.runtime.chatBackground

    // Every press and wheel turn stops here, never on the content underneath.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(480, screen.width)
        spacing: 22

        Item {
            id: symbol
            objectName: "appLockSymbol"
            width: 52
            height: 52
            anchors.horizontalCenter: parent.horizontalCenter
            QuorIcon {
                id: lockIcon
                anchors.fill: parent
                name: "lock.fill"
                color: QuorTheme.brandGradientStart
                // The gradient below reads the icon through its layer.
                layer.enabled: screen.effects
            }
            LinearGradient {
                anchors.fill: lockIcon
                source: lockIcon
                visible: screen.effects
                start: Qt.point(0, 0)
                end: Qt.point(width, height)
                gradient: Gradient {
                    GradientStop { position: 0; color: QuorTheme.brandGradientStart }
                    GradientStop { position: 1; color: QuorTheme.brandGradientEnd }
                }
            }
            SequentialAnimation on opacity {
                running: !QuorTheme.reduceMotion && screen.visible
                loops: Animation.Infinite
                onRunningChanged: {
                    if (!running)
                        symbol.opacity = 1
                }
                NumberAnimation { to: 0.45; duration: 900; easing.type: Easing.InOutQuad }
                NumberAnimation { to: 1; duration: 900; easing.type: Easing.InOutQuad }
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Quorspan is locked"
            font.pointSize: 24
            font.bold: true
            color: QuorTheme.primaryStyle
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            width: parent.width - 2 * 28
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Use " + screen.methodLabel + " to open your chats and keys on this device."
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pointSize: 15
            color: QuorTheme.secondaryStyle
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }

        Text {
            objectName: "appLockError"
            width: parent.width - 2 * 24
            anchors.horizontalCenter: parent.horizontalCenter
            visible: screen.lock !== null && screen.lock.lastError !== ""
            text: screen.lock ? screen.lock.lastError : ""
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: QuorTheme.caption
            color: QuorTheme.danger
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }

        QuorSecretField {
            id: field
            objectName: "appLockPasswordField"
            width: parent.width - 2 * 40
            anchors.horizontalCenter: parent.horizontalCenter
            height: 40
            placeholderText: screen.methodLabel
            Accessible.name: "Unlock Quorspan"
            readOnly: screen.lock !== null && screen.lock.isBusy
            onAccepted: screen.submit()
        }

        // While the password is checked: what the system says meanwhile ("Place your finger on the
        // reader.") and why it refused, every message of this attempt in order, newest last.
        Column {
            objectName: "appLockSystemMessages"
            width: parent.width - 2 * 40
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            visible: (screen.lock !== null && screen.lock.isBusy) || messages.count > 0

            Text {
                id: checking
                objectName: "appLockChecking"
                width: parent.width
                visible: screen.lock !== null && screen.lock.isBusy
                text: "Checking…"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: QuorTheme.caption
                color: QuorTheme.secondaryStyle
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
            }
            Repeater {
                id: messages
                model: screen.lock ? screen.lock.systemMessages : []
                Text {
                    required property var modelData
                    objectName: "appLockSystemMessage"
                    width: parent.width
                    text: modelData.text
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: QuorTheme.caption
                    color: modelData.isError ? QuorTheme.danger : QuorTheme.secondaryStyle
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
            }
        }

        Item {
            width: parent.width
            height: button.height + 8
            Rectangle {
                id: button
                objectName: "appLockUnlockButton"
                x: 40
                y: 8
                width: parent.width - 2 * 40
                height: label.implicitHeight + 2 * 14
                radius: height / 2
                activeFocusOnTab: true
                opacity: buttonArea.pressed ? 0.85 : 1
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: QuorTheme.brandGradientStart }
                    GradientStop { position: 1; color: QuorTheme.brandGradientEnd }
                }
                Accessible.role: Accessible.Button
                Accessible.name: label.text
                Accessible.onPressAction: screen.submit()
                Keys.onReturnPressed: screen.submit()
                Keys.onEnterPressed: screen.submit()
                Keys.onSpacePressed: screen.submit()

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: "Unlock with " + screen.methodLabel
                    font.pointSize: 16
                    font.weight: Font.DemiBold
                    color: "white"
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
                MouseArea {
                    id: buttonArea
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: screen.submit()
                }
                QuorFocusRing {
                    controlRadius: button.radius
                }
            }
        }
    }
}
