/*
 * Tests what the application concludes from a provider id and the set of ids that have a stored
 * key: whether one provider is usable, how many smart routing can choose from, and which setup
 * state to show. The table tests pass the connected set directly, so they need no engine. The last
 * test asks the same questions of a live engine and stores keys between the calls, which shows
 * that the answers follow the keyring.
 */
#include "ModelsEngineFixture.h"

#include "ui/models/ProviderReadiness.h"
#include "ui/models/ProviderSetupStateResolver.h"
#include "ui/models/SmartRouteReadiness.h"

#include <gtest/gtest.h>

namespace {
// One id and connected set with the three answers expected for it. The answers have separate
// columns because they are not opposites of each other: custom without a key is ready, needs a key
// and is not connected, all at once.
struct ReadinessCase {
    const char* name;
    QString id;
    QSet<QString> connected;
    bool ready;
    bool needsKey;
    bool connectedTest;
};

TEST(ProviderReadiness, TestsOverIdAndConnectedSet)
{
    const QSet<QString> none;
    const QSet<QString> openai{QStringLiteral("openai")};
    const QSet<QString> custom{QStringLiteral("custom")};
    // Ids that begin with lower-case "apple" are ready and connected even with an empty set, the
    // bare prefix included. "Apple-pcc" misses the prefix and is treated like a provider that
    // lacks its key. Set membership also respects case: with {"openai"} connected, "OpenAI" still
    // needs a key.
    const ReadinessCase cases[] = {
        {"openai without a key", QStringLiteral("openai"), none, false, true, false},
        {"openai with a key", QStringLiteral("openai"), openai, true, false, true},
        {"custom with a key", QStringLiteral("custom"), custom, true, false, true},
        {"custom without a key is ready and needs a key", QStringLiteral("custom"), none, true, true, false},
        {"apple-pcc", QStringLiteral("apple-pcc"), none, true, false, true},
        {"the bare prefix", QStringLiteral("apple"), none, true, false, true},
        {"upper-case prefix is no Apple provider", QStringLiteral("Apple-pcc"), none, false, true, false},
        {"membership is exact", QStringLiteral("OpenAI"), openai, false, true, false},
        {"empty id", QString(), none, false, true, false},
    };
    for (const ReadinessCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProviderReadiness::isReady(c.id, c.connected), c.ready);
        EXPECT_EQ(ProviderReadiness::needsKey(c.id, c.connected), c.needsKey);
        EXPECT_EQ(ProviderReadiness::isConnected(c.id, c.connected), c.connectedTest);
    }
}

