/*
 * Checks the page that tells the user where requests go: the provider's name, its destination, an
 * example path, the routing text and the release stamp. The fixture installs in-memory stores,
 * builds an engine over them and binds the page, after which most tests change the engine and read
 * the page's texts. With routing off the page names the provider the manual choice resolves to,
 * and with routing on the one a request would be routed to. The last test calls the static
 * decision function directly with plain values.
 */
#include "TestSupport.h"

#include "chat/ProviderBrand.h"
#include "chat/ProviderCredentials.h"
#include "engine/AgentEngine.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "ui/models/ProviderPrivacy.h"
#include "ui/settings/TrustCenterModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {
// An engine over empty in-memory preferences and keyring; it never sends a request.
class TrustCenterModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both stores are installed and the credential caches emptied before the engine is built,
        // so it starts from empty stores and not from what an earlier test left in the process.
        PreferenceStore::install(&prefs);
        KeychainStore::install(&keychain);
        ProviderCredentials::resetCachesForTesting();
        engine = std::make_unique<AgentEngine>();
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up
        // Blank version and build make the release stamp predictable: each shows as a dash,
        // whatever the test program itself reports.
        trust.setAppVersion({});
        trust.setAppBuild({});
        trust.setEngine(engine.get());
    }
    void TearDown() override
    {
        // The page is a member and outlives the engine, so it lets go of it first. The stores are
        // uninstalled last, since the engine may still use them while it is being destroyed.
        trust.setEngine(nullptr);
        engine.reset();
        ProviderCredentials::resetCachesForTesting();
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }

    // Members are destroyed in reverse order, so the stores declared here outlive the engine and
    // the page even if a test ends early.
    PreferenceStore prefs;
    MemoryKeychainStore keychain;
    std::unique_ptr<AgentEngine> engine;
    TrustCenterModel trust;
};
}

TEST_F(TrustCenterModelTest, NothingStoredAndNothingConnected)
{
    EXPECT_EQ(trust.providerName(), QStringLiteral("No provider connected"));
    EXPECT_EQ(trust.destination(), QStringLiteral("Nothing is sent until you connect a provider"));
    EXPECT_EQ(trust.requestsPillarDetail(), QStringLiteral("Example path right now: none \u2014 no provider is connected."));
    EXPECT_EQ(trust.destinationAccessibilityLabel(),
              QStringLiteral("Active destination No provider connected, Nothing is sent until you connect a provider"));
    EXPECT_EQ(trust.smartRoutingText(), QStringLiteral("Off \u00B7 manual model"));
    // Joining label and value lets a single comparison cover the texts, their order and the number
    // of rows.
    QStringList stamp;
    for (const LabeledRow& row : trust.releaseStamp()->items())
        stamp.append(row.label + QLatin1Char('=') + row.value);
    EXPECT_EQ(stamp, (QStringList{"App=\u2014 (\u2014)", "Policy=smart-route-2.1", "Catalog=2026.07.25",
                                  "Observation epoch=1", "Policy changes=None"}));
}

