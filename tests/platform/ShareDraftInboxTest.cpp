/*
 * Checks that a draft another program leaves in a shared file is handed over at most once.
 * consume() reads the file anew on each call; when it finds usable text it returns that text
 * unchanged and rewrites the file without the draft and its date, otherwise it returns nullopt and
 * leaves the bytes alone. It accepts both the typed form made by PreferenceStore::toJson and a
 * plain JSON object. The tests share the one path given by ShareDraftInbox::filePath(), so they
 * must not run side by side on the same file.
 */
#include "platform/AtomicFile.h"
#include "platform/PreferenceStore.h"
#include "platform/ShareDraftInbox.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Writes the shared store as the sending program would.
void sendStore(const QVariantMap& values)
{
    // ASSERT_TRUE returns only from this helper, so after a failed write the calling test still
    // goes on.
    ASSERT_TRUE(AtomicFile::write(ShareDraftInbox::filePath(), PreferenceStore::toJson(values)));
}

QByteArray storeBytes()
{
    QFile file(ShareDraftInbox::filePath());
    // An absent file and an empty one both come back as empty bytes, which is why the "no file"
    // case below asks QFile::exists instead.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A store that does not decode comes out as an empty map, so a comparison with a non-empty map
// still fails on damage.
QVariantMap storeValues() { return PreferenceStore::fromJson(storeBytes()).value_or(QVariantMap{}); }

const QVariant stamp = QVariant(qint64(1700000000));
const QString other = QStringLiteral("unrelatedKey");

struct UntouchedCase {
    const char* name;
    std::optional<QByteArray> fileBytes; // nullopt: no file at all
};

QByteArray encoded(const QVariantMap& values) { return PreferenceStore::toJson(values); }
}

// Removes the file on both sides of a test: before, so that nothing left at the shared path is
// taken for a draft, and after, so that the next user of the path starts without one.
class ShareDraftInboxTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(ShareDraftInbox::filePath()); }
    void TearDown() override { QFile::remove(ShareDraftInbox::filePath()); }
};

// Every case where nothing is handed over leaves the store byte for byte as it was, also on a
// second call.
TEST_F(ShareDraftInboxTest, NothingToTakeLeavesTheStoreAlone)
{
    // The row with "int":"12x" holds a usable draft, yet nothing is taken: one value that does not
    // decode blocks the handover from the whole store.
    const UntouchedCase cases[] = {
        {"no file", std::nullopt},
        {"no draft key", encoded({{other, true}, {ShareDraftInbox::draftDateKey, stamp}})},
        {"only spaces and newlines",
         encoded({{ShareDraftInbox::draftKey, QStringLiteral("  \n\t \n ")}, {ShareDraftInbox::draftDateKey, stamp}})},
        {"empty text", encoded({{ShareDraftInbox::draftKey, QString()}, {ShareDraftInbox::draftDateKey, stamp}})},
        {"a number, not text", encoded({{ShareDraftInbox::draftKey, 42}, {ShareDraftInbox::draftDateKey, stamp}})},
        {"a list, not text",
         encoded({{ShareDraftInbox::draftKey, QVariantList{QStringLiteral("hello")}}, {ShareDraftInbox::draftDateKey, stamp}})},
        {"corrupt file", QByteArray("{\"format\":1,\"values\":{\"shareExtensionDraft\":")},
        {"another value that does not decode",
         QByteArray(R"({"format":1,"values":{"shareExtensionDraft":{"string":"hello"},"kept":{"int":"12x"}}})")},
        {"plain form, blank text", QByteArray("{\"shareExtensionDraft\": \" \\n \", \"shareExtensionDraftAt\": 1}")},
        {"plain form, a number", QByteArray("{\"shareExtensionDraft\": 7}")},
        {"a JSON list", QByteArray("[\"shareExtensionDraft\", \"hello\"]")},
    };
    for (const UntouchedCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The fixture clears the file once per test, not once per row, so each row first drops
        // what the row before it wrote.
        QFile::remove(ShareDraftInbox::filePath());
        if (row.fileBytes) {
            ASSERT_TRUE(AtomicFile::write(ShareDraftInbox::filePath(), *row.fileBytes));
        }

        EXPECT_EQ(ShareDraftInbox::consume(), std::nullopt);
        EXPECT_EQ(ShareDraftInbox::consume(), std::nullopt);

        if (row.fileBytes) {
            EXPECT_EQ(storeBytes(), *row.fileBytes);
        } else {
            EXPECT_FALSE(QFile::exists(ShareDraftInbox::filePath()));
        }
    }
}

TEST_F(ShareDraftInboxTest, ADraftIsHandedOverOnceUntrimmedAndBothKeysGo)
{
    sendStore({{ShareDraftInbox::draftKey, QStringLiteral("  hello  ")}, {ShareDraftInbox::draftDateKey, stamp},
               {other, QStringLiteral("kept")}});

    EXPECT_EQ(ShareDraftInbox::consume(), QStringLiteral("  hello  "));
    // The whole map is compared, so a leftover date key would fail here just as a leftover draft
    // would.
    EXPECT_EQ(storeValues(), (QVariantMap{{other, QStringLiteral("kept")}}));
    EXPECT_EQ(TestSupport::modeBits(ShareDraftInbox::filePath()), 0600);
    EXPECT_EQ(ShareDraftInbox::consume(), std::nullopt);
}

TEST_F(ShareDraftInboxTest, EachCallReadsWhatTheSenderWroteSince)
{
    sendStore({{ShareDraftInbox::draftKey, QStringLiteral("first")}, {ShareDraftInbox::draftDateKey, stamp}});
    EXPECT_EQ(ShareDraftInbox::consume(), QStringLiteral("first"));

    // The sender writes a new draft while we run; no restart, no cached copy.
    sendStore({{ShareDraftInbox::draftKey, QStringLiteral("second\nline")}, {ShareDraftInbox::draftDateKey, stamp}});
    EXPECT_EQ(ShareDraftInbox::consume(), QStringLiteral("second\nline"));
    EXPECT_EQ(ShareDraftInbox::consume(), std::nullopt);
}

// The file as the README tells other programs to write it: one plain JSON object.
TEST_F(ShareDraftInboxTest, ThePlainFileTheReadmeShowsIsReadToo)
{
    ASSERT_TRUE(AtomicFile::write(ShareDraftInbox::filePath(),
                                  R"({"shareExtensionDraft": "Summarise this page", "shareExtensionDraftAt": 1765700000})"));
    EXPECT_EQ(ShareDraftInbox::consume(), QStringLiteral("Summarise this page"));
    EXPECT_EQ(ShareDraftInbox::consume(), std::nullopt);

    // Other members stay, in the file's own form.
    ASSERT_TRUE(AtomicFile::write(ShareDraftInbox::filePath(),
                                  R"({"shareExtensionDraft": " two\nlines ", "shareExtensionDraftAt": "2026-12-14", "from": "script"})"));
    EXPECT_EQ(ShareDraftInbox::consume(), QStringLiteral(" two\nlines "));
    // Compared as parsed JSON, so spacing does not count; a rewrite in the typed form would fail,
    // because "format" and "values" would then be the members.
    EXPECT_EQ(QJsonDocument::fromJson(storeBytes()).object(), (QJsonObject{{QStringLiteral("from"), QStringLiteral("script")}}));
    EXPECT_EQ(TestSupport::modeBits(ShareDraftInbox::filePath()), 0600);
}
