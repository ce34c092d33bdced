/*
 * Checks how manual provider picks become learned preferences, and how those are listed as rules,
 * removed, reset, migrated and read back. A prompt is reduced to a key, picks are counted per key
 * and provider, and a provider needs two picks under a key before it is preferred. Tests either go
 * through the store's own calls or seed the preferences and then call reloadStores(), since a new
 * store takes its state from there. Created and removed preferences are also tallied in the
 * fixture's observation store, so both stores must be installed.
 */
#include "RoutingTestFixture.h"

#include "chat/ModelDisplayName.h"

namespace {
using Rule = RoutingPreferenceStore::LearnedRule;

QStringList ruleIDs(const QList<Rule>& rules)
{
    QStringList ids;
    for (const Rule& rule : rules)
        ids.append(rule.id);
    return ids;
}

// Builds the inner provider-to-count map in its stored form, with qint64 values. A provider listed
// twice would keep only its last count.
QVariantMap counts(std::initializer_list<std::pair<const char*, qint64>> entries)
{
    QVariantMap map;
    for (const auto& [provider, count] : entries)
        map.insert(QString::fromLatin1(provider), count);
    return map;
}
}

TEST(RoutingPreferenceKey, SuffixGroupsAreTestedInOrder)
{
    // The key is the task, followed by '|' and the name of the first group with a match. Matching
    // is by substring and ignores case, and a prompt without a match gets the bare task with no
    // separator.
    const std::pair<const char*, const char*> cases[] = {
        {"hello", "casualChat"},
        {"Swift concurrency", "casualChat|swift"},
        {"a few scenarios", "casualChat|swift"},       // "ios" inside a word
        {"translate this swift file", "casualChat|swift"}, // first group wins
        {"Translation please", "casualChat|translate"},
        {"decode this", "casualChat|code"},             // "code" inside a word
        {"COMPILE", "casualChat|code"},
    };
    for (const auto& [prompt, key] : cases)
        EXPECT_EQ(RoutingPreferenceStore::preferenceKey("casualChat", prompt), QString(key)) << prompt;
}

TEST_F(RoutingTest, TwoManualPicksMakeAPreference)
{
    auto& store = *routingPreferences;
    // The two prompts differ in wording but both reduce to "coding|swift", so their picks add up
    // under one key.
    const QString first = "refactor this swift func please";
    const QString second = "swift: class Foo needs a fix";
    store.recordOverride(first, "openai");
    // One pick is below the threshold of two.
    EXPECT_EQ(store.preferredProvider(second), std::nullopt);
    store.recordOverride(second, "openai");
    EXPECT_EQ(store.providerCounts().value("coding|swift").value("openai"), 2);
    // The reason shown to the user names only the task, without the "swift" suffix of the key.
    EXPECT_EQ(store.preferredProvider("more swift func work"),
              (RoutingPreferenceStore::Preference{"openai", "You usually prefer OpenAI for coding"}));
    // Another kind of prompt has no preference.
    EXPECT_EQ(store.preferredProvider("more python func work"), std::nullopt);
    // Counts recorded picks, not preferences formed: two picks made one preference and still give
    // 2.
    EXPECT_EQ(observations->preferenceCreateCount(), 2);
    // Stored at once, and read back by a new instance.
    EXPECT_EQ(preferences.mapValue(RoutingPreferenceStore::countsKey)->value("coding|swift").toMap().value("openai"),
              QVariant(qint64(2)));
    reloadStores();
    EXPECT_EQ(routingPreferences->preferredProvider(first)->providerID, QString("openai"));
}

