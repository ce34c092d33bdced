/*
 * Tests the small Markdown subset that legal texts are parsed into: headings, paragraphs, bullets
 * and code. One table feeds short texts to the parser and compares the complete block list, so a
 * surplus or absent block fails too. The helpers build the expected blocks and print the actual
 * ones. A last test covers the equality and hash of blocks.
 */
#include "ui/onboarding/LegalMarkdownParser.h"

#include <gtest/gtest.h>

using LegalMarkdownParser::Block;
using Kind = Block::Kind;

namespace {
// A level has meaning for headings alone. The other builders pass 0, and the level counts in
// comparisons, so the parser must produce 0 there as well.
Block heading(int level, const QString& text) { return {Kind::heading, level, text}; }
Block paragraph(const QString& text) { return {Kind::paragraph, 0, text}; }
Block bullet(const QString& text) { return {Kind::bullet, 0, text}; }
Block code(const QString& text) { return {Kind::code, 0, text}; }

// The names are indexed by the enumerator's number, so they have to keep the order of Block::Kind
// and grow with it.
std::string describe(const QList<Block>& blocks)
{
    static const char* kinds[] = {"heading", "paragraph", "bullet", "code"};
    std::string out;
    for (const Block& block : blocks)
        out += std::string(kinds[int(block.kind)]) + "(" + std::to_string(block.level) + ", \"" + block.text.toStdString() + "\") ";
    return out;
}
}

// Markers count at the very start of a line: "# word" is a heading, but with two spaces before it
// the line is a paragraph. No space is needed after the hashes, and at most three are taken, so
// "#### word" is level 3 with the text "# word". A hyphen or asterisk does need its space, and
// just that one is removed, so "-  word" keeps a leading blank.
TEST(LegalMarkdownParser, ParsesEachRuleOnTheRawLine)
{
    struct Case {
        const char* what;
        // Line ends are not normalised first. CR and LF each end a line, so "one\r\ntwo" has an
        // empty line in the middle and gives two paragraphs where a lone LF gives one. Lines of a
        // paragraph are joined by one space and keep their own indent: "one" and "   two" end up
        // four spaces apart.
        QString text;
        // An empty list is a valid result, for empty text and for a table row without content.
        QList<Block> expected;
    };
    // A closed empty fence gives an empty code block, but a fence opened on the last line gives
    // none. A table row becomes a paragraph with its cells joined by a dash. The separator row
    // vanishes without ending the paragraph around it, so "one" and "two" still join.
    const Case cases[] = {
        {"hash and word", "#word", {heading(1, "word")}},
        {"hash, space and word", "# word", {heading(1, "word")}},
        {"four hashes", "#### word", {heading(3, "# word")}},
        {"a lone hash", "#", {heading(1, "")}},
        {"heading trimmed of spaces, tabs and no-break spaces", "##\t word \u00A0", {heading(2, "word")}},
        {"indented hash", "  # word", {paragraph("# word")}},
        {"plus bullet", "+ x", {paragraph("+ x")}},
        {"numbered item", "1. x", {paragraph("1. x")}},
        {"hyphen and word", "-word", {paragraph("-word")}},
        {"three hyphens", "---", {paragraph("---")}},
        {"quote", "> x", {paragraph("> x")}},
        {"hyphen bullet", "- word", {bullet("word")}},
        {"asterisk bullet", "* word", {bullet("word")}},
        {"two spaces after the marker", "-  word", {bullet(" word")}},
        {"marker alone", "- ", {bullet("")}},
        {"two text lines", "one\ntwo", {paragraph("one two")}},
        {"indented continuation", "one\n   two", {paragraph("one    two")}},
        {"heading ends a paragraph", "text\n# H", {paragraph("text"), heading(1, "H")}},
        {"bullet ends a paragraph", "text\n- b", {paragraph("text"), bullet("b")}},
        {"blank line ends a paragraph", "a\n \t\nb", {paragraph("a"), paragraph("b")}},
        {"fence with language", "```swift\nlet x = 1\n  y\n```", {code("let x = 1\n  y")}},
        {"two fences in a row", "```\n```", {code("")}},
        {"unclosed fence then lines", "text\n```\na\nb", {paragraph("text"), code("a\nb")}},
        {"unclosed fence at the very end", "text\n```", {paragraph("text")}},
        {"hash and blank lines inside code", "```\n# not\n\n- no\n```", {code("# not\n\n- no")}},
        {"indented fence inside code is code", "```\n ```\n```", {code(" ```")}},
        {"table", "| Name | Value |\n|---|:---:|\n| A | B |",
         {paragraph("Name \u2014 Value"), paragraph("A \u2014 B")}},
        {"separator row inside a paragraph", "one\n| --- | :-: |\ntwo", {paragraph("one two")}},
        {"row of pipes and blanks", "| \t |", {}},
        {"CR LF", "one\r\ntwo", {paragraph("one"), paragraph("two")}},
        {"line separator", QStringLiteral("para\u2028# H"), {paragraph("para"), heading(1, "H")}},
        {"next line", QStringLiteral("para\u0085# H"), {paragraph("para"), heading(1, "H")}},
        {"empty text", "", {}},
    };
    // The second parse runs just on a failure, since GoogleTest evaluates the streamed message
    // only then.
    for (const Case& c : cases)
        EXPECT_EQ(LegalMarkdownParser::blocks(c.text), c.expected)
            << c.what << ": got " << describe(LegalMarkdownParser::blocks(c.text));
}

TEST(LegalMarkdownParser, BlocksAreEqualAndHashedByKindLevelAndText)
{
    EXPECT_EQ(heading(2, "a"), heading(2, "a"));
    EXPECT_NE(heading(2, "a"), heading(3, "a"));
    EXPECT_NE(paragraph("a"), bullet("a"));
    // Equal blocks must hash alike, or a QHash or QSet would not find them.
    EXPECT_EQ(qHash(heading(2, "a")), qHash(heading(2, "a")));
    // Hashes of unequal blocks may collide in general; this fixed pair shows that the level goes
    // into the hash.
    EXPECT_NE(qHash(heading(2, "a")), qHash(heading(3, "a")));
}
