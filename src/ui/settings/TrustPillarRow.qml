pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// One promise of the trust page: an accent symbol beside its title over its detail. One
// element for a screen reader.
RowLayout {
    id: row

    required property string icon
    required property string title
    required property string detail

    Layout.fillWidth: true
    Layout.topMargin: 2 + 6
    Layout.bottomMargin: 2 + 6
    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: row.title + ", " + row.detail

    QuorIcon {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 2
        implicitWidth: 20
        implicitHeight: 20
        name: row.icon
        color: QuorTheme.runtime.accent
        Accessible.ignored: true
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorKitRules.styledFont(QuorTheme.body, Font.DemiBold)
            color: QuorTheme.primaryStyle
            Accessible.ignored: true
        }
        Text {
            objectName: "pillarDetail"
            Layout.fillWidth: true
            text: row.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QuorTheme.footnote
            color: QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
    }
}
