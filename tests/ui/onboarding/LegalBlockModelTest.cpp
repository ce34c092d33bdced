/*
 * Tests how a list model turns legal Markdown into rows and serves them by role. setMarkdown
 * replaces the rows in one model reset, and the tests read them back through data() as a view
 * would. The first test covers row identity and when a reset happens, the second the styled and
 * plain forms of a row's text.
 */
#include "ui/onboarding/LegalBlockModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
QVariant roleOf(const LegalBlockModel& model, int row, LegalBlockModel::Role role)
{
    return model.data(model.index(row), role);
}
}

TEST(LegalBlockModel, IdenticalParagraphsAreTwoRowsWithDistinctKeys)
{
    LegalBlockModel model;
    // The tester follows the model's signals and aborts on an inconsistent one, so it has to be
    // attached before the first setMarkdown.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setMarkdown(QStringLiteral("# Title\n\nSame text.\n\nSame text.\n- item"));
    EXPECT_EQ(reset.size(), 1);
    // The heading, the two equal paragraphs and the bullet make four rows. The bullet follows its
    // paragraph without a blank line and still starts a row.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(roleOf(model, 0, LegalBlockModel::KindRole).value<LegalBlockModel::Kind>(), LegalBlockModel::Kind::Heading);
    EXPECT_EQ(roleOf(model, 0, LegalBlockModel::LevelRole).toInt(), 1);
    EXPECT_EQ(roleOf(model, 3, LegalBlockModel::KindRole).value<LegalBlockModel::Kind>(), LegalBlockModel::Kind::Bullet);
    EXPECT_EQ(roleOf(model, 1, LegalBlockModel::TextRole), roleOf(model, 2, LegalBlockModel::TextRole));
    EXPECT_NE(roleOf(model, 1, LegalBlockModel::KeyRole).toString(), roleOf(model, 2, LegalBlockModel::KeyRole).toString());
    // The occurrence counts equal blocks from zero, giving 0 and 1 here. It is what separates two
    // rows whose kind, level and text agree.
    EXPECT_EQ(model.block(1).id.occurrence, 0);
    EXPECT_EQ(model.block(2).id.occurrence, 1);

    // The same text again changes nothing; a new text replaces every row.
    model.setMarkdown(model.markdown());
    EXPECT_EQ(reset.size(), 1);
    model.setMarkdown(QString());
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(LegalBlockModel, StylesInlineMarkdownOutsideCodeOnly)
{
    LegalBlockModel model;
    model.setMarkdown(QStringLiteral("A **word** and [a link](https://example.org/).\n\n```\n**word**\n```"));
    // The paragraph is one row and the fenced part the other; the fence lines are not rows.
    ASSERT_EQ(model.rowCount(), 2);
    const QString styled = roleOf(model, 0, LegalBlockModel::StyledTextRole).toString();
    EXPECT_TRUE(styled.contains(QLatin1String("<b>word</b>"))) << styled.toStdString();
    EXPECT_TRUE(styled.contains(QLatin1String("<a href=\"https://example.org/\">"))) << styled.toStdString();
    // The plain form drops the asterisks and the link's address but keeps the link's words.
    EXPECT_EQ(roleOf(model, 0, LegalBlockModel::PlainTextRole).toString(), QStringLiteral("A word and a link."));

    EXPECT_EQ(roleOf(model, 1, LegalBlockModel::KindRole).value<LegalBlockModel::Kind>(), LegalBlockModel::Kind::Code);
    EXPECT_EQ(roleOf(model, 1, LegalBlockModel::TextRole).toString(), QStringLiteral("**word**"));
    // A code row has no styled form at all, and its asterisks survive in the plain text because
    // they are content there.
    EXPECT_TRUE(roleOf(model, 1, LegalBlockModel::StyledTextRole).toString().isEmpty());
    EXPECT_EQ(roleOf(model, 1, LegalBlockModel::PlainTextRole).toString(), QStringLiteral("**word**"));
}
