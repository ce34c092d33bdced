/*
 * Checks that secrets stored in the desktop keyring outlive the process that wrote them. A parent
 * test writes an entry, then starts this same executable again with a gtest filter and environment
 * variables, so the value has to come out of the keyring and not out of shared memory. One parent
 * and child pair works on the store class directly, the other goes through the credential layer.
 * The KeyringChild tests skip themselves when their variables are not set, and the parents delete
 * their entry at the end and check that it is gone.
 */
#include "chat/Keychain.h"
#include "chat/ProviderCredentials.h"
#include "chat/ProviderID.h"
#include "platform/KeychainStore.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
const QString kService = QStringLiteral("org.quorspan.Quorspan.test.secrets");
}

TEST(SecretServiceKeychain, WritesListsReadsFromAnotherProcessAndDeletes)
{
    SecretServiceKeychainStore store;
    const QString account = QStringLiteral("llm_key_openai");
    // An interrupted run may have left the item behind. The result is ignored, since NotFound is
    // just as good here.
    store.remove(kService, account);

    auto written = store.write(kService, account, QByteArray("sk-test-first"));
    ASSERT_EQ(written.status, KeychainStore::Status::Success) << qPrintable(written.error);
    // Writing again replaces in place: one item, the second value.
    written = store.write(kService, account, QByteArray("sk-test-second"));
    ASSERT_EQ(written.status, KeychainStore::Status::Success) << qPrintable(written.error);

    const auto listed = store.accounts(kService);
    ASSERT_EQ(listed.status, KeychainStore::Status::Success);
    EXPECT_EQ(listed.accounts, QStringList{account});

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORSPAN_KEYRING_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUORSPAN_KEYRING_CHILD_ACCOUNT"), account);
    child.setProcessEnvironment(env);
    // The filter also selects WarmUpAndResolve, which skips itself because this parent sets no
    // QUORSPAN_KEYRING_CHILD_PROVIDER.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KeyringChild.*")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().constData();
    // The exit code is 0 for a skipped test too, so only the printed value proves that the child
    // read the item.
    EXPECT_TRUE(child.readAllStandardOutput().contains("VALUE=sk-test-second"));

    EXPECT_EQ(store.remove(kService, account).status, KeychainStore::Status::Success);
    EXPECT_EQ(store.read(kService, account).status, KeychainStore::Status::NotFound);
    EXPECT_EQ(store.remove(kService, account).status, KeychainStore::Status::NotFound);
    EXPECT_TRUE(store.accounts(kService).accounts.isEmpty());
}

// Runs only in the child process started above.
TEST(KeyringChild, Read)
{
    const QString account = qEnvironmentVariable("QUORSPAN_KEYRING_CHILD_ACCOUNT");
    if (account.isEmpty() || !qEnvironmentVariableIsSet("QUORSPAN_KEYRING_CHILD"))
        GTEST_SKIP() << "child-process helper";
    SecretServiceKeychainStore store;
    const auto read = store.read(kService, account);
    ASSERT_EQ(read.status, KeychainStore::Status::Success) << qPrintable(read.error);
    std::printf("VALUE=%s\n", read.data.constData());
}

// Provider keys through the credential layer: stored trimmed by one process, found by the
// warm-up listing and resolved by a fresh one, then deleted.
TEST(SecretServiceCredentials, StoredKeyIsWarmedAndResolvedByANewProcessThenDeleted)
{
    KeychainStore::install(nullptr); // the desktop keyring of this private session
    const QString id = QStringLiteral("gemini");
    const QString name = ProviderID::keyName(id);
    // nullopt deletes the key; this has to return true whether or not an earlier run left one.
    ASSERT_TRUE(Keychain::set(std::nullopt, name));
    ASSERT_TRUE(Keychain::set(QStringLiteral("  sk-test-gemini-key \n"), name));
    EXPECT_TRUE(Keychain::copyAccounts().contains(name));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORSPAN_KEYRING_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUORSPAN_KEYRING_CHILD_PROVIDER"), id);
    // The key without the blanks and the newline that were given to set.
    env.insert(QStringLiteral("QUORSPAN_KEYRING_CHILD_EXPECT"), QStringLiteral("sk-test-gemini-key"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KeyringChild.WarmUpAndResolve")});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QByteArray output = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << output.constData() << child.readAllStandardError().constData();
    // A child that skipped would report 0 passed tests and still exit with 0.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();

    EXPECT_TRUE(Keychain::set(std::nullopt, name));
    EXPECT_EQ(Keychain::copyString(name), std::nullopt);
    EXPECT_FALSE(Keychain::copyAccounts().contains(name));
}

// Runs only in the child process started above.
TEST(KeyringChild, WarmUpAndResolve)
{
    const QString id = qEnvironmentVariable("QUORSPAN_KEYRING_CHILD_PROVIDER");
    if (id.isEmpty() || !qEnvironmentVariableIsSet("QUORSPAN_KEYRING_CHILD"))
        GTEST_SKIP() << "child-process helper";
    ProviderCredentials::warmKnownProviders();
    EXPECT_EQ(ProviderCredentials::cachedStatuses().value(id), true);
    EXPECT_EQ(ProviderCredentials::cachedStatuses().value(QStringLiteral("openai")), false);
    // Warm-up learns that a key exists without putting one in the key cache, which is still empty
    // before resolve.
    EXPECT_TRUE(ProviderCredentials::cachedKeyIDs().isEmpty());

    // resolve is awaited as a coroutine; waitFor runs an event loop until it is done.
    const auto auth = QCoro::waitFor(ProviderCredentials::resolve(id));
    ASSERT_TRUE(auth.has_value());
    EXPECT_EQ(auth->apiKey, qEnvironmentVariable("QUORSPAN_KEYRING_CHILD_EXPECT"));
}
