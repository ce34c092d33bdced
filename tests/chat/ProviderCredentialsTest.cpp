#include "chat/ProviderCredentials.h"

#include "chat/ProviderID.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {
using Action = Keychain::CommitAction;

class ProviderCredentialsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KeychainStore::install(&store);
        ProviderCredentials::resetCachesForTesting();
    }
    void TearDown() override
    {
        ProviderCredentials::resetCachesForTesting();
        KeychainStore::install(nullptr);
    }

    void storeRaw(const QString& id, const QByteArray& data)
    {
        store.write(Keychain::service(), ProviderID::keyName(id), data);
    }
    static std::optional<QString> resolved(const QString& id)
    {
        const auto auth = TestSupport::run(ProviderCredentials::resolve(id));
        return auth ? std::optional<QString>(auth->apiKey) : std::nullopt;
    }

    MemoryKeychainStore store;
};
}

TEST(ProviderID, KnownIdsInWalkingOrder)
{
    const QStringList expected = {"anthropic", "openai",    "deepseek",  "grok",   "mistral", "opencode",
                                  "openrouter", "longcat",  "groq",      "qwen-code", "kimi-code", "gemini",
                                  "custom",    "apple-ondevice", "apple-pcc", "apple-auto"};
    EXPECT_EQ(ProviderID::allKnown(), expected);
    EXPECT_EQ(ProviderID::keyName(QStringLiteral("qwen-code")), QStringLiteral("llm_key_qwen-code"));
    EXPECT_FALSE(ProviderID::needsKey(QStringLiteral("apple-somethingnew")));
    EXPECT_TRUE(ProviderID::needsKey(QStringLiteral("custom")));
}

TEST_F(ProviderCredentialsTest, WarmUpListsOnceAndReadsNoKey)
{
    ASSERT_TRUE(Keychain::set(QStringLiteral("sk-openai"), ProviderID::keyName("openai")));
    ASSERT_TRUE(Keychain::set(QStringLiteral("sk-gemini"), ProviderID::keyName("gemini")));
    // A blank value stores nothing and still succeeds.
    ASSERT_TRUE(Keychain::set(QStringLiteral("   "), ProviderID::keyName("mistral")));

    ProviderCredentials::warmKnownProviders();

    EXPECT_EQ(store.listCount, 1);
    EXPECT_EQ(store.readCount, 0);
    QHash<QString, bool> expected;
    for (const QString& id : ProviderID::allKnown())
        if (!id.startsWith(QLatin1String("apple")))
            expected.insert(id, id == QLatin1String("openai") || id == QLatin1String("gemini"));
    ASSERT_EQ(expected.size(), 13);
    EXPECT_EQ(ProviderCredentials::cachedStatuses(), expected);
    EXPECT_TRUE(ProviderCredentials::cachedKeyIDs().isEmpty());
}

TEST_F(ProviderCredentialsTest, AWarmUpListingOlderThanAKeyChangeLeavesTheChangeStanding)
{
    // The background listing saw the keyring before these changes; it lands after them.
    ASSERT_TRUE(Keychain::set(QStringLiteral("sk-old"), ProviderID::keyName("mistral")));
    ProviderCredentials::recordKeyChange(Keychain::commitAction(QStringLiteral("sk-new")), QStringLiteral("openai"));
    ProviderCredentials::recordKeyChange(Keychain::commitAction(std::nullopt), QStringLiteral("mistral"));

    ProviderCredentials::warmKnownProviders();

    EXPECT_TRUE(ProviderCredentials::hasKey(QStringLiteral("openai")));
    EXPECT_FALSE(ProviderCredentials::hasKey(QStringLiteral("mistral")));
    EXPECT_FALSE(ProviderCredentials::hasKey(QStringLiteral("gemini"))); // unknown until now: filled
    EXPECT_EQ(store.readCount, 0);
}

TEST_F(ProviderCredentialsTest, ResolveTrimsAndServesLaterCallsFromMemory)
{
    storeRaw("deepseek", "  sk-deep \n");
    EXPECT_EQ(resolved("deepseek"), QStringLiteral("sk-deep"));
    const int reads = store.readCount;
    EXPECT_EQ(resolved("deepseek"), QStringLiteral("sk-deep"));
    EXPECT_EQ(store.readCount, reads);
    EXPECT_EQ(ProviderCredentials::cachedStatuses().value("deepseek"), true);
}

TEST_F(ProviderCredentialsTest, ResolveWithoutUsableKeyGivesNothingAndRecordsNoKey)
{
    struct Case {
        const char* id;
        std::optional<QByteArray> stored;
    };
    const std::vector<Case> cases = {
        {"grok", std::nullopt},
        {"longcat", QByteArray(" \n\t")},
        {"groq", QByteArray("\xff\xfe")},
    };
    for (const Case& c : cases)
        if (c.stored)
            storeRaw(c.id, *c.stored);
    // Warm-up sees only account names, so an unusable item counts as present until read.
    ProviderCredentials::warmKnownProviders();
    for (const Case& c : cases) {
        EXPECT_EQ(ProviderCredentials::hasKey(c.id), c.stored.has_value()) << c.id;
        EXPECT_EQ(resolved(c.id), std::nullopt) << c.id;
        EXPECT_EQ(ProviderCredentials::cachedStatuses().value(c.id, true), false) << c.id;
        EXPECT_FALSE(ProviderCredentials::hasKey(c.id)) << c.id;
    }
    EXPECT_TRUE(ProviderCredentials::cachedKeyIDs().isEmpty());
}

