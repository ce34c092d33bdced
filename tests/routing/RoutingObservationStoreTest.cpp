/*
 * Drives the routing observation and reliability stores through their record calls and checks both
 * the getters and the raw preference keys those calls write. reloadStores() puts new store objects
 * over the same preferences, so whatever is read after it comes from storage and not from memory.
 * Tests that seed preferences directly must therefore reload before they ask a store for the
 * values. A rate has no value until something has been counted for it, which is why the rate
 * checks distinguish nullopt from 0.0.
 */
#include "RoutingTestFixture.h"

namespace {
const QString prefix = RoutingObservationStore::prefix;
// Written out as literals, so a key renamed in the store makes the reset test fail instead of
// following the rename.
const char* const counterSuffixes[] = {"explainOpen", "avoidModel", "prefCreate", "prefRemove", "regenSmart",
                                       "rerouteSuccess", "rerouteAttempt", "decisionStable", "decisionChanged"};
// With the nine counters above, these four maps make up the thirteen keys of the reset test.
const char* const mapSuffixes[] = {"modeUsage", "contextPlan", "taskOverride", "lastWinnerByClass"};

// Keys come back sorted, because QVariantMap is a QMap. When mapValue() yields nothing, the result
// is an empty list.
QStringList storedClasses(const PreferenceStore& preferences)
{
    return preferences.mapValue(prefix + "lastWinnerByClass").value_or(QVariantMap()).keys();
}
}

TEST_F(RoutingTest, AFreshStoreIsAllZeroes)
{
    auto& store = *observations;
    for (qint64 count : {store.explainOpenCount(), store.avoidModelCount(), store.preferenceCreateCount(),
                         store.preferenceRemoveCount(), store.regenerateAfterSmartCount(), store.rerouteSuccessCount(),
                         store.rerouteAttemptCount(), store.decisionStableCount(), store.decisionChangedCount()})
        EXPECT_EQ(count, 0);
    EXPECT_TRUE(store.modeUsage().isEmpty());
    EXPECT_TRUE(store.contextPlanUsage().isEmpty());
    EXPECT_TRUE(store.taskOverrideCounts().isEmpty());
    // With no attempts there is nothing to divide by, so the rate is absent rather than 0.
    EXPECT_EQ(store.rerouteSuccessRate(), std::nullopt);
    EXPECT_EQ(store.decisionStabilityRate(), std::nullopt);
}

TEST_F(RoutingTest, CountersAndTalliesAreStoredAtOnce)
{
    auto& store = *observations;
    int notifications = 0;
    QObject::connect(&store, &RoutingObservationStore::changed, [&] { ++notifications; });
    store.recordExplainOpen();
    store.recordAvoidModel();
    store.recordRegenerateAfterSmart();
    store.recordRerouteAttempt();
    store.recordRerouteSuccess();
    store.recordMode(SmartRouteMode::PrivateMode);
    store.recordMode(SmartRouteMode::Balanced);
    store.recordMode(SmartRouteMode::Balanced);
    store.recordContextPlan(ContextRoutingStrategy::SummaryPlusRecent);
    store.recordOverride(RoutingTask::Coding, SmartRouteMode::Fast);
    // One signal for each of the ten record calls, the repeated Balanced included.
    EXPECT_EQ(notifications, 10);

    EXPECT_EQ(preferences.intValue(prefix + "explainOpen"), 1);
    EXPECT_EQ(preferences.intValue(prefix + "avoidModel"), 1);
    EXPECT_EQ(preferences.intValue(prefix + "regenSmart"), 1);
    // One success over one attempt.
    EXPECT_EQ(store.rerouteSuccessRate(), 1.0);
    // Modes are stored under their text names, and PrivateMode is stored as "private", not under
    // its enumerator name.
    EXPECT_EQ(preferences.mapValue(prefix + "modeUsage"),
              (QVariantMap{{"private", qint64(1)}, {"balanced", qint64(2)}}));
    EXPECT_EQ(preferences.mapValue(prefix + "contextPlan"), (QVariantMap{{"summaryPlusRecent", qint64(1)}}));
    // An override is tallied under task and mode joined by '|'.
    EXPECT_EQ(preferences.mapValue(prefix + "taskOverride"), (QVariantMap{{"coding|fast", qint64(1)}}));

    // This destroys the object that store refers to, so the checks below go through observations.
    reloadStores();
    EXPECT_EQ(observations->modeUsage().value("balanced"), 2);
    EXPECT_EQ(observations->rerouteAttemptCount(), 1);
}

