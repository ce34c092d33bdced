pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
import Quorspan.Kit
import Quorspan.Chat

// A finished reply's blocks, one under the other, each drawn as its kind asks. A block the range
// has not built yet is a stand-in as tall as its estimate, so what is below it sits where it will
// stay.
Column {
    id: blockColumn

    // The blocks, and which of them are built (a MarkdownBlockRange).
    required property MarkdownBlockRange blockRange
    property color foreground: QuorTheme.assistantBubbleForeground

    spacing: 14
    Repeater {
        model: blockColumn.blockRange
        delegate: DelegateChooser {
            role: "kind"
            // Blocks not built yet, as tall as their estimates.
            DelegateChoice {
                roleValue: MarkdownBlockRange.StandIn
                Item {
                    required property int index
                    required property real standInHeight
                    objectName: "blockStandIn"
                    width: blockColumn.width
                    height: standInHeight
                    Accessible.ignored: true
                }
            }
            DelegateChoice {
                roleValue: MarkdownBlockModel.Paragraph
                MarkdownText {
                    required property string styledText
                    required property string plainText
                    // It goes on with the paragraph above: its lines follow that one's with no
                    // space between them, as one paragraph's lines do.
                    required property bool continued
                    objectName: "paragraphBlock"
                    width: blockColumn.width
                    topPadding: continued ? MarkdownBlockStyle.lastLineShortfall(font, lineSpacingExtra) - blockColumn.spacing : 0
                    html: styledText
                    accessibleText: plainText
                    color: blockColumn.foreground
                }
            }
            DelegateChoice {
                roleValue: MarkdownBlockModel.Heading
                Item {
                    id: heading
                    required property string styledText
                    required property string plainText
                    required property int level
                    // It goes on with the heading above, as the paragraph's rows do.
                    required property bool continued
                    objectName: "headingBlock"
                    readonly property real topInset: heading.continued
                        ? MarkdownBlockStyle.lastLineShortfall(headingText.font, headingText.lineSpacingExtra) - blockColumn.spacing
                        : heading.level <= 2 ? 2 : 0
                    width: blockColumn.width
                    implicitHeight: heading.topInset + headingText.implicitHeight
                    height: implicitHeight
                    MarkdownText {
                        id: headingText
                        y: heading.topInset
                        width: heading.width
                        html: heading.styledText
                        accessibleText: heading.plainText
                        lineSpacingExtra: 2
                        color: blockColumn.foreground
                        font: heading.level === 1 ? QuorKitRules.styledFont(QuorTheme.title3, Font.Bold)
                              : heading.level === 2 ? QuorTheme.headline
                              : QuorKitRules.styledFont(QuorTheme.subheadline, Font.DemiBold)
                    }
                }
            }
            DelegateChoice {
                roleValue: MarkdownBlockModel.UnorderedList
                MarkdownList {
                    required styledItems
                    required plainItems
                    required itemKeys
                    objectName: "unorderedListBlock"
                    width: blockColumn.width
                    ordered: false
                }
            }
            DelegateChoice {
                roleValue: MarkdownBlockModel.OrderedList
                MarkdownList {
                    required styledItems
                    required plainItems
                    required itemKeys
                    required badges
                    objectName: "orderedListBlock"
                    width: blockColumn.width
                    ordered: true
                }
            }
            DelegateChoice {
                roleValue: MarkdownBlockModel.Code
                CodeBlockView {
                    required property string text
                    required language
                    objectName: "codeBlock"
                    width: blockColumn.width
                    code: text
                }
            }
            DelegateChoice {
                roleValue: MarkdownBlockModel.Quote
                MarkdownQuote {
                    required property string styledText
                    required property string plainText
                    objectName: "quoteBlock"
                    width: blockColumn.width
                    html: styledText
                    plain: plainText
                }
            }
            DelegateChoice {
                roleValue: MarkdownBlockModel.Divider
                MarkdownDivider {
                    objectName: "dividerBlock"
                    width: blockColumn.width
                }
            }
            DelegateChoice {
                roleValue: MarkdownBlockModel.Table
                MarkdownTable {
                    required styledHeaders
                    required plainHeaders
                    required styledRows
                    required plainRows
                    required rowShaded
                    required columnWidths
                    required headerForms
                    required rowForms
                    objectName: "tableBlock"
                    width: blockColumn.width
                }
            }
        }
    }
}
