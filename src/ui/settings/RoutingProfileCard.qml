pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorspan.Kit

// One profile of the routing profile picker: the selection mark, the title and, when asked, the
// description, on a rounded card that an accent border marks while it is the selected one.
AbstractButton {
    id: root

    required property string strategy
    required property string profileTitle
    required property string profileDescription
    property bool isSelected: false
    property bool showsDetail: true

    padding: 16
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.role: Accessible.Button
    // The description is read whether or not it is shown.
    Accessible.name: root.profileTitle + ". " + root.profileDescription
    Accessible.selected: root.isSelected

    QuorLayeredColor {
        id: fill
        role: ThemeRole.ChipFill
        base: ThemeRole.ChatBackground
    }

    background: Rectangle {
        objectName: "profileCardBackground"
        radius: 14
        color: fill.color
        // A Rectangle's border lies inside its edge.
        border.width: 1.5
        border.color: root.isSelected ? Qt.rgba(QuorTheme.runtime.accent.r, QuorTheme.runtime.accent.g,
                                                QuorTheme.runtime.accent.b, 0.55)
                                      : "transparent"
    }

    contentItem: RowLayout {
        spacing: 16

        QuorIcon {
            objectName: "profileMark"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            name: root.isSelected ? "checkmark.circle.fill" : "circle"
            color: root.isSelected ? QuorTheme.runtime.accent : QuorTheme.secondaryStyle
            Accessible.ignored: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2
            Text {
                objectName: "profileTitle"
                Layout.fillWidth: true
                text: root.profileTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QuorTheme.headline
                color: QuorTheme.primaryStyle
                Accessible.ignored: true
            }
            Text {
                objectName: "profileDescription"
                Layout.fillWidth: true
                visible: root.showsDetail
                text: root.profileDescription
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: QuorTheme.subheadline
                color: QuorTheme.secondaryStyle
                Accessible.ignored: true
            }
        }
    }

    QuorFocusRing {}
}
