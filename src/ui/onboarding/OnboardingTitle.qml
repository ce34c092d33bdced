import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Onboarding

// A first-run page's title: 30 points, semibold, wrapping rather than cut off.
Text {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    font: Qt.font({ family: QuorTheme.body.family, pointSize: QuorTheme.body.pointSize * 30 / 13, weight: Font.DemiBold })
    color: QuorTheme.primaryStyle
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
