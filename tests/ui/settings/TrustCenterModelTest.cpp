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
        PreferenceStore::install(&prefs);
        KeychainStore::install(&keychain);
        ProviderCredentials::resetCachesForTesting();
        engine = std::make_unique<AgentEngine>();
        TestSupport::spinUntil([] { return false; }, 30); // the start-up warm-up
        trust.setAppVersion({});
        trust.setAppBuild({});
        trust.setEngine(engine.get());
    }
    void TearDown() override
    {
        trust.setEngine(nullptr);
        engine.reset();
        ProviderCredentials::resetCachesForTesting();
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }

    PreferenceStore prefs;
    MemoryKeychainStore keychain;
    std::unique_ptr<AgentEngine> engine;
    TrustCenterModel trust;
};
}

TEST_F(TrustCenterModelTest, NothingStored)
{
    const QString destination = QStringLiteral("Direct to ") + ProviderPrivacy::shortHost("anthropic");
    EXPECT_EQ(trust.providerName(), ProviderBrand::friendlyNameForID("anthropic"));
    EXPECT_EQ(trust.destination(), destination);
    EXPECT_EQ(trust.requestsPillarDetail(), QStringLiteral("Example path right now: ") + destination + QLatin1Char('.'));
    EXPECT_EQ(trust.destinationAccessibilityLabel(),
              QStringLiteral("Active destination ") + trust.providerName() + QStringLiteral(", ") + destination);
    EXPECT_EQ(trust.smartRoutingText(), QStringLiteral("Off \u00B7 manual model"));
    QStringList stamp;
    for (const LabeledRow& row : trust.releaseStamp()->items())
        stamp.append(row.label + QLatin1Char('=') + row.value);
    EXPECT_EQ(stamp, (QStringList{"App=\u2014 (\u2014)", "Policy=smart-route-2.1", "Catalog=2026.07.25",
                                  "Observation epoch=1", "Policy changes=None"}));
}

TEST_F(TrustCenterModelTest, DestinationsByProvider)
{
    const std::pair<const char*, const char*> cases[] = {
        {"custom", "Direct to your custom endpoint"},
        {"apple-ondevice", "On-device / Apple Private Cloud"},
        {"no-such-provider", "Direct to provider"},
    };
    for (const auto& [id, destination] : cases) {
        engine->setActiveProviderID(QString::fromUtf8(id));
        EXPECT_EQ(trust.destination(), QString::fromUtf8(destination)) << id;
        EXPECT_EQ(trust.requestsPillarDetail(), QStringLiteral("Example path right now: ") + destination + QLatin1Char('.'));
    }
}

TEST_F(TrustCenterModelTest, VidodUraraRowFollowsTheSwitchAndProfile)
{
    QSignalSpy changes(&trust, &TrustCenterModel::changed);
    engine->setSmartRoutingEnabled(true);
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
