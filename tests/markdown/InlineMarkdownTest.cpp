// Inline styling: what each construct gives (text and ranges), that white space and text
// without markup come back exactly as written, and that the rich text form loads nothing.
#include "MarkdownTestSupport.h"

#include "TestSupport.h"
#include "markdown/InlineMarkdown.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

using namespace MarkdownTesting;
using Style = StyledRange::Style;

namespace {
// The ranges count UTF-16 units in shown, not in text. For "*a* and _b_" the shown text is "a and
// b", so the second emphasis starts at 6, although its letter stands at 9 in the source.
struct InlineCase {
    const char* name;
    QString text;
    QString shown;
    QList<StyledRange> ranges;
};

std::ostream& operator<<(std::ostream& out, const InlineCase& c) { return out << c.name; }

// Takes the style first so that the tables read well; the struct itself is filled in the order
// start, length, style, target. The target stays empty for everything but links.
StyledRange range(Style style, qsizetype start, qsizetype length, const QString& target = {})
{
    return {start, length, style, target};
}

class InlineTable : public ::testing::TestWithParam<InlineCase> { };

TEST_P(InlineTable, showsTheTextWithItsRanges)
{
    const InlineCase& c = GetParam();
    // The reference result comes from asMarkdown, and the last check holds InlineMarkdown::read to
    // the same text and ranges.
    const StyledText styled = asMarkdown(c.text);
    EXPECT_EQ(styled.text, c.shown);
    // The order of the ranges counts too: an outer range comes before the one inside it, as in "*a
    // **b** c*", where the emphasis at 0 precedes the strong at 2.
    EXPECT_EQ(styled.ranges, c.ranges);
    // The shortcut for text without markup must not change the result.
    EXPECT_EQ(InlineMarkdown::read(c.text), styled);
}

// Block syntax has no effect here, so heading, list and quote markers come back as text while
// emphasis beside them still works. White space around removed markers is kept and counted: in
// "a\t \r\n  b" the letter b stands at 7, after a tab, a space, CR, LF and two spaces. The row
// with a null character passes the length 8, because fromUtf8 would otherwise stop at the null;
// both that character and the reference to zero are shown as U+FFFD. Link targets are decoded, so
// &amp; becomes & and an escaped star becomes a plain one.
INSTANTIATE_TEST_SUITE_P(Constructs, InlineTable, ::testing::Values(
    InlineCase {"strong", "**bold**", "bold", {range(Style::Strong, 0, 4)}},
    InlineCase {"emphasis both ways", "*a* and _b_", "a and b", {range(Style::Emphasis, 0, 1), range(Style::Emphasis, 6, 1)}},
    InlineCase {"emphasis at a line start after a break", "x\n*em* y", "x\nem y", {range(Style::Emphasis, 2, 2)}},
    InlineCase {"intraword underscore is text", "snake_case_name", "snake_case_name", {}},
    InlineCase {"nested strong in emphasis", "*a **b** c*", "a b c", {range(Style::Emphasis, 0, 5), range(Style::Strong, 2, 1)}},
    InlineCase {"code span keeps its markup", "`code *not em*`", "code *not em*", {range(Style::Code, 0, 13)}},
    InlineCase {"strikethrough", "~~gone~~", "gone", {range(Style::Strikethrough, 0, 4)}},
    InlineCase {"link with title", "[site](https://example.com \"t\")", "site",
                {range(Style::Link, 0, 4, "https://example.com")}},
    InlineCase {"link target decoded", "[a](/x?a=1&amp;b=\\*)", "a", {range(Style::Link, 0, 1, "/x?a=1&b=*")}},
    InlineCase {"autolink", "<https://example.com>", "https://example.com",
                {range(Style::Link, 0, 19, "https://example.com")}},
    InlineCase {"backslash escapes", "\\*literal\\*", "*literal*", {}},
    InlineCase {"character references", "&amp; &#65; &#x1F600; &bogus;", "& A 😀 &bogus;", {}},
    InlineCase {"two-code-point reference", "&NotEqualTilde;", QStringLiteral("\u2242\u0338"), {}},
    InlineCase {"null and zero reference", QString::fromUtf8("a\0b &#0;", 8), QStringLiteral("a\uFFFDb \uFFFD"), {}},
    InlineCase {"unclosed strong", "**unclosed", "**unclosed", {}},
    InlineCase {"inner spaces kept", "a  b", "a  b", {}},
    InlineCase {"hard break keeps spaces and break", "a  \nb", "a  \nb", {}},
    InlineCase {"CR LF and indentation kept", "a\r\n  b", "a\r\n  b", {}},
    InlineCase {"breaks around markup keep their spaces", "*a*\t \r\n  **b**  \n\nc  ", "a\t \r\n  b  \n\nc  ",
                {range(Style::Emphasis, 0, 1), range(Style::Strong, 7, 1)}},
    InlineCase {"break inside a code span", "`a  \r\nb`", "a  \r\nb", {range(Style::Code, 0, 6)}},
    InlineCase {"break inside emphasis", "*a\nb*", "a\nb", {range(Style::Emphasis, 0, 3)}},
    InlineCase {"no heading", "# not a heading", "# not a heading", {}},
    InlineCase {"no list", "1. not a list", "1. not a list", {}},
    InlineCase {"no quote", "> not a quote", "> not a quote", {}},
    InlineCase {"no bullet, emphasis after it", "- *x*", "- x", {range(Style::Emphasis, 2, 1)}},
    InlineCase {"no setext heading or rule", "a\n===\n***", "a\n===\n***", {}},
    InlineCase {"no indented code", "x\n\n    *y*", "x\n\n    y", {range(Style::Emphasis, 7, 1)}},
    InlineCase {"no link reference definition", "[a]: /u\n[a]", "[a]: /u\n[a]", {}},
    InlineCase {"raw HTML is text", "<b>raw</b>", "<b>raw</b>", {}},
    InlineCase {"image shows its alt text only", "![alt *x*](http://127.0.0.1:9/x.png)", "alt x", {}}));

TEST(InlineMarkdown, fenceLinesMakeNoCodeBlock)
{
    const QString text = lines({"```", "x", "```"});
    const StyledText styled = asMarkdown(text);
    // Inline, three backticks pair up as a code span around the middle line.
    EXPECT_TRUE(styled.text.contains(u'x'));
    // Reading may drop markup but must not add characters, so the length is bounded here without
    // fixing how the breaks inside the span are shown.
    EXPECT_LE(styled.text.size(), text.size());
    for (const StyledRange& r : styled.ranges)
        EXPECT_EQ(r.style, Style::Code);
}

TEST(InlineMarkdown, textWithoutMarkupComesBackUnchanged)
{
    // These pieces include the markers that matter at the start of a block and every kind of line
    // break, but no character that opens inline markup. Whatever their order, there is nothing to
    // remove or to style.
    const QStringList pieces {"a", "Z", "é", " ", "  ", "\t", "#", ">", "-", "+", "=", "1", "23", ".", ")",
                              "\n", "\r", "\r\n", "\v", "\f", "\u0085", "\u2028", "\u2029"};
    std::mt19937 random(99);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // The count is drawn once, in the loop's initialiser, and lies between 0 and 29, so the
        // empty text is covered as well.
        for (int i = 0, n = int(random() % 30); i < n; ++i)
            text += pieces.at(random() % pieces.size());
        const StyledText styled = InlineMarkdown::read(text);
        ASSERT_EQ(styled.text, text) << text;
        ASSERT_TRUE(styled.ranges.isEmpty()) << text;
        // Asks for more than a correct result: characters with a meaning only at block level, such
        // as # or >, must not count as possible inline markup.
        ASSERT_FALSE(InlineMarkdown::mayHoldMarkup(text));
    }
}