// The page names the provider a request is really handed to: the engine's resolution of the
// stored choice, and whether it is connected; never a provider only because it is the default.
TEST_F(TrustCenterModelTest, DestinationIsTheResolvedProviderConnectedOrNot)
{
    // Name and host come from the same helpers the application provides, so the cases test which
    // provider is chosen and not how it is worded.
    const QString claude = ProviderBrand::friendlyNameForID("anthropic");
    const QString anthropicHost = QStringLiteral("Direct to ") + ProviderPrivacy::shortHost("anthropic");
    const QString notConnected = QStringLiteral("Not connected \u00B7 nothing is sent until its key is added (");
    struct Case {
        const char* what;
        const char* key;       // the one provider with a stored key
        const char* active;    // the stored active provider; null leaves the default
        const char* customURL; // null leaves the default
        QString name;
        QString destination;
        QString pillar;
    };
    // In the first case only custom has a key, yet the choice is still anthropic, so the page
    // names that and says it is not connected. In the third an unknown stored ID resolves to
    // anthropic, which has a key and is therefore a live destination. In the last the file address
    // is no web address, so the page reports no provider at all despite the stored key.
    const Case cases[] = {
        {"only the custom endpoint connected, nothing chosen", "custom", nullptr, nullptr, claude,
         notConnected + anthropicHost + QLatin1Char(')'), QStringLiteral("Example path right now: none \u2014 ") + claude
             + QStringLiteral(" is not connected.")},
        {"the custom endpoint chosen", "custom", "custom", nullptr, QStringLiteral("Custom"),
         QStringLiteral("Direct to your custom endpoint"),
         QStringLiteral("Example path right now: Direct to your custom endpoint.")},
        {"a provider that is not offered", "anthropic", "no-such-provider", nullptr, claude, anthropicHost,
         QStringLiteral("Example path right now: ") + anthropicHost + QLatin1Char('.')},
        {"the custom endpoint chosen without a web address", "custom", "custom", "file:///etc/passwd",
         QStringLiteral("No provider connected"), QStringLiteral("Nothing is sent until you connect a provider"),
         QStringLiteral("Example path right now: none \u2014 no provider is connected.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the key of the one provider named by the case and removes the other's, so no key is
        // carried over from the case before.
        for (const QString& id : {QStringLiteral("custom"), QStringLiteral("anthropic")})
            ASSERT_TRUE(engine->setProviderAPIKey(id == QLatin1String(c.key) ? std::optional<QString>(QStringLiteral("sk-1"))
                                                                             : std::nullopt, id));
        // The defaults are written out where a case names nothing, because the engine is shared by
        // all cases and would otherwise keep the previous choice and address.
        engine->setActiveProviderID(c.active ? QString::fromUtf8(c.active) : QStringLiteral("anthropic"));
        engine->setCustomBaseURL(c.customURL ? QString::fromUtf8(c.customURL) : AgentEngine::defaultCustomBaseURL());
        EXPECT_EQ(trust.providerName(), c.name);
        EXPECT_EQ(trust.destination(), c.destination);
        EXPECT_EQ(trust.requestsPillarDetail(), c.pillar);
    }
}

TEST_F(TrustCenterModelTest, VidodUraraRowFollowsTheSwitchAndProfile)
{
    // The spy is attached before the switch is turned on, so that change is counted as well.
    QSignalSpy changes(&trust, &TrustCenterModel::changed);
    engine->setSmartRoutingEnabled(true);
    // An older label such as "Budget Mode" and a raw value such as "fastest" are both understood,
    // and a text that matches no profile reads as Balanced.
    const std::pair<const char*, const char*> cases[] = {
        {"Budget Mode", "On \u00B7 Budget"}, {"highestQuality", "On \u00B7 Best"}, {"fastest", "On \u00B7 Fast"},
        {"something else", "On \u00B7 Balanced"},
    };
    for (const auto& [stored, text] : cases) {
        engine->setRoutingStrategyRaw(QString::fromUtf8(stored));
        EXPECT_EQ(trust.smartRoutingText(), QString::fromUtf8(text)) << stored;
    }
    engine->setActiveProviderID(QStringLiteral("custom"));
    // The switch, each profile and the provider each told the page to redraw.
    EXPECT_GE(changes.count(), 6);
}

// With Vidod Urara on the page names where it sends the next request, which is never a provider
// without a key only because it is the stored or the default choice.
TEST_F(TrustCenterModelTest, WithVidodUraraOnTheDestinationIsWhereItRoutes)
{
    // The custom endpoint counts as connected with a base URL the user stored, and its key.
    engine->setCustomBaseURL(QStringLiteral("http://127.0.0.1:9/v1"));
    ASSERT_TRUE(engine->setProviderAPIKey(QStringLiteral("sk-1"), QStringLiteral("custom")));
    engine->setSmartRoutingEnabled(true);
    // The stored choice was not touched and is still anthropic, which has no key. Custom is named
    // because it is the one provider a request can be routed to.
    EXPECT_EQ(trust.activeProviderID(), QStringLiteral("custom"));
    EXPECT_EQ(trust.providerName(), QStringLiteral("Custom"));
    EXPECT_EQ(trust.destination(), QStringLiteral("Direct to your custom endpoint"));
    EXPECT_EQ(trust.requestsPillarDetail(), QStringLiteral("Example path right now: Direct to your custom endpoint."));

    // Switched off, the manual choice holds again, connected or not.
    engine->setSmartRoutingEnabled(false);
    // Routing did not overwrite the manual choice, so it reappears unchanged and is reported as
    // not connected.
    EXPECT_EQ(trust.activeProviderID(), QStringLiteral("anthropic"));
    EXPECT_FALSE(trust.isActiveProviderConnected());
}

// The function takes all it needs as arguments, so cases can pair a past decision with connections
// that have changed since, without making the engine route anything.
TEST_F(TrustCenterModelTest, DestinationProviderFollowsTheRouteThenTheConnectedChoice)
{
    struct Case {
        const char* what;
        bool routed;
        const char* lastRoute; // "" without a decision
        const char* manual;
        QSet<QString> connected;
        const char* expected;
    };
    // The order matters: the connected providers come as an unordered set, so "first connected" is
    // decided by this list.
    const QStringList offered{"anthropic", "openai", "custom"};
    // By hand, the last decision is ignored. Routed, a decision counts only while its provider is
    // connected: with openai decided but just anthropic connected, the result is the manual
    // anthropic. With no decision and anthropic not connected, the search through the offered
    // providers ends at custom. With nothing connected the manual choice is still returned, so the
    // result is not empty.
    const Case cases[] = {
        {"by hand: the manual provider, connected or not", false, "openai", "anthropic", {"openai"}, "anthropic"},
        {"routed: the provider of the last decision", true, "openai", "anthropic", {"openai", "anthropic"}, "openai"},
        {"routed: a decision's provider since disconnected", true, "openai", "anthropic", {"anthropic"}, "anthropic"},
        {"routed, no decision: the manual provider when connected", true, "", "openai", {"custom", "openai"}, "openai"},
        {"routed, no decision, manual not connected: the first connected", true, "", "anthropic", {"custom"}, "custom"},
        {"routed, nothing connected: the manual provider", true, "", "anthropic", {}, "anthropic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TrustCenterModel::destinationProviderID(c.routed, QString::fromUtf8(c.lastRoute), QString::fromUtf8(c.manual),
                                                          offered, c.connected),
                  QString::fromUtf8(c.expected));
    }
}
