// The block model: identities, badges, shading, widths and styled texts as its roles show them,
// and the column width rule.
#include "MarkdownTestSupport.h"

#include "markdown/MarkdownBlockModel.h"
#include "markdown/MarkdownTable.h"

#include <QAbstractItemModelTester>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

using namespace MarkdownTesting;

namespace {
// Finds the role number by searching roleNames for the name, so the tests depend on the names a
// QML delegate would use. A name that is not in the hash gives key 0, which is Qt::DisplayRole.
QVariant roleOf(const MarkdownBlockModel& model, int row, const char* name)
{
    return model.data(model.index(row), model.roleNames().key(name));
}

TEST(MarkdownTable, columnWidthsFollowTheLongestText)
{
    struct Case {
        const char* name;
        QString longest;
        qreal width;
    };
    // The expected widths fit 6.6 per character plus 8, held between 92 and 220. 13 characters
    // give 85.8 + 8 = 93.8 and 20 give 132 + 8 = 140; 5 would give 41 and end at the floor, 40
    // would give 272 and end at the cap. The last four texts are 13 long when a character is what
    // a reader sees as one: the family emoji, the flag or the accented letter plus 12 letters, or
    // 8 characters of markup and word plus 5.
    const QList<Case> cases {
        {"floor", "abcde", 92},
        {"thirteen characters", "abcdefghijklm", 93.8},
        {"twenty characters", QString(20, u'x'), 140},
        {"cap", QString(40, u'x'), 220},
        {"family emoji counts one", QStringLiteral("👨‍👩‍👧‍👦abcdefghijkl"), 93.8},
        {"flag counts one", QStringLiteral("🇩🇪abcdefghijkl"), 93.8},
        {"combining mark joins its letter", QStringLiteral("e\u0301bcdefghijklm"), 93.8},
        {"markup counts", QStringLiteral("**bold**abcde"), 93.8},
    };
    // 93.8 has no exact double, so the widths are compared with a tolerance.
    for (const Case& c : cases) {
        // The longest text sits in the header once and in a body row once.
        EXPECT_NEAR(MarkdownTable::columnWidths({c.longest, "h"}, {{"a", "b"}}).at(0), c.width, 1e-9) << c.name;
        EXPECT_NEAR(MarkdownTable::columnWidths({"h", "i"}, {{"a", "b"}, {c.longest, "c"}}).at(0), c.width, 1e-9) << c.name;
    }
    // A row without the column counts as empty.
    EXPECT_EQ(MarkdownTable::columnWidths({"a", QString(20, u'y')}, {{QString(40, u'x')}}), (QList<qreal> {220, 140}));
}

TEST(MarkdownBlockModel, identicalBlocksAreDistinctRowsWithStableKeys)
{
    // Two equal paragraphs, a list with two equal items and a table with two equal rows, so key,
    // itemKeys and rowKeys each meet a duplicate.
    const QString text = lines({"Same", "", "Same", "", "- x", "- x", "", "a|b", "---|---", "1|2", "1|2"});
    MarkdownBlockModel model(text);
    // The tester checks the model's indexes, parents and counts against Qt's rules for item
    // models; with Fatal the first breach ends the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(roleOf(model, 0, "text"), roleOf(model, 1, "text"));
    EXPECT_NE(roleOf(model, 0, "key"), roleOf(model, 1, "key"));
    const QStringList itemKeys = roleOf(model, 2, "itemKeys").toStringList();
    // An ASSERT, since at() on a shorter list would be out of range.
    ASSERT_EQ(itemKeys.size(), 2);
    EXPECT_NE(itemKeys.at(0), itemKeys.at(1));
    const QStringList rowKeys = roleOf(model, 3, "rowKeys").toStringList();
    ASSERT_EQ(rowKeys.size(), 2);
    EXPECT_NE(rowKeys.at(0), rowKeys.at(1));

    // The second model shares nothing with the first but the text, so equal keys show that
    // identities are derived from the text and not from the instance.
    MarkdownBlockModel again(text);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (const char* role : {"key", "itemKeys", "rowKeys"})
            EXPECT_EQ(roleOf(model, row, role), roleOf(again, row, role)) << row << role;
        EXPECT_EQ(model.entry(row).block.id, again.entry(row).block.id);
    }
    // The repeated paragraph has the same content as row 0; its occurrence of 1 marks it as the
    // repeat.
    EXPECT_EQ(model.entry(1).block.id.occurrence, 1);
}

