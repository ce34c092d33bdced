/*
 * Checks how secrets are stored, read, listed and deleted through Keychain, with an in-memory
 * store in place of the system keyring. The fixture installs that store before each test and takes
 * it out afterwards, so tests can write through Keychain and look into the store, or the other way
 * round. Switches on the store make writes, reads or lists fail, and the reported Status then
 * tells a failure from an entry that is not there.
 */
#include "chat/Keychain.h"

#include "platform/AppInfo.h"

#include "LogLines.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
using Status = KeychainStore::Status;

class KeychainTest : public ::testing::Test {
protected:
    // Installs a pointer to a member of the fixture, so TearDown has to clear it before the
    // fixture and its store are destroyed. GoogleTest builds a new fixture for each test, so no
    // entry or failure switch carries over.
    void SetUp() override { KeychainStore::install(&store); }
    void TearDown() override { KeychainStore::install(nullptr); }

    // Reads the raw bytes past Keychain's own text handling, so a test sees exactly what was
    // written. The status is dropped.
    QByteArray stored(const QString& name) { return store.read(Keychain::service(), name).data; }

    MemoryKeychainStore store;
};
}

TEST_F(KeychainTest, ServiceIsTheApplicationsOwn)
{
    EXPECT_EQ(Keychain::service(), AppInfo::appId() + QStringLiteral(".secrets"));
}

TEST_F(KeychainTest, CommitActionTellsDeleteUnchangedAndStoreApart)
{
    struct Case {
        // No value asks for deletion, while a blank string leaves the entry alone; mixing the two
        // up would delete a key when a field is empty.
        std::optional<QString> value;
        Keychain::CommitAction expected;
    };
    // Only the ends are trimmed: "  sk-abc \n" is stored as "sk-abc", but "sk a b" keeps its inner
    // spaces. The line separator U+2028 counts as white space too.
    const std::vector<Case> cases = {
        {std::nullopt, Keychain::CommitAction::remove()},
        {QString(), Keychain::CommitAction::unchanged()},
        {QStringLiteral(" \t\r\n \u2028"), Keychain::CommitAction::unchanged()},
        {QStringLiteral("  sk-abc \n"), Keychain::CommitAction::store(QStringLiteral("sk-abc"))},
        {QStringLiteral("sk a b"), Keychain::CommitAction::store(QStringLiteral("sk a b"))},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Keychain::commitAction(c.value) == c.expected) << qPrintable(c.value.value_or("<none>"));
}

TEST_F(KeychainTest, SetStoresTrimmedReplacesInPlaceAndDeletes)
{
    const QString name = QStringLiteral("llm_key_openai");
    // Deleting what is not there succeeds.
    EXPECT_TRUE(Keychain::set(std::nullopt, name));

    EXPECT_TRUE(Keychain::set(QStringLiteral("\n  sk-first  \n"), name));
    EXPECT_EQ(stored(name), QByteArray("sk-first"));

    // A blank value changes nothing.
    EXPECT_TRUE(Keychain::set(QStringLiteral("  \n"), name));
    EXPECT_EQ(stored(name), QByteArray("sk-first"));

    EXPECT_TRUE(Keychain::set(QStringLiteral("sk-second"), name));
    // One name in the list shows that the second key replaced the first instead of adding an
    // entry.
    EXPECT_EQ(Keychain::copyAccounts(), QStringList{name});
    EXPECT_EQ(Keychain::copyString(name), QStringLiteral("sk-second"));

    EXPECT_TRUE(Keychain::set(std::nullopt, name));
    // Starts as Success so that NotFound can only come from the call itself.
    Status status = Status::Success;
    EXPECT_EQ(Keychain::copyString(name, Keychain::SyncScope::Local, &status), std::nullopt);
    EXPECT_EQ(status, Status::NotFound);
}