TEST(InlineMarkdown, anyTextStaysWithinItsLength)
{
    // Mostly openers and closers, so that many end up unpaired or wrongly nested. The null and the
    // lone surrogate U+D800 are built from QChar: a literal would end at the null, and a lone
    // surrogate has no valid UTF-8 form.
    const QStringList pieces {"*", "**", "_", "`", "~~", "[", "]", "(", ")", "<", ">", "!", "&", "&amp;", "&#", ";",
                              "\\", "\"", "a", " ", "  ", "\t", "\n", "\r\n", "\u2028", "é", "😀", "http://x",
                              QString(QChar(0)), QString(QChar(0xD800))};
    std::mt19937 random(5);
    // The two lists grow in step: the result at an index belongs to the text at the same index,
    // which the comparison after the loop relies on.
    QStringList texts;
    QList<StyledText> alone;
    for (int round = 0; round < 3000; ++round) {
        QString text;
        for (int i = 0, n = int(random() % 40); i < n; ++i)
            text += pieces.at(random() % pieces.size());
        const StyledText styled = asMarkdown(text);
        // Each replacement must be no longer than its source: "&amp;" shrinks from five units to
        // one, and a null is replaced one for one.
        ASSERT_LE(styled.text.size(), text.size()) << text;
        for (const StyledRange& r : styled.ranges) {
            // A construct that shows nothing must leave no range behind, and a range that exists
            // must lie wholly inside the shown text, so callers can slice by it without checking.
            ASSERT_GT(r.length, 0) << text;
            ASSERT_TRUE(r.start >= 0 && r.start + r.length <= styled.text.size()) << text;
        }
        texts.append(text);
        alone.append(styled);
    }
    // Read together, as the block model reads a reply, every text gives what it gives alone.
    const QList<StyledText> together = asMarkdown(texts);
    // The sizes are compared first because at() needs a valid index in both lists.
    ASSERT_EQ(together.size(), texts.size());
    // Results must come back in input order, and an opener left unclosed in one text, such as **,
    // must not pair with one in the next.
    for (qsizetype i = 0; i < texts.size(); ++i)
        ASSERT_EQ(together.at(i), alone.at(i)) << texts.at(i);
}