TEST_F(ProviderCredentialsTest, HasKeyReadsOnceThenAnswersFromCache)
{
    storeRaw("mistral", "sk-m");
    EXPECT_TRUE(ProviderCredentials::hasKey("mistral"));
    EXPECT_TRUE(ProviderCredentials::cachedKeyIDs().isEmpty());

    store.remove(Keychain::service(), ProviderID::keyName("mistral"));
    const int reads = store.readCount;
    EXPECT_TRUE(ProviderCredentials::hasKey("mistral"));
    EXPECT_EQ(store.readCount, reads);
}

TEST_F(ProviderCredentialsTest, RecordedChangesUpdateBothCaches)
{
    storeRaw("openrouter", "sk-or");
    EXPECT_EQ(resolved("openrouter"), QStringLiteral("sk-or"));

    ProviderCredentials::recordKeyChange(Action::unchanged(), "openrouter");
    EXPECT_EQ(ProviderCredentials::cachedKeyIDs(), QStringList{"openrouter"});
    EXPECT_TRUE(ProviderCredentials::hasKey("openrouter"));

    ProviderCredentials::recordKeyChange(Action::store("sk-typed"), "openrouter");
    const int reads = store.readCount;
    EXPECT_EQ(resolved("openrouter"), QStringLiteral("sk-typed"));
    EXPECT_EQ(store.readCount, reads);

    ProviderCredentials::recordKeyChange(Action::remove(), "openrouter");
    EXPECT_FALSE(ProviderCredentials::hasKey("openrouter"));
    // The next resolve goes back to the keyring.
    EXPECT_EQ(resolved("openrouter"), QStringLiteral("sk-or"));
    EXPECT_EQ(store.readCount, reads + 1);
}

TEST_F(ProviderCredentialsTest, FailedWriteKeepsResolvingTheOldKey)
{
    const QString name = ProviderID::keyName("anthropic");
    ASSERT_TRUE(Keychain::set(QStringLiteral("sk-ant-old"), name));
    EXPECT_EQ(resolved("anthropic"), QStringLiteral("sk-ant-old"));

    store.failWrites = true;
    const auto action = Keychain::commitAction(QStringLiteral("sk-ant-new"));
    if (Keychain::set(QStringLiteral("sk-ant-new"), name))
        ProviderCredentials::recordKeyChange(action, "anthropic");
    EXPECT_EQ(resolved("anthropic"), QStringLiteral("sk-ant-old"));

    // As after a restart: empty caches, the keyring still holds the old key.
    ProviderCredentials::resetCachesForTesting();
    EXPECT_EQ(resolved("anthropic"), QStringLiteral("sk-ant-old"));
}

TEST_F(ProviderCredentialsTest, KeyringFailureIsNotRememberedAsNoKey)
{
    storeRaw("openai", "sk-openai");
    store.failLists = true;
    store.failReads = true;

    ProviderCredentials::warmKnownProviders();
    EXPECT_TRUE(ProviderCredentials::cachedStatuses().isEmpty());
    EXPECT_FALSE(ProviderCredentials::hasKey("openai"));
    EXPECT_EQ(resolved("openai"), std::nullopt);
    EXPECT_TRUE(ProviderCredentials::cachedStatuses().isEmpty());

    store.failReads = false;
    EXPECT_TRUE(ProviderCredentials::hasKey("openai"));
    EXPECT_EQ(resolved("openai"), QStringLiteral("sk-openai"));
}

namespace {
// A keyring that reads the credential caches from inside every call: a caller holding the
// caches' lock across a keyring call would deadlock here.
class ReenteringKeychain final : public KeychainStore {
public:
    ReadResult read(const QString& s, const QString& a) override { return reenter(), inner.read(s, a); }
    WriteResult write(const QString& s, const QString& a, const QByteArray& d) override { return inner.write(s, a, d); }
    WriteResult remove(const QString& s, const QString& a) override { return inner.remove(s, a); }
    ListResult accounts(const QString& s) override { return reenter(), inner.accounts(s); }
    bool isAvailable() override { return inner.isAvailable(); }

    MemoryKeychainStore inner;
    std::atomic<int> reentries{0};

private:
    void reenter()
    {
        ProviderCredentials::cachedStatuses();
        ++reentries;
    }
};
}

TEST_F(ProviderCredentialsTest, NoKeyringCallWhileTheCacheLockIsHeld)
{
    auto keyring = std::make_shared<ReenteringKeychain>();
    keyring->inner.write(Keychain::service(), ProviderID::keyName("kimi-code"), "sk-kimi");
    KeychainStore::install(keyring.get());

    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread worker([keyring, finished] {
        ProviderCredentials::warmKnownProviders();
        ProviderCredentials::recordKeyChange(Action::remove(), "kimi-code");
        ProviderCredentials::hasKey("not-a-known-provider");
        // Completes without suspending, so no event loop is needed on this thread.
        auto resolving = ProviderCredentials::resolve("kimi-code");
        *finished = true;
    });
    const bool done = TestSupport::spinUntil([&] { return finished->load(); }, 5000);
    if (done) {
        worker.join();
        EXPECT_EQ(keyring->reentries, 3);
    } else {
        // The lock stays held for good, so no later test could run.
        std::fprintf(stderr, "FAILED: a keyring call was made while the credential lock was held\n");
        std::_Exit(1);
    }
    KeychainStore::install(&store);
}
