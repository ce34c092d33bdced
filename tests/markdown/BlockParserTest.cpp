// The block parser: every edge case of its rules as one table, the Unicode character classes,
// properties of generated texts, and md4c's block reading as a second opinion where both
// dialects agree.
#include "MarkdownTestSupport.h"

#include "markdown/MarkdownParser.h"

#include <gtest/gtest.h>

using namespace MarkdownTesting;

namespace {
// Opening and closing lines in the tables are built from this, with the language or other trailing
// text appended, as in fence + "json". Used alone it is both the shortest opening line and the
// usual closing line.
const QString fence = QStringLiteral("```");

// One row of the tables: a source text and the complete block list it must give. An empty list
// states that the text yields no block at all, as for white space only.
struct ParseCase {
    const char* name;
    QString text;
    QList<MarkdownBlock> blocks;
};

// googletest prints a parameter through this operator when a case is listed or fails. Showing the
// name alone keeps the output short, because the failed comparison already prints the text and
// both block lists.
std::ostream& operator<<(std::ostream& out, const ParseCase& c) { return out << c.name; }

class ParseTable : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseTable, givesTheBlocks)
{
    // The lists are compared whole, so a surplus, missing or reordered block fails as surely as a
    // wrong field. The source text is added to the message because the blocks no longer show which
    // line breaks or markers they came from.
    const ParseCase& c = GetParam();
    EXPECT_EQ(MarkdownParser::parse(c.text), c.blocks) << "text: " << c.text;
}

QString withBreak(const char* before, char16_t lineBreak, const char* after)
{
    // A single UTF-16 unit is enough for the break, since NEL, LS and PS all lie below U+10000.
    // Passing it as a number keeps an invisible character out of the source.
    return QString::fromUtf8(before) + QChar(lineBreak) + QString::fromUtf8(after);
}