TEST(StyledText, richTextEscapesEveryPieceAndKeepsWhiteSpace)
{
    // The character references are decoded while reading, so the shown text really contains "<img"
    // and the link target really contains a double quote. toHtml has to escape both again, or the
    // first would become an element and the second would end the attribute.
    const StyledText styled = asMarkdown(QStringLiteral("&lt;img src=x&gt; *a  b*\r\n[l](\"&quot;onload=x)"));
    const QString html = styled.toHtml();
    EXPECT_FALSE(html.contains(QStringLiteral("<img"))) << html;
    EXPECT_FALSE(html.contains(QStringLiteral("\"onload"))) << html;

    QTextDocument document;
    document.setHtml(html);
    // Loading the HTML into a document proves that the escaping can be undone: the angle brackets
    // return as text, the two spaces in "a  b" survive, and CR LF becomes one line break.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("<img src=x> a  b\nl"));
}

// Ranges in any order, overlapping, empty or reaching past the text: each piece opens the ranges
// that cover it in the ranges' order and closes them in reverse.
TEST(StyledText, richTextOfRangesInAnyArrangement)
{
    using Style = StyledRange::Style;
    struct Case {
        const char* name;
        QList<StyledRange> ranges;
        const char* html;
    };
    // The ends of the ranges cut the text into pieces. In "overlapping", strong covers 0 to 4 and
    // code 2 to 6, so "cd" gets both tags while "ab" and "ef" get one each. A range is clipped to
    // the text: start -5 with length 6 ends at 1 and styles just "a", and 4 with length 99 styles
    // "ef". A range of length 0 leaves no tag.
    const QList<Case> cases {
        {"none", {}, "abcdef"},
        {"nested", {{0, 6, Style::Strong, {}}, {2, 2, Style::Emphasis, {}}}, "<b>ab</b><b><i>cd</i></b><b>ef</b>"},
        {"listed inner first", {{2, 2, Style::Emphasis, {}}, {0, 6, Style::Strong, {}}}, "<b>ab</b><i><b>cd</b></i><b>ef</b>"},
        {"overlapping", {{0, 4, Style::Strong, {}}, {2, 4, Style::Code, {}}}, "<b>ab</b><b><code>cd</code></b><code>ef</code>"},
        {"empty and past the end", {{3, 0, Style::Strong, {}}, {4, 99, Style::Strikethrough, {}}, {-5, 6, Style::Emphasis, {}}},
         "<i>a</i>bcd<s>ef</s>"},
    };
    for (const Case& c : cases) {
        // Text and ranges are set by hand, since the ranges that come from reading Markdown are
        // neither empty nor outside the text.
        StyledText styled;
        styled.text = QStringLiteral("abcdef");
        styled.ranges = c.ranges;
        // The outer span is there even without ranges; its pre-wrap keeps runs of spaces that HTML
        // would otherwise collapse.
        EXPECT_EQ(styled.toHtml(), QStringLiteral("<span style=\"white-space:pre-wrap\">") + QString::fromUtf8(c.html)
                      + QStringLiteral("</span>"))
            << c.name;
    }
}