TEST_F(KeychainTest, FailedWriteKeepsTheOldKeyAndNeverLogsEitherKey)
{
    const QString name = QStringLiteral("llm_key_gemini");
    // The old key has to be in place before writes start to fail.
    ASSERT_TRUE(Keychain::set(QStringLiteral("sk-old-secret"), name));
    store.failWrites = true;

    LogLines log;
    const auto logText = [&log] { return log.lines().join(QLatin1Char('\n')); };
    EXPECT_FALSE(Keychain::set(QStringLiteral("sk-new-secret"), name));
    // Deleting counts as a write here, so it fails as well and the old key stays.
    EXPECT_FALSE(Keychain::set(std::nullopt, name));

    EXPECT_EQ(stored(name), QByteArray("sk-old-secret"));
    EXPECT_TRUE(logText().contains(name)) << qPrintable(logText());
    // Searches for the start of the key, so a shortened key in the log would be caught too.
    EXPECT_FALSE(logText().contains(QStringLiteral("sk-new"))) << qPrintable(logText());
    EXPECT_FALSE(logText().contains(QStringLiteral("sk-old"))) << qPrintable(logText());
}

TEST_F(KeychainTest, CopyStringReturnsStoredTextUntrimmedAndRejectsWhatIsNotUtf8)
{
    struct Case {
        QByteArray data;
        std::optional<QString> expected;
    };
    // The bytes c3 a9 are one whole letter in UTF-8. ff and fe never occur in it, and a c3 at the
    // end lacks its second byte; such data gives no value at all rather than a text with
    // replacement characters.
    const std::vector<Case> cases = {
        {QByteArray("  sk-spaced \n"), QStringLiteral("  sk-spaced \n")},
        {QByteArray("cl\xc3\xa9"), QStringLiteral("cl\u00e9")},
        {QByteArray("bad\xff\xfe"), std::nullopt},
        {QByteArray("cut\xc3"), std::nullopt},
    };
    const QString name = QStringLiteral("llm_key_custom");
    for (const Case& c : cases) {
        // Writes to the store directly, because Keychain::set would trim the spaces and takes
        // text, not arbitrary bytes.
        store.write(Keychain::service(), name, c.data);
        EXPECT_EQ(Keychain::copyString(name), c.expected) << c.data.toHex().constData();
    }
}

TEST_F(KeychainTest, FailuresReadAsAbsentButReportTheirStatus)
{
    // The key does exist, so the empty results below come from the failing store.
    ASSERT_TRUE(Keychain::set(QStringLiteral("sk-1"), QStringLiteral("llm_key_groq")));
    store.failReads = true;
    store.failLists = true;

    Status readStatus = Status::Success;
    EXPECT_EQ(Keychain::copyString(QStringLiteral("llm_key_groq"), Keychain::SyncScope::Local, &readStatus),
              std::nullopt);
    EXPECT_EQ(readStatus, Status::Failure);

    Status listStatus = Status::Success;
    EXPECT_TRUE(Keychain::copyAccounts(Keychain::SyncScope::Local, &listStatus).isEmpty());
    EXPECT_EQ(listStatus, Status::Failure);
}

TEST_F(KeychainTest, AccountsListOnlyThisServiceInKeyringOrder)
{
    Status status = Status::Success;
    // An empty keyring gives the same empty list as a failed listing; only the status, NotFound
    // here, differs.
    EXPECT_TRUE(Keychain::copyAccounts(Keychain::SyncScope::Local, &status).isEmpty());
    EXPECT_EQ(status, Status::NotFound);

    store.write(QStringLiteral("some.other.app.secrets"), QStringLiteral("llm_key_mistral"), "x");
    ASSERT_TRUE(Keychain::set(QStringLiteral("k1"), QStringLiteral("llm_key_openai")));
    ASSERT_TRUE(Keychain::set(QStringLiteral("k2"), QStringLiteral("llm_key_anthropic")));
    // Listing the names must not read any secret, so the read count has to stay the same. The
    // expected order is that of storing, not of the alphabet.
    const int readsBefore = store.readCount;
    EXPECT_EQ(Keychain::copyAccounts(), (QStringList{QStringLiteral("llm_key_openai"), QStringLiteral("llm_key_anthropic")}));
    EXPECT_EQ(store.readCount, readsBefore);
}