TEST_F(RoutingTest, DecisionStabilityPerDecisionClass)
{
    auto& store = *observations;
    const RouteCapabilitySet caps{RouteCapability::Text, RouteCapability::Streaming, RouteCapability::Vision};
    store.recordDecisionStability(SmartRouteMode::Balanced, RoutingTask::Coding, caps, {"openai", "anthropic"}, "openai", "gpt-5.4");
    // A first decision has no earlier winner to be compared with, so it moves neither counter and
    // only leaves its winner in the map.
    EXPECT_EQ(store.decisionStableCount() + store.decisionChangedCount(), 0);
    // The key is mode|task|capabilities|providers. Both lists are sorted before joining:
    // {"openai", "anthropic"} ends up as "anthropic,openai".
    EXPECT_EQ(storedClasses(preferences), QStringList({"balanced|coding|streaming,text,vision|anthropic,openai"}));

    // The same class whatever the order of the capabilities or the providers.
    store.recordDecisionStability(SmartRouteMode::Balanced, RoutingTask::Coding,
                                  {RouteCapability::Vision, RouteCapability::Text, RouteCapability::Streaming},
                                  {"anthropic", "openai"}, "openai", "gpt-5.4");
    EXPECT_EQ(store.decisionStableCount(), 1);
    // The same provider with another model counts as a change, because the winner is remembered as
    // provider|model.
    store.recordDecisionStability(SmartRouteMode::Balanced, RoutingTask::Coding, caps, {"openai", "anthropic"}, "openai", "gpt-4o");
    EXPECT_EQ(store.decisionChangedCount(), 1);
    // One stable decision out of two compared ones. The very first decision is not in the
    // denominator.
    EXPECT_EQ(store.decisionStabilityRate(), 0.5);
    EXPECT_EQ(preferences.intValue(prefix + "decisionStable"), 1);
    EXPECT_EQ(preferences.intValue(prefix + "decisionChanged"), 1);

    // Empty sets leave their parts of the key empty but keep the separators, hence the trailing
    // "||".
    store.recordDecisionStability(SmartRouteMode::PrivateMode, RoutingTask::Unknown, {}, {}, "custom", "local-model");
    EXPECT_TRUE(storedClasses(preferences).contains("private|unknown||"));
    // The decision of another class left this entry alone, and it holds the latest winner, not the
    // first.
    EXPECT_EQ(preferences.mapValue(prefix + "lastWinnerByClass")->value("balanced|coding|streaming,text,vision|anthropic,openai"),
              QVariant(QString("openai|gpt-4o")));
}

TEST_F(RoutingTest, ResetRemovesExactlyTheThirteenKeys)
{
    auto& store = *observations;
    store.recordExplainOpen();
    store.recordAvoidModel();
    store.recordPreferenceCreated();
    store.recordPreferenceRemoved();
    store.recordRegenerateAfterSmart();
    store.recordRerouteAttempt();
    store.recordRerouteSuccess();
    store.recordMode(SmartRouteMode::Fast);
    store.recordContextPlan(ContextRoutingStrategy::NewBranch);
    store.recordOverride(RoutingTask::Writing, SmartRouteMode::Best);
    // The winners are a, a, b: the first is only remembered, the second is stable, the third is a
    // change. All three are needed for both decision counters to have a stored key before the
    // reset.
    for (int i = 0; i < 3; ++i)
        store.recordDecisionStability(SmartRouteMode::Fast, RoutingTask::Writing, {}, {"groq"}, "groq", i < 2 ? "a" : "b");
    // Keys of the same family that this store does not own stay.
    preferences.setValue(prefix + "unknownCapability", qint64(4));
    preferences.setValue(prefix + "catalogMismatch", qint64(2));
    preferences.setValue(ReliabilityStore::autoKey, qint64(7));
    QStringList expectedGone;
    for (const char* suffix : counterSuffixes)
        expectedGone.append(prefix + suffix);
    for (const char* suffix : mapSuffixes)
        expectedGone.append(prefix + suffix);
    // Absence after the reset proves something only if each key was there before, so a missing one
    // stops the test here.
    for (const QString& key : expectedGone)
        ASSERT_TRUE(preferences.contains(key)) << key.toStdString();

    store.resetAll();
    for (const QString& key : expectedGone)
        EXPECT_FALSE(preferences.contains(key)) << key.toStdString();
    EXPECT_EQ(preferences.intValue(prefix + "unknownCapability"), 4);
    EXPECT_EQ(preferences.intValue(prefix + "catalogMismatch"), 2);
    EXPECT_EQ(preferences.intValue(ReliabilityStore::autoKey), 7);
    EXPECT_EQ(store.explainOpenCount() + store.rerouteAttemptCount() + store.decisionStableCount(), 0);
    EXPECT_TRUE(store.modeUsage().isEmpty());
    EXPECT_EQ(store.rerouteSuccessRate(), std::nullopt);
    EXPECT_EQ(store.decisionStabilityRate(), std::nullopt);

    // The next decision of any class counts as a first one.
    store.recordDecisionStability(SmartRouteMode::Fast, RoutingTask::Writing, {}, {"groq"}, "groq", "b");
    // The last winner before the reset was also "groq" with "b", so a map that survived would have
    // made this decision stable and the sum 1.
    EXPECT_EQ(store.decisionStableCount() + store.decisionChangedCount(), 0);
}