TEST_F(RoutingTest, LearningOffCountsNothingButKeepsSteeringAndBanning)
{
    auto& store = *routingPreferences;
    // Both greetings fall under "casualChat", which makes gemini preferred before learning is
    // switched off.
    store.recordOverride("hi", "gemini");
    store.recordOverride("hey", "gemini");
    store.setLearningEnabled(false);
    EXPECT_EQ(preferences.boolValue(RoutingPreferenceStore::learningEnabledKey), false);
    // The two gemini picks are already in this counter, so later checks compare against it instead
    // of a fixed number.
    const qint64 created = observations->preferenceCreateCount();
    store.recordOverride("hello", "openai");
    // The ignored pick leaves no entry at all, and value() then gives 0.
    EXPECT_EQ(store.providerCounts().value("casualChat").value("openai"), 0);
    EXPECT_EQ(observations->preferenceCreateCount(), created);
    EXPECT_EQ(store.preferredProvider("hello")->providerID, QString("gemini"));

    // A ban is an explicit request, not learning: it is stored and counted even while learning is
    // off.
    store.avoidModel("openai", "gpt-5.4");
    EXPECT_EQ(store.avoidedModels(), QSet<QString>({"openai|gpt-5.4"}));
    EXPECT_EQ(preferences.stringListValue(RoutingPreferenceStore::avoidedKey), QStringList({"openai|gpt-5.4"}));
    EXPECT_EQ(observations->preferenceCreateCount(), created + 1);
}

TEST_F(RoutingTest, TogglesDefaultAndStoreAtOnce)
{
    EXPECT_TRUE(routingPreferences->keepContinuityDuringFollowUps());
    EXPECT_FALSE(routingPreferences->preferFasterForShortQuestions());
    EXPECT_TRUE(routingPreferences->learningEnabled());
    EXPECT_TRUE(RoutingPreferenceStore::continuityPreferred());

    routingPreferences->setKeepContinuityDuringFollowUps(false);
    EXPECT_EQ(preferences.boolValue(RoutingPreferenceStore::continuityKey), false);
    EXPECT_FALSE(RoutingPreferenceStore::continuityPreferred());

    // Values of the wrong type read as the defaults.
    preferences.setValue(RoutingPreferenceStore::continuityKey, QString("no"));
    preferences.setValue(RoutingPreferenceStore::fastShortKey, qint64(1));
    preferences.setValue(RoutingPreferenceStore::learningEnabledKey, QString("false"));
    // This list and the counts map below each hold one valid and one invalid entry. A single bad
    // entry makes the whole value read as empty, so "a|b" and the two openai picks are lost as
    // well.
    preferences.setValue(RoutingPreferenceStore::avoidedKey, QVariantList{QString("a|b"), qint64(3)});
    preferences.setValue(RoutingPreferenceStore::countsKey,
                         QVariantMap{{"coding", counts({{"openai", 2}})}, {"writing", QVariantMap{{"x", QString("2")}}}});
    // Checked before the reload: the static call already sees the seeded value and does not wait
    // for a new instance.
    EXPECT_TRUE(RoutingPreferenceStore::continuityPreferred());
    reloadStores();
    EXPECT_TRUE(routingPreferences->keepContinuityDuringFollowUps());
    EXPECT_FALSE(routingPreferences->preferFasterForShortQuestions());
    EXPECT_TRUE(routingPreferences->learningEnabled());
    EXPECT_TRUE(routingPreferences->avoidedModels().isEmpty());
    EXPECT_TRUE(routingPreferences->providerCounts().isEmpty());
}

