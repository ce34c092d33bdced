/*
 * Covers both keychain stores: the in-memory one through its full read, write, remove and list
 * behaviour, the Secret Service one only through its availability check. The in-memory store's
 * failure switches are tested as well, since they simulate a keyring that refuses writes or cannot
 * be reached. The Secret Service cases use a dead address or a private bus, so the user's real
 * keyring is not touched.
 */
#include "PrivateBus.h"

#include "platform/KeychainStore.h"

#include <gtest/gtest.h>

TEST(MemoryKeychainStore, BehavesLikeTheKeyringContract)
{
    MemoryKeychainStore store;
    const QString service = QStringLiteral("svc");
    // On an empty store, reading, listing and removing all report NotFound, which keeps "nothing
    // there" distinct from Failure.
    EXPECT_EQ(store.read(service, "a").status, KeychainStore::Status::NotFound);
    EXPECT_EQ(store.accounts(service).status, KeychainStore::Status::NotFound);
    EXPECT_EQ(store.remove(service, "a").status, KeychainStore::Status::NotFound);

    ASSERT_EQ(store.write(service, "a", "1").status, KeychainStore::Status::Success);
    ASSERT_EQ(store.write(service, "b", "2").status, KeychainStore::Status::Success);
    // Writing an existing account replaces its data: the listing below still has two accounts, and
    // "a" now reads "3".
    ASSERT_EQ(store.write(service, "a", "3").status, KeychainStore::Status::Success);
    EXPECT_EQ(store.accounts(service).accounts, (QStringList{"a", "b"}));
    EXPECT_EQ(store.read(service, "a").data, "3");
    // Accounts are kept per service, so the entries of "svc" do not show under another name.
    EXPECT_TRUE(store.accounts("other").accounts.isEmpty());

    store.failWrites = true;
    EXPECT_EQ(store.write(service, "a", "4").status, KeychainStore::Status::Failure);
    store.failWrites = false;
    EXPECT_EQ(store.read(service, "a").data, "3"); // a failed write keeps the old value
}

TEST(MemoryKeychainStore, UnavailableFailsEveryCall)
{
    MemoryKeychainStore store;
    ASSERT_EQ(store.write("svc", "a", "1").status, KeychainStore::Status::Success);
    EXPECT_TRUE(store.isAvailable());
    // Hides the stored data without erasing it: once the switch is off again, "a" still reads "1".
    store.unavailable = true;
    EXPECT_FALSE(store.isAvailable());
    EXPECT_EQ(store.read("svc", "a").status, KeychainStore::Status::Failure);
    EXPECT_EQ(store.write("svc", "a", "2").status, KeychainStore::Status::Failure);
    EXPECT_EQ(store.remove("svc", "a").status, KeychainStore::Status::Failure);
    EXPECT_EQ(store.accounts("svc").status, KeychainStore::Status::Failure);
    store.unavailable = false;
    EXPECT_EQ(store.read("svc", "a").data, QByteArray("1"));
}

TEST(SecretServiceKeychainStore, NoBusMeansUnavailable)
{
    SecretServiceKeychainStore store(QStringLiteral("unix:path=/nonexistent/quorspan-no-bus"));
    EXPECT_FALSE(store.isAvailable());
}

TEST_F(PrivateBusTest, NoKeyringServiceMeansUnavailable)
{
    SecretServiceKeychainStore store(m_address);
    EXPECT_FALSE(store.isAvailable());
    // Someone owning the keyring's name is enough to count as present.
    QDBusConnection owner = connect(QStringLiteral("keyring-owner"));
    ASSERT_TRUE(owner.registerService(QStringLiteral("org.freedesktop.secrets")));
    // The same store answered false a moment ago, so availability must be looked up again on each
    // call and not remembered.
    EXPECT_TRUE(store.isAvailable());
}