TEST_F(RoutingTest, AStoredMapWithOneValueOfTheWrongTypeReadsAsEmpty)
{
    // The text "2" spoils the whole map, so the valid count of 3 for "balanced" is dropped with
    // it.
    preferences.setValue(prefix + "modeUsage", QVariantMap{{"balanced", qint64(3)}, {"fast", QString("2")}});
    preferences.setValue(prefix + "contextPlan", QVariantMap{{"newBranch", qint64(1)}});
    // A fractional number is not accepted as a count and is not rounded.
    preferences.setValue(prefix + "taskOverride", QVariantMap{{"coding|fast", 1.5}});
    // The first entry is exactly the class and winner recorded at the end of this test. If it were
    // kept despite its bad neighbour, that decision would count as stable.
    preferences.setValue(prefix + "lastWinnerByClass", QVariantMap{{"fast|writing||", QString("x|y")}, {"b", qint64(1)}});
    // Numeric text is not converted: the counter reads 0, not 5.
    preferences.setValue(prefix + "explainOpen", QString("5"));
    reloadStores();
    EXPECT_TRUE(observations->modeUsage().isEmpty());
    EXPECT_EQ(observations->contextPlanUsage().value("newBranch"), 1);
    EXPECT_TRUE(observations->taskOverrideCounts().isEmpty());
    EXPECT_EQ(observations->explainOpenCount(), 0);
    // An unreadable last-winner map starts over: the next decision is a first one.
    observations->recordDecisionStability(SmartRouteMode::Fast, RoutingTask::Writing, {}, {}, "x", "y");
    EXPECT_EQ(observations->decisionStableCount(), 0);
}

TEST_F(RoutingTest, ReliabilityCountsAndAcceptedRate)
{
    auto& store = *reliability;
    EXPECT_EQ(store.acceptedRoutingRate(), std::nullopt);
    for (int i = 0; i < 3; ++i)
        store.recordAutoRoute();
    store.recordImmediateOverride();
    // Three automatic routes less one override, over three routes.
    EXPECT_DOUBLE_EQ(*store.acceptedRoutingRate(), 2.0 / 3.0);
    store.recordReroute("", "");
    store.recordReroute("openai|gpt-5.4", "anthropic|claude-sonnet-4-6");
    // Reroutes are counted even with empty arguments, and they do not enter the accepted rate.
    EXPECT_EQ(store.rerouteCount(), 2);
    EXPECT_DOUBLE_EQ(*store.acceptedRoutingRate(), 2.0 / 3.0);
    EXPECT_EQ(preferences.intValue("reliability.autoRouted"), 3);
    EXPECT_EQ(preferences.intValue("reliability.immediateOverrides"), 1);
    EXPECT_EQ(preferences.intValue("reliability.reroutes"), 2);

    reloadStores();
    EXPECT_EQ(reliability->autoRoutedCount(), 3);
    // One route and two overrides would give (1 - 2) / 1 = -1. The values are written past the
    // store, so it needs the reload to see them.
    preferences.setValue(ReliabilityStore::autoKey, qint64(1));
    preferences.setValue(ReliabilityStore::overrideKey, qint64(2));
    reloadStores();
    EXPECT_EQ(reliability->acceptedRoutingRate(), 0.0); // overrides outnumber routes: never negative
}
