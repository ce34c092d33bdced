pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// A notice on a soft yellow card: the shield symbol at the top beside a wrapping text. Passive.
Control {
    id: root
    objectName: "settingsCallout"

    required property string text

    Layout.fillWidth: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    background: QuorSurface {
        variant: QuorSurface.Callout
        cornerRadius: 12
        tint: Qt.alpha(QuorTheme.brandYellowSoft, 0.56)
    }

    contentItem: RowLayout {
        spacing: 10

        Rectangle {
            objectName: "calloutBadge"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            radius: 7
            color: Qt.alpha(QuorTheme.brandYellow, 0.14)
            QuorIcon {
                anchors.centerIn: parent
                width: 14
                height: 14
                name: "lock.shield"
                color: QuorTheme.brandYellowStrong
            }
        }
        Text {
            objectName: "calloutText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            // 12 of the design's points are pixels at scale 1, never below the readable floor.
            font.pointSize: Math.max(QuorTheme.readablePoints, 12 * 72 / 96)
            color: QuorTheme.secondaryText
            Accessible.ignored: true
        }
    }
}
