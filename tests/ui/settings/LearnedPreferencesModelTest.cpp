/*
 * Tests the learned-preferences page model and the routing release stamp over real stores for
 * routing preferences, observations and reliability. The page tests seed raw preference values,
 * then call makePage(), which builds the stores and puts the page on top of them. From there an
 * action on the page has to reach the stores, and a change in a store has to come back into the
 * page's two lists, the rules and the insights. The release stamp is a plain value and is tested
 * without any store.
 */
#include "LearningStoresFixture.h"

#include "ui/settings/LearnedPreferencesModel.h"
#include "ui/settings/RoutingReleaseStamp.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <functional>

namespace {
class LearnedPreferencesModelTest : public LearningStoresFixture {
public:
    // The page over the stores as seeded, with an empty version and build.
    LearnedPreferencesModel& makePage()
    {
        // The page is given no store as an argument, so the stores have to exist before it is
        // made.
        buildStores();
        page = std::make_unique<LearnedPreferencesModel>();
        // Fixed to empty so that the App row reads the same in every build, with a dash in place
        // of each.
        page->setAppVersion({});
        page->setAppBuild({});
        // A tester in Fatal mode aborts the run at the first inconsistent signal or index of its
        // list, so a wrong row update is caught even when the final rows look right.
        rulesTester = std::make_unique<QAbstractItemModelTester>(page->rules(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        insightsTester = std::make_unique<QAbstractItemModelTester>(page->insights(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        return *page;
    }

    QStringList ruleIDs() const
    {
        QStringList ids;
        for (const auto& row : page->rules()->items())
            ids.append(row.rule.id);
        return ids;
    }

    QStringList insightLabels() const
    {
        QStringList labels;
        for (const auto& row : page->insights()->items())
            labels.append(row.label);
        return labels;
    }

    // The value the page shows beside `label`; empty when the row is absent.
    QString insight(const QString& label) const
    {
        // A missing row and a row with an empty value look the same here; where presence matters,
        // compare insightLabels() as well.
        for (const auto& row : page->insights()->items())
            if (row.label == label)
                return row.value;
        return {};
    }

    void seedProviderCounts(const QString& task, std::initializer_list<std::pair<const char*, qint64>> counts)
    {
        // The stored map is read and written back whole, so the tallies of other tasks are kept
        // and an earlier one for the same task is replaced.
        QVariantMap all = preferences.mapValue(RoutingPreferenceStore::countsKey).value_or(QVariantMap());
        all.insert(task, tally(counts));
        preferences.setValue(RoutingPreferenceStore::countsKey, all);
    }

    std::unique_ptr<LearnedPreferencesModel> page;
    std::unique_ptr<QAbstractItemModelTester> rulesTester;
    std::unique_ptr<QAbstractItemModelTester> insightsTester;
};

// In the order of the page. The last two rows exist only while their tally has an entry, so mid(0,
// 13) is the page without any recorded use, and mid(0, 14) the page with a mode but no context
// plan.
const QStringList allInsightLabels{
    "App", "Policy", "Catalog", "Observation epoch", "Policy changes", "Accepted routing rate", "Decision stability",
    "Explain opens", "Manual overrides", "Live reroutes", "Avoid model", "Preference creates / removes",
    "Regenerate after Smart", "Most-used mode", "Most-used context plan",
};
}

TEST_F(LearnedPreferencesModelTest, FreshStoresShowTheDefaults)
{
    auto& learned = makePage();
    EXPECT_TRUE(learned.learningEnabled());
    EXPECT_TRUE(learned.keepContinuityDuringFollowUps());
    EXPECT_FALSE(learned.preferFasterForShortQuestions());
    // Continuity is on by default and is listed as a rule, so a fresh page is not empty.
    EXPECT_EQ(ruleIDs(), QStringList{"continuity"});
    EXPECT_TRUE(learned.hasRules());

    EXPECT_EQ(insightLabels(), allInsightLabels.mid(0, 13));
    // Plain counters start at 0, but the two rates say "Not enough data", because with nothing
    // recorded there is nothing to divide by.
    const std::pair<const char*, const char*> values[] = {
        {"App", "\u2014 (\u2014)"}, {"Policy", "smart-route-2.1"}, {"Catalog", "2026.07.25"},
        {"Observation epoch", "1"}, {"Policy changes", "None"}, {"Accepted routing rate", "Not enough data"},
        {"Decision stability", "Not enough data"}, {"Explain opens", "0"}, {"Manual overrides", "0"},
        {"Live reroutes", "0"}, {"Avoid model", "0"}, {"Preference creates / removes", "0 / 0"},
        {"Regenerate after Smart", "0"},
    };
    for (const auto& [label, value] : values)
        EXPECT_EQ(insight(label), QString::fromUtf8(value)) << label;

    // The empty text only once the continuity switch is off and nothing else was learned.
    learned.setKeepContinuityDuringFollowUps(false);
    EXPECT_FALSE(learned.hasRules());
    EXPECT_FALSE(routingPreferences->keepContinuityDuringFollowUps());
    // A switch turned on gets its own row at once, in the same list object and without a new page.
    learned.setPreferFasterForShortQuestions(true);
    EXPECT_EQ(ruleIDs(), QStringList{"fast-short"});
}

TEST_F(LearnedPreferencesModelTest, SwitchesAreIndependentAndStored)
{
    auto& learned = makePage();
    learned.setLearningEnabled(false);
    EXPECT_FALSE(routingPreferences->learningEnabled());
    EXPECT_TRUE(learned.keepContinuityDuringFollowUps());
    EXPECT_FALSE(learned.preferFasterForShortQuestions());
    learned.setPreferFasterForShortQuestions(true);
    EXPECT_FALSE(learned.learningEnabled());
    // Read from the preferences and not through the store object, to show that the switches were
    // really written.
    EXPECT_EQ(preferences.boolValue(RoutingPreferenceStore::learningEnabledKey), false);
    EXPECT_EQ(preferences.boolValue(RoutingPreferenceStore::fastShortKey), true);
    // A change made elsewhere reaches the page.
    routingPreferences->setLearningEnabled(true);
    EXPECT_TRUE(learned.learningEnabled());
}

TEST_F(LearnedPreferencesModelTest, InsightTextsInEnglish)
{
    struct Case {
        const char* name;
        // Runs before makePage(), so it can only write raw preferences; the stores for its round
        // do not exist yet.
        std::function<void(LearnedPreferencesModelTest&)> seed;
        const char* label;
        const char* value;
    };
    // Stability is 3 stable decisions out of 3 + 1, so 75%, and recovery is 3 successes in 4
    // attempts, also 75%. The accepted rate is routes less overrides, over routes: (5 - 1) / 5
    // gives 80%. With 3 overrides on 1 route that would be -200%, so the result is held at 0%.
    const Case cases[] = {
        {"stability", [](auto& f) { f.seedObservation("decisionStable", 3); f.seedObservation("decisionChanged", 1); },
         "Decision stability", "75% \u00B7 3/4"},
        {"reroutes", [](auto& f) { f.seedObservation("rerouteAttempt", 4); f.seedObservation("rerouteSuccess", 3); },
         "Live reroutes", "4 \u00B7 75% recovered"},
        {"reroutes, none recovered", [](auto& f) { f.seedObservation("rerouteAttempt", 2); },
         "Live reroutes", "2 \u00B7 0% recovered"},
        {"most-used mode", [](auto& f) { f.seedObservation("modeUsage", tally({{"balanced", 12}})); },
         "Most-used mode", "balanced (12)"},
        {"most-used plan", [](auto& f) { f.seedObservation("contextPlan", tally({{"newBranch", 2}, {"recentMessages", 5}})); },
         "Most-used context plan", "recentMessages (5)"},
        {"counts ungrouped", [](auto& f) { f.seedObservation("explainOpen", 1234); }, "Explain opens", "1234"},
        {"accepted rate", [](auto& f) {
             f.preferences.setValue(ReliabilityStore::autoKey, 5);
             f.preferences.setValue(ReliabilityStore::overrideKey, 1);
         }, "Accepted routing rate", "80%"},
        {"more overrides than routes", [](auto& f) {
             f.preferences.setValue(ReliabilityStore::autoKey, 1);
             f.preferences.setValue(ReliabilityStore::overrideKey, 3);
         }, "Accepted routing rate", "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one set of preferences; without this, counts seeded by an earlier case
        // would add rows or change rates in a later one.
        clearPreferences();
        c.seed(*this);
        makePage();
        EXPECT_EQ(insight(QString::fromLatin1(c.label)), QString::fromUtf8(c.value));
        // Dropped here so that the old page is gone before the next round rebuilds the stores
        // under it.
        page.reset();
    }
}

TEST_F(LearnedPreferencesModelTest, TiedTalliesShowTheSameEntryOnEveryRead)
{
    // "fast" and "best" are tied at 3. The page has to show "best" on each read, so the choice
    // cannot depend on the order in which a hash happens to be walked.
    seedObservation("modeUsage", tally({{"fast", 3}, {"best", 3}, {"balanced", 1}}));
    makePage();
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(insight("Most-used mode"), QStringLiteral("best (3)"));
        observation->recordExplainOpen(); // a refresh
    }
    EXPECT_EQ(insightLabels(), allInsightLabels.mid(0, 14));
}

TEST_F(LearnedPreferencesModelTest, EachRemovalReachesTheStoreOnceAndCountsOnce)
{
    struct Case {
        const char* name;
        std::function<void(LearnedPreferencesModelTest&)> seed;
        const char* ruleID;
        const char* detailBefore;
        std::function<void(LearnedPreferencesModelTest&)> expectAfter;
    };
    // A rule's id names its target: pref-task-provider, avoid-provider|model, or the bare name of
    // a switch. Removing it therefore means dropping one provider's count, taking a model off the
    // avoided list or turning a switch off. When openai is the task's last provider, the task's
    // key goes too and no empty tally stays behind; with mistral at 1 beside it, that count is
    // kept.
    const Case cases[] = {
        {"provider preference, the task's last provider",
         [](auto& t) { t.seedProviderCounts("coding", {{"openai", 2}}); }, "pref-coding-openai",
         "Learned from 2 manual choices for similar tasks.",
         [](auto& t) { EXPECT_FALSE(t.routingPreferences->providerCounts().contains("coding")); }},
        {"provider preference, others stay",
         [](auto& t) { t.seedProviderCounts("coding", {{"openai", 3}, {"mistral", 1}}); }, "pref-coding-openai",
         "Learned from 3 manual choices for similar tasks.",
         [](auto& t) {
             EXPECT_EQ(t.routingPreferences->providerCounts().value("coding"), (RoutingPreferenceStore::Counts{{"mistral", 1}}));
         }},
        {"avoided model",
         [](auto& t) { t.preferences.setValue(RoutingPreferenceStore::avoidedKey, QStringList{"openai|gpt-4o"}); },
         "avoid-openai|gpt-4o", "Won\u2019t be chosen by Vidod Urara unless no alternative remains eligible.",
         [](auto& t) { EXPECT_TRUE(t.routingPreferences->avoidedModels().isEmpty()); }},
        {"continuity", [](auto&) {}, "continuity",
         "When the current route still meets hard requirements, Vidod Urara prefers it.",
         [](auto& t) { EXPECT_FALSE(t.page->keepContinuityDuringFollowUps()); }},
        {"fast-short", [](auto& t) { t.preferences.setValue(RoutingPreferenceStore::fastShortKey, true); }, "fast-short",
         "Short casual prompts get a speed bonus when scoring.",
         [](auto& t) { EXPECT_FALSE(t.page->preferFasterForShortQuestions()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearPreferences();
        c.seed(*this);
        auto& learned = makePage();
        const QString id = QString::fromUtf8(c.ruleID);
        const int row = int(ruleIDs().indexOf(id));
        // indexOf() gives -1 for a missing rule, which would make the index below invalid, so the
        // test stops here.
        ASSERT_GE(row, 0);
        EXPECT_EQ(learned.rules()->index(row).data(LearnedRulesModel::DetailRole).toString(), QString::fromUtf8(c.detailBefore));
        QSignalSpy removed(learned.rules(), &QAbstractItemModel::rowsRemoved);
        // A reset would also end with the right ids, but the list has to take out the one row in
        // place, so resets are counted as well.
        QSignalSpy reset(learned.rules(), &QAbstractItemModel::modelReset);

        learned.removeRule(id);
        learned.removeRule(id); // a second swipe on a row that is already gone

        EXPECT_FALSE(ruleIDs().contains(id));
        EXPECT_EQ(removed.count(), 1);
        EXPECT_EQ(reset.count(), 0);
        // Both calls together count as one removal, because the second finds no such rule. The
        // insight row shows creates before removes, hence 0 / 1.
        EXPECT_EQ(observation->preferenceRemoveCount(), 1);
        EXPECT_EQ(insight("Preference creates / removes"), QStringLiteral("0 / 1"));
        c.expectAfter(*this);
        page.reset();
    }
}

TEST_F(LearnedPreferencesModelTest, ContinuityComesBackAtTheTop)
{
    preferences.setValue(RoutingPreferenceStore::avoidedKey, QStringList{"openai|gpt-4o"});
    auto& learned = makePage();
    learned.removeRule("continuity");
    EXPECT_EQ(ruleIDs(), QStringList{"avoid-openai|gpt-4o"});
    QSignalSpy inserted(learned.rules(), &QAbstractItemModel::rowsInserted);
    learned.setKeepContinuityDuringFollowUps(true);
    EXPECT_EQ(ruleIDs(), (QStringList{"continuity", "avoid-openai|gpt-4o"}));
    ASSERT_EQ(inserted.count(), 1);
    // The arguments of rowsInserted are the parent, the first row and the last row, so at(1) is
    // where the new row starts, and 0 is the top. The assertion before it keeps first() from
    // reading an empty list.
    EXPECT_EQ(inserted.first().at(1).toInt(), 0);
}

TEST_F(LearnedPreferencesModelTest, ResetAllTwice)
{
    // Each of these is set away from its default, so a value that the reset leaves behind shows up
    // in the checks.
    seedProviderCounts("coding", {{"openai", 2}});
    preferences.setValue(RoutingPreferenceStore::avoidedKey, QStringList{"openai|gpt-4o"});
    preferences.setValue(RoutingPreferenceStore::continuityKey, false);
    preferences.setValue(RoutingPreferenceStore::fastShortKey, true);
    preferences.setValue(RoutingPreferenceStore::learningEnabledKey, false);
    auto& learned = makePage();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        learned.requestReset();
        EXPECT_TRUE(learned.confirmReset());
        learned.answerReset(true);
        EXPECT_FALSE(learned.confirmReset());
        EXPECT_EQ(ruleIDs(), QStringList{"continuity"});
        // Learning stays off. The reset forgets what was learned and puts the continuity and
        // fast-short switches back to their defaults, but it does not touch this one.
        EXPECT_FALSE(learned.learningEnabled());
        EXPECT_TRUE(learned.keepContinuityDuringFollowUps());
        EXPECT_FALSE(learned.preferFasterForShortQuestions());
        // A reset counts as one removal, however many rules it drops and even when there was
        // nothing left to forget: 0 / 1 after the first round, 0 / 2 after the second.
        EXPECT_EQ(insight("Preference creates / removes"), QStringLiteral("0 / %1").arg(round));
    }
    // The dialog closed: a late second answer does nothing.
    learned.answerReset(true);
    EXPECT_EQ(observation->preferenceRemoveCount(), 2);
}

TEST_F(LearnedPreferencesModelTest, ResetInsightsKeepsTheReliabilityRows)
{
    preferences.setValue(ReliabilityStore::autoKey, 4);
    preferences.setValue(ReliabilityStore::overrideKey, 1);
    for (const char* counter : {"explainOpen", "avoidModel", "prefCreate", "prefRemove", "regenSmart", "rerouteAttempt",
                                "rerouteSuccess", "decisionStable", "decisionChanged"})
        seedObservation(counter, 3);
    // One entry in each tally is enough to bring up the two optional rows, so all 15 labels are
    // there before the reset.
    seedObservation("modeUsage", tally({{"balanced", 12}}));
    seedObservation("contextPlan", tally({{"fullConversation", 2}}));
    auto& learned = makePage();
    EXPECT_EQ(insightLabels(), allInsightLabels);

    learned.requestResetInsights();
    learned.answerResetInsights(true);

    EXPECT_FALSE(learned.confirmResetInsights());
    // With both tallies emptied their rows disappear, while the counters stay on the page and go
    // back to 0.
    EXPECT_EQ(insightLabels(), allInsightLabels.mid(0, 13));
    for (const char* label : {"Explain opens", "Avoid model", "Regenerate after Smart", "Live reroutes"})
        EXPECT_EQ(insight(label), QStringLiteral("0")) << label;
    EXPECT_EQ(insight("Preference creates / removes"), QStringLiteral("0 / 0"));
    EXPECT_EQ(insight("Decision stability"), QStringLiteral("Not enough data"));
    // Comes from the reliability store, which this reset leaves alone: (4 - 1) / 4 is 75%, and the
    // single override is still shown below.
    EXPECT_EQ(insight("Accepted routing rate"), QStringLiteral("75%"));
    EXPECT_EQ(insight("Manual overrides"), QStringLiteral("1"));
}

TEST_F(LearnedPreferencesModelTest, CancelOrDismissCallsNoStore)
{
    seedObservation("explainOpen", 5);
    preferences.setValue(RoutingPreferenceStore::fastShortKey, true);
    auto& learned = makePage();
    // The spies watch the stores themselves, since a page that looks unchanged could still have
    // called them. They are created after makePage(), so nothing from building the page is
    // counted.
    QSignalSpy preferenceChanges(routingPreferences.get(), &RoutingPreferenceStore::changed);
    QSignalSpy observationChanges(observation.get(), &RoutingObservationStore::changed);

    // Answers without an open dialog are ignored too.
    learned.answerReset(true);
    learned.answerResetInsights(true);
    learned.requestReset();
    learned.answerReset(false);
    learned.requestResetInsights();
    learned.answerResetInsights(false);

    EXPECT_FALSE(learned.confirmReset());
    EXPECT_FALSE(learned.confirmResetInsights());
    EXPECT_EQ(preferenceChanges.count(), 0);
    EXPECT_EQ(observationChanges.count(), 0);
    EXPECT_EQ(ruleIDs(), (QStringList{"continuity", "fast-short"}));
    EXPECT_EQ(insight("Explain opens"), QStringLiteral("5"));
}

TEST(RoutingReleaseStamp, RowsWithMissingAndGivenVersions)
{
    // Turns the rows into label=value strings, so one list comparison covers the order, the labels
    // and the values.
    const auto values = [](const RoutingReleaseStamp& stamp) {
        QStringList list;
        for (const LabeledRow& row : stamp.rows())
            list.append(row.label + QLatin1Char('=') + row.value);
        return list;
    };
    EXPECT_EQ(values(RoutingReleaseStamp({}, {})),
              (QStringList{"App=\u2014 (\u2014)", "Policy=smart-route-2.1", "Catalog=2026.07.25", "Observation epoch=1",
                           "Policy changes=None"}));
    EXPECT_EQ(RoutingReleaseStamp("1.4", "212").appText(), QStringLiteral("1.4 (212)"));
    // The version and the build are replaced by a dash separately, so a missing build does not
    // hide a known version.
    EXPECT_EQ(RoutingReleaseStamp("1.4", {}).appText(), QStringLiteral("1.4 (\u2014)"));
}
