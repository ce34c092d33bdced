#include "platform/KeychainStore.h"

#include <gtest/gtest.h>

TEST(MemoryKeychainStore, BehavesLikeTheKeyringContract)
{
    MemoryKeychainStore store;
    const QString service = QStringLiteral("svc");
    EXPECT_EQ(store.read(service, "a").status, KeychainStore::Status::NotFound);
    EXPECT_EQ(store.accounts(service).status, KeychainStore::Status::NotFound);
    EXPECT_EQ(store.remove(service, "a").status, KeychainStore::Status::NotFound);

    ASSERT_EQ(store.write(service, "a", "1").status, KeychainStore::Status::Success);
    ASSERT_EQ(store.write(service, "b", "2").status, KeychainStore::Status::Success);
    ASSERT_EQ(store.write(service, "a", "3").status, KeychainStore::Status::Success);
    EXPECT_EQ(store.accounts(service).accounts, (QStringList{"a", "b"}));
    EXPECT_EQ(store.read(service, "a").data, "3");
    EXPECT_TRUE(store.accounts("other").accounts.isEmpty());

    store.failWrites = true;
    EXPECT_EQ(store.write(service, "a", "4").status, KeychainStore::Status::Failure);
    store.failWrites = false;
    EXPECT_EQ(store.read(service, "a").data, "3"); // a failed write keeps the old value
}
