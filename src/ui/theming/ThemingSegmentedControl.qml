pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// A segmented picker: equal segments on a rounded track, the chosen one raised. Screen readers
// get a group named `title` of radio buttons.
Rectangle {
    id: root

    required property string title
    required property var segments
    property int currentIndex: 0
    signal chosen(int index)

    implicitHeight: 30
    radius: 8
    color: Qt.alpha(QuorTheme.primaryStyle, 0.07)
    Accessible.role: Accessible.Grouping
    Accessible.name: root.title

    RowLayout {
        anchors.fill: parent
        anchors.margins: 2
        spacing: 2
        Repeater {
            model: root.segments
            delegate: AbstractButton {
                id: segment
                required property string modelData
                required property int index
                readonly property bool chosenNow: root.currentIndex === segment.index
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: segment.modelData
                checkable: true
                checked: segment.chosenNow
                Accessible.role: Accessible.RadioButton
                Accessible.name: segment.text
                Accessible.checked: segment.chosenNow
                QuorFocusRing {}
                onClicked: root.chosen(segment.index)
                background: Rectangle {
                    radius: 6
                    color: segment.chosenNow ? QuorTheme.runtime.chatBackground : "transparent"
                    border.width: segment.chosenNow ? 1 : 0
                    border.color: Qt.alpha(QuorTheme.primaryStyle, 0.12)
                }
                contentItem: Text {
                    text: segment.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: QuorKitRules.styledFont(QuorTheme.subheadline, segment.chosenNow ? Font.DemiBold : Font.Normal)
                    color: QuorTheme.primaryStyle
                }
            }
        }
    }
}
