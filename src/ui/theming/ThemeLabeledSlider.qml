pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// A title with its value (two decimals, fixed-pitch digits) over a continuous slider in the
// theme's accent; `moved` reports every movement, not only the release.
ColumnLayout {
    id: root

    required property string title
    required property string valueText
    required property real from
    required property real to
    required property real value
    signal moved(real value)

    Layout.fillWidth: true
    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            font: QuorTheme.body
            color: QuorTheme.primaryStyle
        }
        Text {
            objectName: "sliderValue"
            text: root.valueText
            textFormat: Text.PlainText
            font: QuorKitRules.figures(QuorTheme.caption)
            color: QuorTheme.secondaryStyle
        }
    }
    Slider {
        id: slider
        Layout.fillWidth: true
        from: root.from
        to: root.to
        value: root.value
        // The basic style fills the travelled part with `dark`.
        palette.highlight: QuorTheme.runtime.accent
        palette.dark: QuorTheme.runtime.accent
        Accessible.name: root.title
        onMoved: root.moved(slider.value)
    }
}
