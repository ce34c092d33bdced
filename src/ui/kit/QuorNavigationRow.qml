pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// A settings-style row: optional symbol, title and subtitle, optional value, disclosure chevron.
// The whole rectangle is the hit area; one accessible element.
AbstractButton {
    id: root

    required property string title
    property string subtitle: ""
    property string value: ""
    property string systemImage: ""
    property color valueTint: QuorTheme.secondaryText
    property bool showsChevron: true

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(QuorKitRules.metrics.navigationRowMinimumHeight,
                             implicitContentHeight + topPadding + bottomPadding)
    verticalPadding: 6
    Accessible.role: Accessible.Button
    Accessible.name: [root.title, root.subtitle, root.value].filter(part => part !== "").join(", ")

    contentItem: RowLayout {
        spacing: QuorKitRules.metrics.navigationRowSpacing

        Item {
            objectName: "rowSymbolColumn"
            visible: root.systemImage !== ""
            Layout.preferredWidth: QuorKitRules.metrics.navigationRowSymbolColumn
            Layout.preferredHeight: QuorKitRules.metrics.navigationRowSymbolSize
            QuorIcon {
                anchors.centerIn: parent
                width: QuorKitRules.metrics.navigationRowSymbolSize
                height: width
                name: root.systemImage
                color: QuorTheme.runtime.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: QuorKitRules.metrics.navigationRowTextSpacing
            Text {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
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
                font: QuorTheme.subheadline
                color: QuorTheme.secondaryStyle
                Accessible.ignored: true
            }
        }
        // The texts take the free width, so the value and chevron sit at the trailing end.
        Item {
            Layout.preferredWidth: QuorKitRules.metrics.spacerMinimum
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
            color: root.valueTint
            Accessible.ignored: true
        }
        QuorIcon {
            objectName: "rowChevron"
            visible: root.showsChevron
            Layout.preferredWidth: QuorKitRules.symbolSize(QuorTheme.caption)
            Layout.preferredHeight: Layout.preferredWidth
            name: "chevron.right"
            color: QuorTheme.tertiaryStyle
        }
    }

    QuorFocusRing {}
}