TEST(MarkdownBlockModel, badgesCountFromOneInEveryList)
{
    // The numbers in the source do not reach the badges: 5 and 7 become 1 and 2, and the list that
    // starts at 3 gets 1. The paragraph at row 1 keeps the two numbered lists apart.
    MarkdownBlockModel model(lines({"5. a", "7. b", "", "text", "", "3. c", "", "- d"}));
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(roleOf(model, 0, "badges").toList(), (QVariantList {1, 2}));
    EXPECT_EQ(roleOf(model, 2, "badges").toList(), (QVariantList {1}));
    EXPECT_TRUE(roleOf(model, 3, "badges").toList().isEmpty());
    EXPECT_EQ(roleOf(model, 3, "kind").value<MarkdownBlockModel::Kind>(), MarkdownBlockModel::Kind::UnorderedList);
}

TEST(MarkdownBlockModel, rolesOfEveryKind)
{
    // The rows are a heading, code without a language, code in sh, a quote, a divider and a table.
    // The quote follows the closing fence directly, without a blank line to end the code block.
    MarkdownBlockModel model(lines({"## Head *x*", "", "```", "a", "```", "", "```sh", "b", "```", "> q", "", "---",
                                    "", "| **H** | i | j |", "|---|---|---|", "| 1 | 2 | 3 |", "| 4 | 5 | 6 |", "| 7 | 8 |"}));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 6);

    EXPECT_EQ(roleOf(model, 0, "kind").value<MarkdownBlockModel::Kind>(), MarkdownBlockModel::Kind::Heading);
    EXPECT_EQ(roleOf(model, 0, "level").toInt(), 2);
    // The text role keeps the inline markup as written, only the heading marker is gone;
    // styledText turns the markup into tags.
    EXPECT_EQ(roleOf(model, 0, "text").toString(), QStringLiteral("Head *x*"));
    EXPECT_TRUE(roleOf(model, 0, "styledText").toString().contains(QStringLiteral("<i>x</i>")));

    // Code without a language has none at all; with one, the text.
    EXPECT_FALSE(roleOf(model, 1, "language").isValid());
    EXPECT_FALSE(roleOf(model, 1, "hasLanguage").toBool());
    EXPECT_EQ(roleOf(model, 2, "language").toString(), QStringLiteral("sh"));
    EXPECT_TRUE(roleOf(model, 2, "hasLanguage").toBool());
    EXPECT_EQ(roleOf(model, 2, "text").toString(), QStringLiteral("b"));

    EXPECT_EQ(roleOf(model, 3, "kind").value<MarkdownBlockModel::Kind>(), MarkdownBlockModel::Kind::Quote);
    EXPECT_EQ(roleOf(model, 4, "kind").value<MarkdownBlockModel::Kind>(), MarkdownBlockModel::Kind::Divider);

    EXPECT_EQ(roleOf(model, 5, "headers").toStringList(), (QStringList {"**H**", "i", "j"}));
    EXPECT_TRUE(roleOf(model, 5, "styledHeaders").toStringList().at(0).contains(QStringLiteral("<b>H</b>")));
    const QVariantList rows = roleOf(model, 5, "rows").toList();
    ASSERT_EQ(rows.size(), 3);
    // The last row is written with two cells and filled up with an empty one to match the three
    // headers.
    EXPECT_EQ(rows.at(2).toStringList(), (QStringList {"7", "8", ""}));
    EXPECT_EQ(roleOf(model, 5, "styledRows").toList().size(), 3);
    // Shading alternates and begins with the first body row.
    EXPECT_EQ(roleOf(model, 5, "rowShaded").toList(), (QVariantList {true, false, true}));
    // The longest text is **H** with 5 characters, well below what it takes to exceed the minimum,
    // so the three columns get 92 each.
    EXPECT_EQ(roleOf(model, 5, "columnWidths").toList(), (QVariantList {92.0, 92.0, 92.0}));
}

