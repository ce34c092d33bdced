/*
 * Checks that the connect page's labels follow the keys stored in the engine. The page's model and
 * the flow model share the fixture's one engine. A test changes keys through that engine and then
 * compares the model's whole visible state with expectState, which also holds the flow at page 1.
 * No test refreshes the model by hand, so a passing check means it followed the engine itself.
 */
#include "OnboardingFixture.h"

#include "chat/ProviderBrand.h"
#include "ui/onboarding/ConnectOnboardingModel.h"
#include "ui/onboarding/OnboardingFlowModel.h"

#include <QSignalSpy>

namespace {

class ConnectOnboardingModelTest : public OnboardingFixture {
protected:
    // The base class comes first because it installs the stores that the engine works over.
    // makeEngine then fills the engine pointer that the flow takes on the next line.
    void SetUp() override
    {
        OnboardingFixture::SetUp();
        model.setEngine(&makeEngine());
        flow.setEngine(engine.get());
        flow.advance(); // on the connect page
    }
    // A failed ASSERT in a helper returns from the helper alone, so the test body still runs on.
    // Passing std::nullopt instead of a key, as removeKey does, removes the stored one.
    void storeKey(const QString& id) { ASSERT_TRUE(engine->setProviderAPIKey(QStringLiteral("sk-test"), id)); }
    void removeKey(const QString& id) { ASSERT_TRUE(engine->setProviderAPIKey(std::nullopt, id)); }

    struct Expected {
        bool connected;
        QString label; // checked only while connected
        QString primary;
        bool setUpLater;
    };
    void expectState(const Expected& expected)
    {
        EXPECT_EQ(model.connected(), expected.connected);
        if (expected.connected) {
            EXPECT_EQ(model.connectedLabel(), expected.label);
        }
        EXPECT_EQ(model.primaryLabel(), expected.primary);
        EXPECT_EQ(model.showsSetUpLater(), expected.setUpLater);
        EXPECT_EQ(flow.page(), 1); // the page changes its content, never the flow's page
    }

    // TearDown resets the engine before these members are destroyed, so both models outlive the
    // engine they were given.
    ConnectOnboardingModel model;
    OnboardingFlowModel flow;
};

TEST_F(ConnectOnboardingModelTest, FollowsTheStoredKeys)
{
    QSignalSpy changed(&model, &ConnectOnboardingModel::stateChanged);
    const Expected unconnected{false, {}, "Choose a provider", true};
    expectState(unconnected);

    storeKey("anthropic");
    // At least one signal is required, not an exact number, so the model may announce one key
    // change in several steps.
    EXPECT_GT(changed.count(), 0);
    expectState({true, "Connected: " + engine->provider("anthropic")->displayName(), "Connect another provider", false});

    removeKey("anthropic");
    expectState(unconnected);
}

TEST_F(ConnectOnboardingModelTest, NamesFollowTheEngineOrderNotTheOrderOfTheKeys)
{
    // The keys go in as gemini, then openai, the reverse of the expected label, so a list kept in
    // storing order would fail.
    storeKey("gemini");
    storeKey("openai");
    const QString gemini = ProviderBrand::friendlyNameForID("gemini");
    // If the two names were equal, the label check below could not tell which of them the model
    // uses.
    EXPECT_NE(gemini, engine->provider("gemini")->displayName()); // the brand's shorter name
    expectState({true, "Connected: " + engine->provider("openai")->displayName() + ", " + gemini,
                 "Connect another provider", false});
}

TEST_F(ConnectOnboardingModelTest, OnlyTheCustomEndpointReadsProviderReady)
{
    engine->setCustomBaseURL(QStringLiteral("http://127.0.0.1:8080/v1")); // the endpoint needs an address
    ASSERT_NE(engine->provider("custom"), nullptr);
    storeKey("custom");
    // The custom endpoint adds no name to the list, yet the page counts as connected and falls
    // back to the fixed words.
    EXPECT_EQ(model.connectedProviderNames(), QString());
    expectState({true, "Connected: Provider ready", "Connect another provider", false});
}

} // namespace
