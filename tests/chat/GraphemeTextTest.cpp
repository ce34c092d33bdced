// Counting and cutting user-perceived characters only as far as needed: the answers must be the
// ones a full count gives, also when the text's first stretch ends inside a character.
#include "chat/GraphemeText.h"

#include <QList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
TEST(GraphemeText, atLeastAndLeftAgreeWithTheFullCount)
{
    const QString family = QStringLiteral("👨‍👩‍👧‍👦");
    const QString thumbs = QStringLiteral("👍🏽"); // a modifier after the base, both in surrogate pairs
    const QString flag = QStringLiteral("🇩🇪");
    const QString accented = QStringLiteral("e") + QString(30, QChar(0x0301)); // one letter, 31 units
    struct Case {
        const char* name;
        QString text;
    };
    QList<Case> cases {
        {"empty", {}},
        {"short ascii", QStringLiteral("hello")},
        {"long ascii", QString(5000, u'a')},
        {"families", family.repeated(40)},
        {"skin tones", thumbs.repeated(60)},
        {"flags", flag.repeated(70)},
        {"long accented letters", accented.repeated(12)},
    };
    // Letters before a cluster that straddles the first stretches' ends (64, 128, 256 units).
    for (qsizetype before : {61, 62, 63, 64, 125, 126, 127, 253, 254, 255}) {
        cases.append({"ascii then a family", QString(before, u'x') + family + QStringLiteral("y")});
        cases.append({"ascii then a skin tone", QString(before, u'x') + thumbs + thumbs});
        cases.append({"ascii then accents", QString(before, u'x') + accented + QStringLiteral("z")});
    }
    for (const Case& c : cases) {
        const qsizetype full = GraphemeText::length(c.text);
        for (qsizetype count : {qsizetype(0), qsizetype(1), full - 1, full, full + 1, qsizetype(24), qsizetype(60)}) {
            EXPECT_EQ(GraphemeText::atLeast(c.text, count), full >= count)
                << c.name << " (" << c.text.size() << " units, " << full << " characters) at least " << count;
            // The first `count` characters: exactly that many, and a start of the text.
            const QString left = GraphemeText::left(c.text, count);
            EXPECT_EQ(GraphemeText::length(left), std::clamp<qsizetype>(count, 0, full)) << c.name << " left " << count;
            EXPECT_TRUE(c.text.startsWith(left)) << c.name << " left " << count;
        }
        // Each cut falls where the count-th character of the whole text ends, never inside one.
        QTextBoundaryFinder whole(QTextBoundaryFinder::Grapheme, c.text);
        qsizetype count = 0;
        for (qsizetype end = whole.toNextBoundary(); end != -1 && count < 300; end = whole.toNextBoundary())
            EXPECT_EQ(GraphemeText::left(c.text, ++count).size(), end) << c.name << " left " << count;
    }
}
}
