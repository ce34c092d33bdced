pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
import Quorspan.Kit
import Quorspan.Onboarding

// A legal document's blocks stacked 12 apart in the primary text colour: headings, paragraphs,
// bullets and code, each selectable. Links open only through the link opener's rules.
Column {
    id: root

    property string markdown: ""
    readonly property alias blockCount: blocks.count

    spacing: 12

    LegalBlockModel {
        id: blocks
        markdown: root.markdown
    }

    Repeater {
        model: blocks
        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice {
                roleValue: LegalBlockModel.Heading
                BlockText {
                    required property int level
                    objectName: "legalHeading" + level
                    width: root.width
                    topPadding: level === 1 ? 8 : 12
                    font: level === 1 ? QuorKitRules.styledFont(QuorTheme.title2, Font.Bold)
                        : level === 2 ? QuorKitRules.styledFont(QuorTheme.title3, Font.DemiBold)
                        : QuorTheme.headline
                    Accessible.role: Accessible.Heading
                }
            }
            DelegateChoice {
                roleValue: LegalBlockModel.Paragraph
                BlockText {
                    objectName: "legalParagraph"
                    width: root.width
                }
            }
            DelegateChoice {
                roleValue: LegalBlockModel.Bullet
                Row {
                    id: bulletRow
                    required property string styledText
                    required property string plainText
                    objectName: "legalBullet"
                    x: 8
                    width: root.width - 8
                    spacing: 8
                    Text {
                        id: glyph
                        text: "\u2022"
                        textFormat: Text.PlainText
                        font: QuorTheme.body
                        color: QuorTheme.secondaryStyle
                        Accessible.ignored: true
                    }
                    BlockText {
                        width: bulletRow.width - glyph.width - bulletRow.spacing
                        styledText: bulletRow.styledText
                        plainText: bulletRow.plainText
                    }
                }
            }
            DelegateChoice {
                roleValue: LegalBlockModel.Code
                Rectangle {
                    id: codeBlock
                    required property string text
                    objectName: "legalCode"
                    width: root.width
                    implicitHeight: code.implicitHeight + 24
                    radius: 9
                    color: QuorTheme.runtime.toolbarBackground
                    TextEdit {
                        id: code
                        x: 12
                        y: 12
                        width: codeBlock.width - 24
                        text: codeBlock.text
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        font: Qt.font({family: QuorTheme.monospaced.family, pointSize: QuorTheme.callout.pointSize})
                        color: QuorTheme.primaryStyle
                        selectionColor: QuorTheme.runtime.accent
                        Accessible.role: Accessible.StaticText
                        Accessible.name: codeBlock.text
                    }
                }
            }
        }
    }

    // One styled, selectable block text; the model's rich text holds only escaped text and
    // inline tags, so it loads nothing.
    component BlockText: TextEdit {
        id: block
        required property string styledText
        required property string plainText

        // Rich text ignores the item's link colour: each anchor carries its own.
        text: block.styledText.replace(/<a href="/g, "<a style=\"color:" + QuorTheme.runtime.accent + "\" href=\"")
        textFormat: TextEdit.RichText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        font: QuorTheme.body
        color: QuorTheme.primaryStyle
        selectionColor: QuorTheme.runtime.accent
        onLinkActivated: link => LinkOpener.open(link)
        Accessible.role: Accessible.StaticText
        Accessible.name: block.plainText

        HoverHandler {
            cursorShape: block.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
        }
    }
}
