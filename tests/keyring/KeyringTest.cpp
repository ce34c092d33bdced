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
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KeyringChild.*")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().constData();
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