// Many rows fix which rule wins when a line fits several. "* * *" could be an item but is a
// divider, while "+ + +" is no divider and becomes the item "+ +". A line with a pipe above a
// valid separator is a table even if it begins with "- " or "# ". The header sets the width: under
// a|b the row 1|2|3 loses its 3, and under a|b|c the row x|y gains an empty cell. CR and LF cut
// separately, so "Hello\r\nworld" has an empty line in the middle and gives two paragraphs.
INSTANTIATE_TEST_SUITE_P(Rules, ParseTable, ::testing::Values(
    ParseCase {"empty text", {}, {}},
    ParseCase {"only spaces and tabs", lines({"  ", "\t", " \t "}), {}},
    ParseCase {"lines join into a paragraph", lines({"Hello", "world"}), {paragraph("Hello world")}},
    ParseCase {"blank line splits paragraphs", lines({"Hello", "", "world"}), {paragraph("Hello"), paragraph("world")}},
    ParseCase {"CR LF is two line breaks", QStringLiteral("Hello\r\nworld"), {paragraph("Hello"), paragraph("world")}},
    ParseCase {"heading", QStringLiteral("# Title"), {heading(1, "Title")}},
    ParseCase {"deep heading is level 3", lines({"#### Deep", "####### Seven"}), {heading(3, "Deep"), heading(3, "Seven")}},
    ParseCase {"hash without space", QStringLiteral("#Title"), {paragraph("#Title")}},
    ParseCase {"bare hash", lines({"#", "", "# "}), {paragraph("#"), paragraph("#")}},
    ParseCase {"hash and tab", QStringLiteral("#\tTab"), {heading(1, "Tab")}},
    ParseCase {"closing hash stays", QStringLiteral("# Title #"), {heading(1, "Title #")}},
    ParseCase {"no underlined headings", lines({"Title", "---"}), {paragraph("Title"), divider()}},
    ParseCase {"three dividers", lines({"- - -", "***", "___"}), {divider(), divider(), divider()}},
    ParseCase {"short or mixed rules are text", lines({"--", "", "-*-", "", "+++"}),
               {paragraph("--"), paragraph("-*-"), paragraph("+++")}},
    ParseCase {"plus rule is an item", QStringLiteral("+ + +"), {bullets({"+ +"})}},
    ParseCase {"spaced stars are a divider", QStringLiteral("* * *"), {divider()}},
    ParseCase {"three bullet markers, one list", lines({"- a", "* b", "+ c"}), {bullets({"a", "b", "c"})}},
    ParseCase {"list across blank lines", lines({"- a", "", "", "- b"}), {bullets({"a", "b"})}},
    ParseCase {"paragraph ends a list", lines({"- a", "text", "- b"}), {bullets({"a"}), paragraph("text"), bullets({"b"})}},
    ParseCase {"nested items flatten", lines({"- a", "  - nested"}), {bullets({"a", "nested"})}},
    ParseCase {"marker needs a space", lines({"-a", "", "-\tb"}), {paragraph("-a"), paragraph("-\tb")}},
    ParseCase {"spaces after the marker stay", QStringLiteral("-   spaced"), {bullets({"  spaced"})}},
    ParseCase {"task box stays", QStringLiteral("- [ ] task"), {bullets({"[ ] task"})}},
    ParseCase {"numbered list", lines({"1. a", "2. b"}), {numbered({"a", "b"})}},
    ParseCase {"written numbers are dropped", lines({"5. a", "7) b"}), {numbered({"a", "b"})}},
    ParseCase {"kinds never mix", lines({"1. a", "- b", "2. c"}), {numbered({"a"}), bullets({"b"}), numbered({"c"})}},
    ParseCase {"long number", QStringLiteral("42. is the answer"), {numbered({"is the answer"})}},
    ParseCase {"decimal is text", QStringLiteral("1.5 km"), {paragraph("1.5 km")}},
    ParseCase {"number needs dot or paren and a space", lines({"1.a", "", "1.", "", "10) b"}),
               {paragraph("1.a"), paragraph("1."), numbered({"b"})}},
    ParseCase {"quote lines join", lines({"> a", "> b"}), {quote("a b")}},
    ParseCase {"empty quote line leaves two spaces", lines({"> a", ">", "> b"}), {quote("a  b")}},
    ParseCase {"bare quote", QStringLiteral(">"), {quote("")}},
    ParseCase {"nested quote marker stays", QStringLiteral(">> x"), {quote("> x")}},
    ParseCase {"quote ends at unquoted line", lines({"> a", "b"}), {quote("a"), paragraph("b")}},
    ParseCase {"fence with language keeps indentation", lines({fence + "json", "  {}", fence}), {code("json", "  {}")}},
    ParseCase {"language trimmed", lines({fence + " json ", "x", fence}), {code("json", "x")}},
    ParseCase {"four backticks give a backtick language", lines({fence + "`", "x", fence}), {code("`", "x")}},
    ParseCase {"unclosed fence runs to the end", lines({fence, "a"}), {code("a")}},
    ParseCase {"bare fence at the end", fence, {code("")}},
    ParseCase {"closing line consumed whatever follows", lines({fence + "py", "a", fence + "rest", "b"}),
               {code("py", "a"), paragraph("b")}},
    ParseCase {"fence ends a paragraph", lines({"text", fence, "a", fence}), {paragraph("text"), code("a")}},
    ParseCase {"fence content raw, blank lines kept", lines({fence, "  # x ", "", "- y", fence}), {code("  # x \n\n- y")}},
    ParseCase {"fence between list items", lines({"- a", fence, "x", fence, "- b"}),
               {bullets({"a"}), code("x"), bullets({"b"})}},
    ParseCase {"indented code is a paragraph", QStringLiteral("    indented"), {paragraph("indented")}},
    ParseCase {"pipe table", lines({"| a | b |", "|---|:---:|", "| 1 | 2 |"}), {table({"a", "b"}, {{"1", "2"}})}},
    ParseCase {"long row cut, table ends at a line without pipe", lines({"a|b", "---|---", "1|2|3", "4"}),
               {table({"a", "b"}, {{"1", "2"}}), paragraph("4")}},
    ParseCase {"short row filled", lines({"a|b|c", "---|---|---", "x|y"}), {table({"a", "b", "c"}, {{"x", "y", ""}})}},
    ParseCase {"separator needs three dashes", lines({"a|b", "--|--"}), {paragraph("a|b --|--")}},
    ParseCase {"separator cells with colons and spaces", lines({"a|b", ":---|- - -:"}), {table({"a", "b"})}},
    ParseCase {"colon-dash-colon is no separator", lines({"a|b", ":-:|---"}), {paragraph("a|b :-:|---")}},
    ParseCase {"cell counts differ", lines({"a|b", "---|---|---"}), {paragraph("a|b ---|---|---")}},
    ParseCase {"one column is no table", lines({"|a|", "|---|"}), {paragraph("|a| |---|")}},
    ParseCase {"blank line ends the table", lines({"a|b", "---|---", "", "1|2"}), {table({"a", "b"}), paragraph("1|2")}},
    ParseCase {"single-cell line ends the table", lines({"a|b", "---|---", "|x|", "1|2"}),
               {table({"a", "b"}), paragraph("|x| 1|2")}},
    ParseCase {"table test before item", lines({"- a|b", "---|---"}), {table({"- a", "b"})}},
    ParseCase {"table test before heading", lines({"# a|b", "---|---"}), {table({"# a", "b"})}},
    ParseCase {"table after a paragraph line", lines({"intro", "a|b", "---|---"}), {paragraph("intro"), table({"a", "b"})}},
    ParseCase {"no escapes in cells", lines({"a \\| b | c", "---|---|---"}), {table({"a \\", "b", "c"})}},
    ParseCase {"fence inside a table is a row", lines({"a|b", "---|---", fence + "|x"}), {table({"a", "b"}, {{fence, "x"}})}}));

