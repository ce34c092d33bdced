import QtQuick
import QtQuick.Layouts
import Quorspan.Kit
import Quorspan.Onboarding

// One legal document on the acceptance page: the whole row is one button opening it; the
// pointer lights it without animation.
Item {
    id: root

    property int document: Legal.LegalDocument.privacy
    readonly property bool isHovered: hover.hovered
    signal activated

    objectName: "legalPolicyRow-" + document
    implicitHeight: Math.max(44, row.implicitHeight)
    Layout.fillWidth: true
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: LegalDocumentLoader.title(root.document)
    Accessible.description: qsTr("Opens the policy")
    Accessible.onPressAction: root.activated()
    Keys.onSpacePressed: root.activated()

    Rectangle {
        objectName: "legalPolicyRowHighlight"
        anchors.fill: parent
        radius: 8
        color: root.isHovered ? Qt.alpha(QuorTheme.primaryStyle, 0.05) : "transparent"
        border.width: root.activeFocus ? 2 : 0
        border.color: QuorTheme.runtime.accent
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        Item {
            implicitWidth: 22
            implicitHeight: 20
            Accessible.ignored: true
            QuorIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: "doc.text"
                color: QuorTheme.runtime.accent
            }
        }
        Text {
            text: LegalDocumentLoader.title(root.document)
            textFormat: Text.PlainText
            font: QuorTheme.body
            color: QuorTheme.primaryStyle
            Accessible.ignored: true
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        QuorIcon {
            implicitWidth: 12
            implicitHeight: 12
            name: "chevron.right"
            color: QuorTheme.tertiaryStyle
            Accessible.ignored: true
        }
    }

    HoverHandler { id: hover }
    TapHandler { onTapped: root.activated() }
}
