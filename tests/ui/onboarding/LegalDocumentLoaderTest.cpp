/*
 * Tests the names of the legal documents and the loading of their text from a folder. Each loader
 * test writes files into a temporary root and compares the body with the exact expected string.
 * The lookup tries the Legal subfolder first and the root second. When no usable text is found,
 * the body is a sentence built from the document's title, so a caller gets text to show in either
 * case.
 */
#include "ui/onboarding/LegalDocumentLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Missing parent folders are created first, because QFile does not make them. The file is flushed
// and closed when the local QFile goes out of scope, before a loader reads it.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
}

TEST(LegalDocument, RawValuesTitlesAndResourceNames)
{
    // The order is part of the check, as the lists are compared element by element.
    EXPECT_EQ(LegalDocuments::allCases(),
              (QList<LegalDocument>{LegalDocument::privacy, LegalDocument::terms, LegalDocument::aiDisclaimer}));
    struct Case {
        LegalDocument document;
        const char* raw;
        const char* title;
        const char* resource;
    };
    const Case cases[] = {
        {LegalDocument::privacy, "privacy", "Privacy Policy", "Privacy"},
        {LegalDocument::terms, "terms", "Terms of Use", "Terms"},
        {LegalDocument::aiDisclaimer, "aiDisclaimer", "AI Disclaimer", "AIDisclaimer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LegalDocuments::rawValue(c.document), QLatin1String(c.raw));
        EXPECT_EQ(LegalDocuments::fromRawValue(QLatin1String(c.raw)), c.document);
        EXPECT_EQ(LegalDocuments::title(c.document), QLatin1String(c.title));
        EXPECT_EQ(LegalDocuments::resourceName(c.document), QLatin1String(c.resource));
    }
    // The match is exact, with no trimming or case folding. "Privacy" is a valid resource name but
    // not a raw value, and the empty string gives no document.
    for (const char* other : {"Privacy", "AIDISCLAIMER", "privacy ", ""})
        EXPECT_FALSE(LegalDocuments::fromRawValue(QLatin1String(other))) << other;
}

TEST(LegalDocumentLoader, FindsLegalFirstThenTheRootAndReturnsTheBytesUnchanged)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The files set up three outcomes: Terms falls back to the root, Privacy exists twice and the
    // Legal copy wins, and the AI disclaimer is in neither place.
    write(root.filePath("Terms.md"), "root terms");                    // only at the root
    write(root.filePath("Legal/Privacy.md"), "\r\n  legal privacy \r\n\n"); // in both places
    write(root.filePath("Privacy.md"), "root privacy");
    const LegalDocumentLoader loader(root.path());

    EXPECT_EQ(loader.body(LegalDocument::terms), QStringLiteral("root terms"));
    // The carriage returns, the leading spaces and the blank line at the end all come back, so the
    // loader neither trims nor converts line ends.
    EXPECT_EQ(loader.body(LegalDocument::privacy), QStringLiteral("\r\n  legal privacy \r\n\n"));
    EXPECT_EQ(loader.body(LegalDocument::aiDisclaimer), QStringLiteral("AI Disclaimer could not be loaded."));
}

TEST(LegalDocumentLoader, TextThatIsNotUtf8GivesTheFailureTextAndNoRetryAtTheRoot)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The byte 0xFF can't occur in UTF-8, and 0xC3 opens a two-byte sequence whose second byte is
    // absent. Either one makes the whole text fail; no part of it is returned with replacement
    // characters.
    const Case cases[] = {
        {"one invalid byte", QByteArray("Privacy \xff text")},
        {"a sequence cut off at the end", QByteArray("Caf\xc3")},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        write(root.filePath("Legal/Privacy.md"), c.bytes);
        // This readable copy would be returned if a decoding failure led to the root. The fallback
        // is for a file that is absent from Legal, not for one that can't be decoded.
        write(root.filePath("Privacy.md"), "a good copy");
        EXPECT_EQ(LegalDocumentLoader(root.path()).body(LegalDocument::privacy),
                  QStringLiteral("Privacy Policy could not be loaded."))
            << c.what;
    }
    // A byte order mark is text like any other and comes back.
    QTemporaryDir root;
    // These three bytes are U+FEFF in UTF-8. Qt's usual decoding would drop them at the start of a
    // text, so the loader has to keep them on purpose.
    write(root.filePath("Legal/Terms.md"), "\xef\xbb\xbf# Terms\n");
    EXPECT_EQ(LegalDocumentLoader(root.path()).body(LegalDocument::terms), QStringLiteral("\uFEFF# Terms\n"));
}