TEST(StyledText, insertsWithFormats)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    asMarkdown(QStringLiteral("**b** *i* `c` ~~s~~ [l](https://x.test)\r\nz")).insertInto(cursor, QTextCharFormat());
    EXPECT_EQ(document.blockCount(), 1); // CR LF is one line break inside the block
    // QTextCursor::charFormat describes the character before the cursor, hence the position plus
    // one. The inserted text is "b i c s l", a break and "z", which puts the styled letters at 0,
    // 2, 4, 6 and 8.
    const auto formatAt = [&document](int position) {
        QTextCursor at(&document);
        at.setPosition(position + 1);
        return at.charFormat();
    };
    EXPECT_EQ(formatAt(0).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(2).fontItalic());
    EXPECT_TRUE(formatAt(4).fontFixedPitch());
    EXPECT_TRUE(formatAt(6).fontStrikeOut());
    EXPECT_EQ(formatAt(8).anchorHref(), QStringLiteral("https://x.test"));
    // Position 10 is the z after the break at 9. It must be plain again, so the link's format may
    // not run on into the text behind it.
    EXPECT_FALSE(formatAt(10).isAnchor());
}

// A QML Text showing the rich text of image syntax or of model-written HTML makes no request;
// the same harness with a real <img> does, so the check can see a load.
TEST(StyledText, richTextInQmlLoadsNothing)
{
    // Records the path of every request and answers 404.
    QTcpServer server;
    // No port is given, so the system picks a free one and parallel test runs do not collide.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QStringList requested;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        // Takes connections until none is pending, as several may be waiting when the handler
        // runs.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&requested, socket] {
                // The request may arrive in parts; until a whole line is there, this waits for the
                // next readyRead.
                if (!socket->canReadLine())
                    return;
                const QList<QByteArray> requestLine = socket->readLine().split(' ');
                // A request line such as "GET /x.png HTTP/1.1" yields "/x.png". value() gives an
                // empty array where at() would fail on a line without a second word.
                requested.append(QString::fromUtf8(requestLine.value(1)));
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
        }
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The format is fixed to rich text, so the item never has to guess whether a string is HTML.
    component.setData("import QtQuick\nText { width: 300; textFormat: Text.RichText }", QUrl());
    // Keeps each item alive to the end, because destroying one early could cancel a load before
    // the server sees it. Declared after the engine, the items are also destroyed before it.
    std::vector<std::unique_ptr<QObject>> shown;
    const auto show = [&](const QString& html) {
        std::unique_ptr<QObject> text(component.create());
        // A failed ASSERT leaves only this lambda, not the whole test.
        ASSERT_TRUE(text) << component.errorString().toStdString();
        text->setProperty("text", html);
        EXPECT_GT(qobject_cast<QQuickItem*>(text.get())->implicitWidth(), 0);
        shown.push_back(std::move(text));
    };

    QElapsedTimer loadTime;
    loadTime.start();
    show(QStringLiteral("<img src=\"%1control.png\">").arg(base));
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !requested.isEmpty(); }, 5000))
        << "the harness should see a real image load";
    // The wait grows with the time the real load took: 40 ms gives 400 ms, so a slow machine gets
    // longer to reveal an unwanted request.
    const qint64 waitMs = 200 + 5 * loadTime.elapsed();

    for (const QString& text : {QStringLiteral("![alt](%1x.png)"), QStringLiteral("<img src=\"%1y.png\">"),
                                QStringLiteral("&lt;img src=\"%1z.png\"&gt;"), QStringLiteral("[![a](%1w.png)](%1)")})
        show(asMarkdown(text.arg(base)).toHtml());
    // Running into the timeout is the good outcome here. The wait ends early once the latest
    // request is for something other than the control image; the verdict comes from the list
    // below, so the return value is not needed.
    TestSupport::spinUntil([&] { return requested.size() > 1 && requested.last() != QStringLiteral("/control.png"); },
                           int(waitMs));
    // Removes all entries for the control image, since it may have been requested more than once.
    requested.removeAll(QStringLiteral("/control.png"));
    EXPECT_TRUE(requested.isEmpty()) << requested.join(u' ').toStdString();
}
}
