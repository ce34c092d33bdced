// The documents every user accepts, as the application ships them.
#include "ui/onboarding/LegalDocumentLoader.h"
#include "ui/onboarding/OnboardingKeys.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Whether a line is one the legal renderer shows as written: blank, a heading, a "- " bullet,
// or a text line that no other rule (or a reader's eye) would take for something else.
bool isPlainLine(const QString& line)
{
    if (line.isEmpty() || line.startsWith(QLatin1String("# ")) || line.startsWith(QLatin1String("## "))
        || line.startsWith(QLatin1String("### ")) || line.startsWith(QLatin1String("- ")))
        return true;
    for (const char* prefix : {" ", "\t", "#", "+ ", "> ", "|", "```", "---", "* "})
        if (line.startsWith(QLatin1String(prefix)))
            return false;
    static const QRegularExpression numbered(QStringLiteral("^[0-9]+\\. "));
    return !numbered.match(line).hasMatch();
}
}

TEST(ShippedLegalDocuments, LoadFromTheResourcesInThePlainSubset)
{
    static const QRegularExpression tag(QStringLiteral("<[A-Za-z/!][^>]*>"));
    static const QRegularExpression platformWords(
        QStringLiteral("\\b(mac|macos|ios|icloud|keychain|face id|touch id)\\b"), QRegularExpression::CaseInsensitiveOption);
    // The documents speak to the user about the program, never about how its sources are kept.
    static const QRegularExpression sourceTreeWords(
        QStringLiteral("\\b(repositor(y|ies)|source tree|source code|licen[cs]e file|readme)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression version(QStringLiteral("Legal version (\\d+)"));

    const LegalDocumentLoader loader; // the application's resources
    for (LegalDocument document : LegalDocuments::allCases()) {
        const std::string name = LegalDocuments::title(document).toStdString();
        const QString text = loader.body(document);
        ASSERT_NE(text, LegalDocumentLoader::failureText(document)) << name;
        EXPECT_FALSE(text.contains(u'\r')) << name;
        EXPECT_TRUE(text.endsWith(u'\n') && !text.endsWith(QLatin1String("\n\n"))) << name << ": one final line feed";
        const QStringList lines = text.chopped(1).split(u'\n');
        for (const QString& line : lines)
            EXPECT_TRUE(isPlainLine(line)) << name << ": " << line.toStdString();
        EXPECT_FALSE(tag.match(text).hasMatch()) << name << ": " << tag.match(text).captured().toStdString();
        EXPECT_FALSE(platformWords.match(text).hasMatch()) << name << ": " << platformWords.match(text).captured().toStdString();
        EXPECT_FALSE(sourceTreeWords.match(text).hasMatch()) << name << ": " << sourceTreeWords.match(text).captured().toStdString();

        const QRegularExpressionMatch named = version.match(text);
        ASSERT_TRUE(named.hasMatch()) << name;
        EXPECT_EQ(named.captured(1).toInt(), OnboardingKeys::requiredLegalVersion) << name;
        EXPECT_FALSE(version.match(text, named.capturedEnd()).hasMatch()) << name << " names one version";
    }
}