// A table cell is drawn as plain text only when that shows exactly what its rich text would;
// only cells with links are told apart for the pointer.
TEST(MarkdownBlockModel, tableCellsSayHowTheyAreBestDrawn)
{
    using Form = MarkdownBlockModel::CellForm;
    // The role hands the forms over as ints in variants, so the expected values are wrapped the
    // same way.
    const auto form = [](Form f) { return QVariant(int(f)); };
    // The second body row ends in an empty cell, which counts as plain.
    MarkdownBlockModel model(lines({"| Name | **Bold** | [link](https://example.com) |", "|---|---|---|",
                                    "| plain words | a\u00a0b | `code` |", "| <b>x</b> & y | *a [b](u)* | |"}));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(roleOf(model, 0, "headerForms").toList(), (QVariantList {form(Form::PlainCell), form(Form::StyledCell), form(Form::LinkedCell)}));
    const QVariantList rows = roleOf(model, 0, "rowForms").toList();
    ASSERT_EQ(rows.size(), 2);
    // A no-break space reads as a space in the plain words, so that cell keeps its rich text.
    EXPECT_EQ(rows.at(0).toList(), (QVariantList {form(Form::PlainCell), form(Form::StyledCell), form(Form::StyledCell)}));
    // Markup-like text is escaped words, plain; a link inside emphasis still has its link.
    EXPECT_EQ(rows.at(1).toList(), (QVariantList {form(Form::PlainCell), form(Form::LinkedCell), form(Form::PlainCell)}));
    // Not a table: no forms.
    MarkdownBlockModel paragraph(QStringLiteral("Just words."));
    EXPECT_TRUE(roleOf(paragraph, 0, "headerForms").toList().isEmpty());
}

// Screen readers got each block's words from its rich text read back as plain text; the model
// now hands them over with the block, and they must be the same words.
TEST(MarkdownBlockModel, plainTextRolesAreTheWordsOfTheRichText)
{
    // Qt's own reading of the HTML is the reference: tags vanish, entities are decoded and a
    // no-break space comes back as an ordinary space. The model has to reach the same words
    // without this detour.
    const auto readBack = [](const QString& html) { return QTextDocumentFragment::fromHtml(html).toPlainText(); };
    // These samples gather what a trip through HTML can change: the different line ends, tabs,
    // entities, quotes, outer blanks, joined emoji and right-to-left letters, then the same inside
    // headings, quotes, lists and tables.
    const QStringList texts {
        "Some **bold**, *italic*, `code()`, ~~struck~~ and a [link](https://example.com/?a=1&b=2) here.",
        "Line one\nline two  \nline three\\\nfour",
        "CR LF\r\nbreak and a lone\rreturn, a\u2028line and a\u2029paragraph separator",
        "No-break\u00a0space, tab\there, &amp; entities &lt;b&gt; \"quotes\" and 'apostrophes' <img src=\"x.png\">",
        "  leading and trailing spaces  ",
        "Emoji 👨‍👩‍👧‍👦 and combining e\u0301 and RTL שלום",
        "# Heading with **bold**\n\n> a *quoted* line\n> and `another`",
        "- item **one**\n- item\u00a0two\n  continued\n\n3. first\n4. second [l](u)",
        "| **A** | B&C |\n|---|---|\n| `x` | y\u00a0z |\n| <i>1</i> | 2 |",
    };
    for (const QString& text : texts) {
        MarkdownBlockModel model(text);
        const QHash<int, QByteArray> names = model.roleNames();
        for (int row = 0; row < model.rowCount(); ++row) {
            const auto role = [&](const char* name) { return model.data(model.index(row), names.key(name)); };
            // A row with an empty styledText must have an empty plainText as well.
            EXPECT_EQ(role("plainText").toString(), role("styledText").toString().isEmpty() ? QString() : readBack(role("styledText").toString())) << text;
            // A role that does not apply to the block gives an empty list here, so both sizes are
            // 0 and the loop has nothing to compare. The headers and rows below work the same way.
            const QStringList styledItems = role("styledItems").toStringList();
            const QStringList plainItems = role("plainItems").toStringList();
            ASSERT_EQ(plainItems.size(), styledItems.size()) << text;
            for (qsizetype i = 0; i < styledItems.size(); ++i)
                EXPECT_EQ(plainItems.at(i), readBack(styledItems.at(i))) << text;
            const QStringList styledHeaders = role("styledHeaders").toStringList();
            const QStringList plainHeaders = role("plainHeaders").toStringList();
            ASSERT_EQ(plainHeaders.size(), styledHeaders.size()) << text;
            for (qsizetype i = 0; i < styledHeaders.size(); ++i)
                EXPECT_EQ(plainHeaders.at(i), readBack(styledHeaders.at(i))) << text;
            const QVariantList styledRows = role("styledRows").toList();
            const QVariantList plainRows = role("plainRows").toList();
            ASSERT_EQ(plainRows.size(), styledRows.size()) << text;
            for (qsizetype r = 0; r < styledRows.size(); ++r) {
                // Each table row is a string list inside a variant, so the cells are unpacked one
                // level further than items and headers.
                const QStringList cells = styledRows.at(r).toStringList();
                const QStringList plainCells = plainRows.at(r).toStringList();
                ASSERT_EQ(plainCells.size(), cells.size()) << text;
                for (qsizetype i = 0; i < cells.size(); ++i)
                    EXPECT_EQ(plainCells.at(i), readBack(cells.at(i))) << text;
            }
        }
    }
}

