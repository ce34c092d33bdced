pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// The row of a settings page that leads somewhere: a symbol in the accent colour, the title over
// a wrapping subtitle, and a one-line value at the trailing end; no chevron. The caller says what
// a click does (push a page, run a window callback, open a link); the whole rectangle takes it.
AbstractButton {
    id: root

    required property string title
    property string subtitle: ""
    property string value: ""
    required property string systemImage

    readonly property real minimumRowHeight: 42

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(root.minimumRowHeight, implicitContentHeight + topPadding + bottomPadding)
    verticalPadding: 8
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: root.title
    Accessible.description: [root.subtitle, root.value].filter(part => part !== "").join(", ")

    background: Rectangle {
        radius: 6
        color: root.down ? QuorTheme.interactivePressed : "transparent"
        opacity: 0.18
    }

    contentItem: RowLayout {
        spacing: 12

        Item {
            objectName: "rowSymbolColumn"
            Layout.preferredWidth: 24
            Layout.preferredHeight: 18
            Layout.alignment: Qt.AlignVCenter
            QuorIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: root.systemImage
                color: QuorTheme.runtime.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 3
            Text {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QuorTheme.body
                color: QuorTheme.primaryStyle
                Accessible.ignored: true
            }
            Text {
                objectName: "rowSubtitle"
                Layout.fillWidth: true
                visible: root.subtitle !== ""
                text: root.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                // 12 of the design's points are pixels at scale 1, never below the readable floor.
                font.pointSize: Math.max(QuorTheme.readablePoints, 12 * 72 / 96)
                color: QuorTheme.secondaryStyle
                Accessible.ignored: true
            }
        }
        Item {
            Layout.preferredWidth: 12
        }
        Text {
            objectName: "rowValue"
            visible: root.value !== ""
            Layout.maximumWidth: root.availableWidth / 2
            text: root.value
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: QuorTheme.subheadline
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
    }

    QuorFocusRing {}
}