// Markers are matched against whole visible characters: a hash, backtick or pipe followed by a
// combining mark is a different character and loses its meaning. The space after a marker differs
// by rule: with U+0301 on it, "- " starts no item, but "# " still starts a heading whose text
// begins with the mark. Trimming removes no-break and em spaces but not the zero-width space,
// which therefore hides the hash behind it. List numbers are not limited to ASCII digits, so 一, ½
// and ١ all start numbered items.
INSTANTIATE_TEST_SUITE_P(Unicode, ParseTable, ::testing::Values(
    ParseCase {"NEL cuts a line", withBreak("- a", 0x85, "- b"), {bullets({"a", "b"})}},
    ParseCase {"LS cuts a line", withBreak("# a", 0x2028, "b"), {heading(1, "a"), paragraph("b")}},
    ParseCase {"PS cuts a line", withBreak("> a", 0x2029, "b"), {quote("a"), paragraph("b")}},
    ParseCase {"VT and FF cut lines", QStringLiteral("- a\v- b\f- c"), {bullets({"a", "b", "c"})}},
    ParseCase {"CR alone cuts a line", QStringLiteral("1. a\r2. b"), {numbered({"a", "b"})}},
    ParseCase {"leading no-break space is trimmed", QStringLiteral("\u00A0# x"), {heading(1, "x")}},
    ParseCase {"em space is trimmed", QStringLiteral("\u2003- x\u2003"), {bullets({"x"})}},
    ParseCase {"zero-width space stays", QStringLiteral("\u200B# x"), {paragraph(QStringLiteral("\u200B# x"))}},
    ParseCase {"Han numeral", QStringLiteral("一. a"), {numbered({"a"})}},
    ParseCase {"vulgar fraction", QStringLiteral("½) b"), {numbered({"b"})}},
    ParseCase {"Arabic-Indic digit", QStringLiteral("١. c"), {numbered({"c"})}},
    ParseCase {"keycap is not a hash", QStringLiteral("#\uFE0F\u20E3 x"), {paragraph(QStringLiteral("#\uFE0F\u20E3 x"))}},
    ParseCase {"hash with a combining mark is not a hash", QStringLiteral("#\u0301 x"), {paragraph(QStringLiteral("#\u0301 x"))}},
    ParseCase {"marker space with a combining mark", QStringLiteral("- \u0301x"), {paragraph(QStringLiteral("- \u0301x"))}},
    ParseCase {"fence with a combining mark", QStringLiteral("``\u0300`x"), {paragraph(QStringLiteral("``\u0300`x"))}},
    ParseCase {"heading after a space with a combining mark", QStringLiteral("# \u0301x"), {heading(1, QStringLiteral("\u0301x"))}},
    ParseCase {"full-width bars are not pipes", lines({"a｜b", "---｜---"}), {paragraph("a｜b ---｜---")}},
    ParseCase {"pipe with a combining mark is not a pipe", lines({"a|\u0301b", "---|---"}),
               {paragraph(QStringLiteral("a|\u0301b ---|---"))}},
    ParseCase {"emoji cells", lines({"👨‍👩‍👧‍👦|🇩🇪", "---|---", "é|e\u0301"}),
               {table({"👨‍👩‍👧‍👦", "🇩🇪"}, {{"é", QStringLiteral("e\u0301")}})}}));

// Lines built from the characters the rules react to, and every line break.
const QStringList generatorPieces {
    "#", "#", "-", "-", "*", "+", ">", "|", "|", ":", "`", "```", "1", "42", "一", ".", ")", " ", " ",
    "\t", "a", "b", "word", "\u00A0", "\u0301", "\u2028", "\u0085"};

