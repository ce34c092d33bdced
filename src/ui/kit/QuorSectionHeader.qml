pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quorspan.Kit

// The header of a list or form section: a small capitalised title and an optional trailing note.
// One accessible heading.
RowLayout {
    id: root

    required property string title
    // Empty: no note.
    property string trailing: ""
    property bool trailingProminent: false

    spacing: QuorKitRules.metrics.sectionHeaderSpacing
    Accessible.role: Accessible.Heading
    Accessible.name: root.trailing === "" ? root.title : root.title + ", " + root.trailing

    Text {
        objectName: "sectionTitle"
        Layout.alignment: Qt.AlignBaseline
        text: root.title
        textFormat: Text.PlainText
        font: QuorKitRules.styledFont(QuorTheme.footnote, Font.DemiBold, QuorKitRules.metrics.sectionHeaderTracking, true)
        color: QuorTheme.secondaryStyle
        Accessible.ignored: true
    }
    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: QuorKitRules.metrics.spacerMinimum
    }
    Text {
        objectName: "sectionTrailing"
        Layout.alignment: Qt.AlignBaseline
        visible: root.trailing !== ""
        text: root.trailing
        textFormat: Text.PlainText
        // Never capitalised, also where a list capitalises its headers.
        font: QuorKitRules.styledFont(QuorTheme.caption, Font.DemiBold)
        color: root.trailingProminent ? QuorTheme.runtime.accent : QuorTheme.secondaryText
        Accessible.ignored: true
    }
}