TEST_F(RoutingTest, LegacyCountsMigrateOnceWithTheLaterEntryWinning)
{
    // A key is translated only if its first non-empty piece is a legacy name, and then every such
    // piece in it changes: "quickFix|quickFix" becomes "casualChat|casualChat" and "|planning"
    // becomes "|deepReasoning". Entries are met in sorted key order, whatever their order here.
    const QVariantMap legacy{
        {"casualChat", counts({{"openai", 5}})},
        {"quickFix", counts({{"groq", 2}})}, // met after "casualChat": replaces it
        {"planning|code", counts({{"anthropic", 3}})},
        {"bulkUpdates|swift", counts({{"grok", 2}})},
        {"quickFix|quickFix", counts({{"mistral", 4}})},
        {"|planning", counts({{"gemini", 2}})},   // first piece is the legacy name
        {"writing|planning", counts({{"qwen", 2}})}, // first piece is not
    };
    // Only the legacy key is seeded. Migration depends on the current counts key being absent.
    preferences.setValue(RoutingPreferenceStore::legacyCountsKey, legacy);
    reloadStores();
    const auto migrated = routingPreferences->providerCounts();
    // Seven legacy entries give six keys, since two of them end up as "casualChat". '|' sorts
    // after the letters, which puts "|deepReasoning" last.
    EXPECT_EQ(migrated.keys(), QStringList({"casualChat", "casualChat|casualChat", "coding|swift", "deepReasoning|code",
                                            "writing|planning", "|deepReasoning"}));
    // Replaced, not merged: the five openai picks are gone.
    EXPECT_EQ(migrated.value("casualChat"), (RoutingPreferenceStore::Counts{{"groq", 2}}));
    EXPECT_EQ(migrated.value("deepReasoning|code"), (RoutingPreferenceStore::Counts{{"anthropic", 3}}));
    EXPECT_EQ(preferences.mapValue(RoutingPreferenceStore::countsKey)->keys(), migrated.keys());
    EXPECT_EQ(preferences.mapValue(RoutingPreferenceStore::legacyCountsKey), legacy); // never removed

    // v2 now exists: a later start reads it and does not migrate again, even once it is empty.
    routingPreferences->resetAll();
    reloadStores();
    EXPECT_TRUE(routingPreferences->providerCounts().isEmpty());
    // The key is present with an empty map, which is different from nullopt. That presence is what
    // stops a second migration.
    EXPECT_EQ(preferences.mapValue(RoutingPreferenceStore::countsKey), QVariantMap());
    EXPECT_EQ(preferences.mapValue(RoutingPreferenceStore::legacyCountsKey), legacy);
}

TEST_F(RoutingTest, RulesListTogglesBansAndLearnedPreferencesInOrder)
{
    // Goes through the setter, which stores the value, so it survives the reload below.
    routingPreferences->setPreferFasterForShortQuestions(true);
    preferences.setValue(RoutingPreferenceStore::avoidedKey,
                         QStringList({"openai|gpt-5.4", "solo-model", "anthropic|claude-sonnet-4-6"}));
    preferences.setValue(RoutingPreferenceStore::countsKey,
                         QVariantMap{{"coding", counts({{"openai", 1}, {"anthropic", 3}})},
                                     {"coding|swift", counts({{"grok", 2}, {"gemini", 2}})},
                                     {"writing", counts({{"mistral", 1}})}});
    reloadStores();
    const QList<Rule> rules = routingPreferences->rules();
    // Toggles come first, then bans sorted by key, then preferences sorted by key. Each key yields
    // at most one rule, for its leading provider: anthropic with 3 beats openai with 1. "writing"
    // has a single pick and gets none. In the 2 to 2 tie gemini is met before grok, because the
    // map is sorted.
    EXPECT_EQ(ruleIDs(rules), QStringList({"continuity", "fast-short", "avoid-anthropic|claude-sonnet-4-6",
                                           "avoid-openai|gpt-5.4", "avoid-solo-model", "pref-coding-anthropic",
                                           "pref-coding|swift-gemini"}));
    EXPECT_EQ(rules[0], (Rule{"continuity", "Keep the current model during follow-ups",
                              "When the current route still meets hard requirements, Vidod Urara prefers it.",
                              Rule::Continuity{}}));
    EXPECT_EQ(rules[1].title, QString("Prefer faster models for short questions"));
    EXPECT_EQ(rules[1].detail, QString("Short casual prompts get a speed bonus when scoring."));
    EXPECT_EQ(rules[2].title, QString("Avoid Claude Sonnet 4.6 automatically"));
    EXPECT_EQ(rules[2].detail, QString::fromUtf8("Won’t be chosen by Vidod Urara unless no alternative remains eligible."));
    // The kind carries the full provider|model key, although the title shows only the model's
    // name.
    EXPECT_EQ(rules[2].kind, Rule::Kind(Rule::AvoidedModel{"anthropic|claude-sonnet-4-6"}));
    EXPECT_EQ(rules[3].title, QString("Avoid GPT-5.4 automatically"));
    EXPECT_EQ(rules[4].title, "Avoid " + ModelDisplayName::friendly("solo-model") + " automatically"); // the whole key
    EXPECT_EQ(rules[5], (Rule{"pref-coding-anthropic", "Prefer Claude for coding",
                              "Learned from 3 manual choices for similar tasks.",
                              Rule::ProviderPreference{"coding", "anthropic"}}));
    // A key with a suffix is shown as the key itself; equal counts go to the first provider met.
    EXPECT_EQ(rules[6].title, QString("Prefer Gemini for coding|swift"));
}