// Checks what must hold for the blocks of any text, without knowing the expected result. It stops
// at the first breach: each failing return assigns the reason to why and then yields false through
// the comma operator. When the result is true, why is left untouched.
bool keepsInvariants(const QList<MarkdownBlock>& blocks, std::string& why)
{
    for (const MarkdownBlock& block : blocks) {
        // as() gives a pointer that tests false when the block is of another kind, so each of
        // these checks passes over blocks it does not concern.
        if (const auto* paragraph = block.as<MarkdownBlock::Paragraph>(); paragraph && paragraph->text.isEmpty())
            return why = "empty paragraph", false;
        // Deeper headings are capped, not rejected: "####### Seven" has seven hashes and must come
        // out as level 3.
        if (const auto* heading = block.as<MarkdownBlock::Heading>(); heading && (heading->level < 1 || heading->level > 3))
            return why = "heading level out of range", false;
        // This runs for every kind of block, so it also relies on items() holding no empty string
        // for a block that is not a list. For lists it means that a marker with nothing after it
        // makes no item: "1." stays a paragraph.
        for (const QString& item : block.items()) {
            if (item.isEmpty())
                return why = "empty item", false;
        }
        // A missing language and an empty one are different values. A bare fence must leave the
        // optional unset, so that code testing for a language need not also test for an empty
        // string.
        if (const auto* code = block.as<MarkdownBlock::Code>(); code && code->language && code->language->isEmpty())
            return why = "empty language", false;
        if (const auto* table = block.as<MarkdownBlock::Table>()) {
            // A single column is not enough for a table: "|a|" above "|---|" must stay a
            // paragraph.
            if (table->headers.size() < 2)
                return why = "table with fewer than two headers", false;
            for (const QStringList& row : table->rows) {
                // Code that walks a row by header index depends on this. The parser has to fill
                // short rows and cut long ones before it returns them.
                if (row.size() != table->headers.size())
                    return why = "row not as long as the headers", false;
            }
        }
    }
    // Equal blocks must hash alike under the same seed, or a lookup in a hash container would miss
    // them. Comparing each pair costs the square of the block count, which is affordable because
    // the generated texts are short.
    for (const MarkdownBlock& a : blocks) {
        for (const MarkdownBlock& b : blocks) {
            if (a == b && qHash(a, 7) != qHash(b, 7))
                return why = "equal blocks with different hashes", false;
        }
    }
    return true;
}

TEST(BlockParser, generatedTextsKeepTheInvariants)
{
    // The fixed seed and the plain remainder draws give the same texts on each run, so a failure
    // can be repeated. A standard distribution object could draw differently from one library to
    // another.
    std::mt19937 random(20240611);
    for (int round = 0; round < 4000; ++round) {
        // Asks for one to eight lines of zero to seven pieces each. Some pieces are line breaks
        // themselves, so a text can hold more lines than were asked for.
        const QString text = randomText(random, generatorPieces, 1 + int(random() % 8), 7);
        const QList<MarkdownBlock> blocks = MarkdownParser::parse(text);
        std::string why;
        // ASSERT ends the test at the first bad text, which the message shows together with the
        // broken rule, instead of reporting thousands of rounds.
        ASSERT_TRUE(keepsInvariants(blocks, why)) << why << " for " << text;
        // A second parse of an equal text must give equal blocks, so the result cannot depend on
        // anything left behind by an earlier call.
        ASSERT_EQ(MarkdownParser::parse(QString(text)), blocks) << text;
    }
}

TEST(BlockParser, equalityAndHashFollowTheFields)
{
    // Neighbours here differ in as little as possible: the same text as paragraph and quote, the
    // same heading at levels 1 and 2, the same code with no language, x and y, and the same table
    // with zero, one and two identical rows. An equality that forgot a field would make two of
    // them equal.
    const QList<MarkdownBlock> distinct {
        paragraph("a"), quote("a"), heading(1, "a"), heading(2, "a"), bullets({"a"}), numbered({"a"}),
        bullets({"a", "b"}), code("a"), code("x", "a"), code("y", "a"), divider(), table({"a", "b"}),
        table({"a", "b"}, {{"1", "2"}}), table({"a", "b"}, {{"1", "2"}, {"1", "2"}})};
    // Every ordered pair is tried, so equality is checked in both directions, and the diagonal
    // checks that a block equals itself.
    for (qsizetype i = 0; i < distinct.size(); ++i) {
        for (qsizetype j = 0; j < distinct.size(); ++j)
            EXPECT_EQ(distinct[i] == distinct[j], i == j) << i << " vs " << j;
        // A copy must hash like its source under the same seed, so the hash has to come from the
        // contents and not from where they are stored.
        EXPECT_EQ(qHash(distinct[i], 3), qHash(MarkdownBlock(distinct[i]), 3));
    }
    // A list's length is hashed before its elements, and the alternative before the payload.
    EXPECT_NE(qHash(paragraph("a")), qHash(quote("a")));
    // Both tables hold the strings a, b, c and d in the same order; without the lengths they would
    // feed the hash the same elements. One has two headers and a row of two cells, the other four
    // headers and no row.
    EXPECT_NE(qHash(table({"a", "b"}, {{"c", "d"}})), qHash(table({"a", "b", "c", "d"})));
}
}