TEST(SmartRouteReadiness, CountsConnectedProvidersButNeverCustom)
{
    // custom is listed as available on purpose, so that leaving it out of the count is a rule
    // under test and not just a result of its absence.
    const QStringList available{QStringLiteral("anthropic"), QStringLiteral("openai"), QStringLiteral("gemini"),
                                QStringLiteral("custom")};
    // The count is the overlap of the available and connected ids, less custom: {custom, openai}
    // gives 1 and {openai, gemini} gives 2. {mistral} gives none because that id is not available.
    // The switch outranks the keys, so two stored keys with routing off still resolve to disabled.
    const struct {
        const char* name;
        bool on;
        QSet<QString> connected;
        SmartRouteReadiness expected;
        QString label;
    } cases[] = {
        {"off with keys stored", false, {QStringLiteral("openai"), QStringLiteral("anthropic")},
         SmartRouteReadiness::disabled(), QStringLiteral("Off")},
        {"on with only custom keyed", true, {QStringLiteral("custom")}, SmartRouteReadiness::noProviders(),
         QStringLiteral("No providers connected")},
        {"one keyed besides custom", true, {QStringLiteral("custom"), QStringLiteral("openai")},
         SmartRouteReadiness::ready(1), QStringLiteral("1 provider available")},
        {"two keyed", true, {QStringLiteral("openai"), QStringLiteral("gemini")}, SmartRouteReadiness::ready(2),
         QStringLiteral("2 providers available")},
        {"a key for a provider not in the list", true, {QStringLiteral("mistral")}, SmartRouteReadiness::noProviders(),
         QStringLiteral("No providers connected")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartRouteReadiness readiness = SmartRouteReadiness::resolve(c.on, available, c.connected);
        EXPECT_EQ(readiness, c.expected);
        // The text is checked apart from the state because the wording depends on the number: "1
        // provider" but "2 providers".
        EXPECT_EQ(readiness.label(), c.label);
    }
    // No row above resolves to unavailable, so its label is read from the value itself.
    EXPECT_EQ(SmartRouteReadiness::unavailable().label(), QStringLiteral("Unavailable"));
    EXPECT_EQ(SmartRouteReadiness::ready(12).label(), QStringLiteral("12 providers available"));
}

TEST(ProviderSetupState, ResolvedFromIdAndConnectedSet)
{
    const QSet<QString> none;
    // With an empty set the two Apple ids differ: apple-ondevice is unavailable and apple-pcc is
    // connected. custom without a key is not configured here, although ProviderReadiness::isReady
    // accepts it, so the two answers cannot stand in for each other.
    const struct {
        QString id;
        QSet<QString> connected;
        ProviderSetupState expected;
        QString label;
    } cases[] = {
        {QStringLiteral("apple-ondevice"), none, ProviderSetupState::unavailable(QStringLiteral("Unavailable")),
         QStringLiteral("Unavailable")},
        {QStringLiteral("apple-pcc"), none, ProviderSetupState::connected(), QStringLiteral("Connected")},
        {QStringLiteral("openai"), none, ProviderSetupState::notConfigured(), QStringLiteral("Not configured")},
        {QStringLiteral("custom"), none, ProviderSetupState::notConfigured(), QStringLiteral("Not configured")},
        {QStringLiteral("custom"), {QStringLiteral("custom")}, ProviderSetupState::connected(),
         QStringLiteral("Connected")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const ProviderSetupState state = ProviderSetupStateResolver::resolve(c.id, c.connected);
        EXPECT_EQ(state, c.expected);
        EXPECT_EQ(state.label(), c.label);
    }
    // These states come out of no row above, so their labels are checked on values made directly.
    EXPECT_EQ(ProviderSetupState::validating().label(), QStringLiteral("Validating"));
    EXPECT_EQ(ProviderSetupState::invalidCredential().label(), QStringLiteral("Invalid credential"));
    // The reason text takes part in equality, which is why the apple-ondevice row has to name the
    // exact text it expects.
    EXPECT_NE(ProviderSetupState::unavailable(QStringLiteral("a")), ProviderSetupState::unavailable(QStringLiteral("b")));
}

using ReadinessOverEngine = ModelsEngineFixture;

// The same engine is asked before and after each stored key. An answer remembered from the first
// call would fail the later checks.
TEST_F(ReadinessOverEngine, AKeyStoredAfterAnAnswerChangesTheNextOne)
{
    AgentEngine& agent = makeEngine({QStringLiteral("anthropic"), QStringLiteral("openai"), QStringLiteral("custom")});
    agent.setSmartRoutingEnabled(true);
    EXPECT_EQ(SmartRouteReadiness::resolve(agent), SmartRouteReadiness::noProviders());
    EXPECT_EQ(ProviderSetupStateResolver::resolve(QStringLiteral("openai"), agent), ProviderSetupState::notConfigured());
    EXPECT_FALSE(ProviderReadiness::isConnected(QStringLiteral("openai"), agent));

    // The key for custom goes in first and alone, to show that it does not make routing usable.
    storeKey(QStringLiteral("custom"));
    EXPECT_EQ(SmartRouteReadiness::resolve(agent), SmartRouteReadiness::noProviders());

    storeKey(QStringLiteral("openai"));
    EXPECT_EQ(SmartRouteReadiness::resolve(agent), SmartRouteReadiness::ready(1));
    EXPECT_EQ(ProviderSetupStateResolver::resolve(QStringLiteral("openai"), agent), ProviderSetupState::connected());
    EXPECT_TRUE(ProviderReadiness::isConnected(QStringLiteral("openai"), agent));
    EXPECT_FALSE(ProviderReadiness::needsKey(QStringLiteral("openai"), agent));

    // Three keys are stored by now, but custom is still left out, so the label says 2.
    storeKey(QStringLiteral("anthropic"));
    EXPECT_EQ(SmartRouteReadiness::resolve(agent).label(), QStringLiteral("2 providers available"));

    // The keys stay stored; only the switch changes, and it decides the result.
    agent.setSmartRoutingEnabled(false);
    EXPECT_EQ(SmartRouteReadiness::resolve(agent), SmartRouteReadiness::disabled());
}
}