TEST_F(RoutingTest, RemovingRulesUndoesThemAndCountsTheRemoval)
{
    auto& store = *routingPreferences;
    // Under "coding" openai gets two picks and groq three, so groq leads and openai waits behind
    // it.
    store.recordOverride("python bug", "openai");
    store.recordOverride("python bug again", "openai");
    store.recordOverride("python bug", "groq");
    store.recordOverride("python bug", "groq");
    store.recordOverride("python bug", "groq");
    store.avoidModel("openai", "gpt-5.4");
    store.setPreferFasterForShortQuestions(true);

    // The rules are built by hand with empty title and detail, since removal does not depend on
    // those texts.
    store.removeRule(Rule{"pref-coding-groq", {}, {}, Rule::ProviderPreference{"coding", "groq"}});
    // Only groq's picks were dropped. Openai still has its two and takes over.
    EXPECT_EQ(store.preferredProvider("python bug")->providerID, QString("openai"));
    store.removeRule(Rule{"pref-coding-openai", {}, {}, Rule::ProviderPreference{"coding", "openai"}});
    // Removing the last provider drops the key itself, in memory and in storage, and leaves no
    // empty map behind.
    EXPECT_FALSE(store.providerCounts().contains("coding"));
    EXPECT_FALSE(preferences.mapValue(RoutingPreferenceStore::countsKey)->contains("coding"));
    store.removeRule(Rule{"avoid-openai|gpt-5.4", {}, {}, Rule::AvoidedModel{"openai|gpt-5.4"}});
    EXPECT_EQ(preferences.stringListValue(RoutingPreferenceStore::avoidedKey), QStringList());
    // Removing a toggle's rule means switching that toggle off.
    store.removeRule(Rule{"continuity", {}, {}, Rule::Continuity{}});
    EXPECT_EQ(preferences.boolValue(RoutingPreferenceStore::continuityKey), false);
    store.removeRule(Rule{"fast-short", {}, {}, Rule::FastShort{}});
    EXPECT_EQ(preferences.boolValue(RoutingPreferenceStore::fastShortKey), false);
    // Even the continuity rule is listed only while its toggle is on.
    EXPECT_TRUE(store.rules().isEmpty());
    // Each of the five removals counts once, the two toggles included.
    EXPECT_EQ(observations->preferenceRemoveCount(), 5);
}

TEST_F(RoutingTest, ResetAllLeavesOnlyTheContinuityRule)
{
    auto& store = *routingPreferences;
    store.recordOverride("hi", "openai");
    store.recordOverride("hi", "openai");
    store.avoidModel("openai", "gpt-5.4");
    // The toggles are moved away from their defaults so that the reset has something visible to
    // restore.
    store.setKeepContinuityDuringFollowUps(false);
    store.setPreferFasterForShortQuestions(true);
    store.setLearningEnabled(false);
    const qint64 removed = observations->preferenceRemoveCount();

    store.resetAll();
    // Continuity returns to its default of true, and so its rule is the one that remains.
    EXPECT_EQ(ruleIDs(store.rules()), QStringList({"continuity"}));
    // A reset counts as one removal, however many rules it clears.
    EXPECT_EQ(observations->preferenceRemoveCount(), removed + 1);
    // The learning switch is left as the user set it, not returned to its default of true.
    EXPECT_FALSE(store.learningEnabled());
    // Empty values are written instead of removing the keys. For the counts this matters: an
    // absent key would let legacy counts migrate again.
    EXPECT_EQ(preferences.mapValue(RoutingPreferenceStore::countsKey), QVariantMap());
    EXPECT_EQ(preferences.stringListValue(RoutingPreferenceStore::avoidedKey), QStringList());
    EXPECT_EQ(preferences.boolValue(RoutingPreferenceStore::continuityKey), true);
    EXPECT_EQ(preferences.boolValue(RoutingPreferenceStore::fastShortKey), false);
    EXPECT_EQ(preferences.boolValue(RoutingPreferenceStore::learningEnabledKey), false);
}