TEST(MarkdownBlockModel, emptyReplyHasNoRows)
{
    MarkdownBlockModel model(QStringLiteral(" \n\t\n"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Zero rows, not one empty paragraph; count has to agree with rowCount.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.count(), 0);
}

TEST(MarkdownBlockModel, blankOnlyWithoutAVisibleCharacter)
{
    // A divider and an empty code block hold no words, yet they are something to see and so not
    // blank.
    const struct {
        QString text;
        bool blank;
    } cases[] = {
        {QString(), true},
        {QStringLiteral(" \n\t "), true},
        {QStringLiteral(" done "), false},
        {QStringLiteral("\n\n---\n"), false},
        {QStringLiteral("```\n```"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkdownBlockModel(c.text).isBlank(), c.blank) << c.text.toStdString();
}
}

// A paragraph (or heading) too long for one text item is several rows that show its words and styles, cut at
// white space (dropped: it becomes the line break) or, in a word that never ends, after twice
// the limit, and never inside a character.
TEST(MarkdownBlockModel, aLongParagraphIsCutIntoContinuedRows)
{
    constexpr qsizetype Long = MarkdownBlockModel::LongParagraph;
    // One short of the limit, so that filler + "y" is exactly Long characters and the space after
    // it is the first place where a cut is due. In "y yy zz" the later space stays, as the rest is
    // short.
    const QString filler = QString(u'x').repeated(Long - 1);
    // One character but two QChars, so a cut can fall between its halves.
    const QString emoji = QStringLiteral("\U0001F600");
    // In the emoji case a cut after 2 * Long QChars would split the pair; it moves back by one,
    // leaving 2 * Long - 1 letters in the first row and the whole emoji in the second. In the
    // markup case the space comes after Long - 1 visible characters, too early for a cut; were the
    // four asterisks counted, it would come after Long + 3 and the text would be split.
    const struct {
        const char* name;
        QString text;
        QStringList pieces; // the rows' words, in order
    } cases[] = {
        {"at the limit", QString(u'a').repeated(Long), {QString(u'a').repeated(Long)}},
        {"at the first space from the limit on", filler + QStringLiteral("y yy zz"), {filler + u'y', QStringLiteral("yy zz")}},
        {"a line break is a cut of its own", filler + QStringLiteral("y\nzz"), {filler + u'y', QStringLiteral("zz")}},
        {"a word that runs on", QString(u'w').repeated(2 * Long + 5), {QString(u'w').repeated(2 * Long), QString(u'w').repeated(5)}},
        {"a character across the hard cut", QString(u'w').repeated(2 * Long - 1) + emoji + QStringLiteral("ww"),
         {QString(u'w').repeated(2 * Long - 1), emoji + QStringLiteral("ww")}},
        {"markup is not counted", QStringLiteral("**") + filler + QStringLiteral("**") + QStringLiteral(" tail"), {filler + QStringLiteral(" tail")}},
        {"a heading of one endless line", QStringLiteral("## ") + filler + QStringLiteral("y yy zz"), {filler + u'y', QStringLiteral("yy zz")}},
    };
    for (const auto& c : cases) {
        // The paragraph after the long one shows that the continuation ends with its block.
        MarkdownBlockModel model(c.text + QStringLiteral("\n\nAfter."));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_EQ(model.rowCount(), c.pieces.size() + 1) << c.name;
        QStringList keys;
        // Runs one row past the pieces; that last row is the closing paragraph.
        for (int row = 0; row <= c.pieces.size(); ++row) {
            const bool last = row == c.pieces.size();
            // The later pieces of a cut heading stay headings of the same level, although only the
            // first one has the marker in its source.
            const bool heading = !last && c.text.startsWith(u'#');
            EXPECT_EQ(roleOf(model, row, "kind").value<MarkdownBlockModel::Kind>(),
                      heading ? MarkdownBlockModel::Kind::Heading : MarkdownBlockModel::Kind::Paragraph) << c.name;
            EXPECT_EQ(roleOf(model, row, "level").toInt(), heading ? 2 : 0) << c.name;
            EXPECT_EQ(roleOf(model, row, "plainText").toString(), last ? QStringLiteral("After.") : c.pieces.at(row)) << c.name << row;
            // The first piece is not continued, only those after it.
            EXPECT_EQ(roleOf(model, row, "continued").toBool(), row > 0 && !last) << c.name << row;
            keys.append(roleOf(model, row, "key").toString());
        }
        // The set drops duplicates, so equal sizes mean that no two rows share a key, not even
        // pieces of one block.
        EXPECT_EQ(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size()) << c.name;
        // The same text parsed again gives the same rows the same identities.
        MarkdownBlockModel again(c.text + QStringLiteral("\n\nAfter."));
        for (int row = 0; row < again.rowCount(); ++row)
            EXPECT_EQ(roleOf(again, row, "key").toString(), keys.at(row)) << c.name;
    }

    // A style across a cut goes on in the next row; a link keeps its target in both.
    MarkdownBlockModel styled(filler + QStringLiteral("y **bold [linked](https://example.com/a) words**"));
    // The cut falls at the space after y, so the whole bold part lands in the second row.
    ASSERT_EQ(styled.rowCount(), 2);
    EXPECT_EQ(roleOf(styled, 0, "plainText").toString(), filler + u'y');
    // The link splits the bold run into three parts, each with its own tags, and the row has its
    // own white-space wrapper, without which the blank at the end of "bold " could collapse.
    EXPECT_EQ(roleOf(styled, 1, "styledText").toString(),
              QStringLiteral("<span style=\"white-space:pre-wrap\"><b>bold </b><b><a href=\"https://example.com/a\">linked</a></b><b> words</b></span>"));
    // The bold text starts before the first cut and ends after the second, so each of the three
    // rows must open and close it again, exactly once.
    MarkdownBlockModel spanning(QStringLiteral("**") + filler + QStringLiteral("y ") + filler + QStringLiteral("y end** plain"));
    ASSERT_EQ(spanning.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const QString html = roleOf(spanning, row, "styledText").toString();
        EXPECT_TRUE(html.startsWith(QStringLiteral("<span style=\"white-space:pre-wrap\"><b>"))) << row;
        EXPECT_EQ(html.count(QStringLiteral("<b>")), 1) << row;
    }
    EXPECT_TRUE(roleOf(spanning, 2, "styledText").toString().endsWith(QStringLiteral("<b>end</b> plain</span>")));
    // Here the cut lies between the two bold words: the first row closes the tag after y, the
    // second opens it before two, and the blank between them is in neither.
    MarkdownBlockModel across(filler + QStringLiteral("**y two** three"));
    ASSERT_EQ(across.rowCount(), 2);
    EXPECT_TRUE(roleOf(across, 0, "styledText").toString().endsWith(QStringLiteral("<b>y</b></span>")));
    EXPECT_TRUE(roleOf(across, 1, "styledText").toString().startsWith(QStringLiteral("<span style=\"white-space:pre-wrap\"><b>two</b>")));
}
