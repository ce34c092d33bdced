/*
 * Covers how time-to-first-token samples become a timeout threshold, how they are stored, and how
 * the first meaningful text is detected. TTFTMetricsStore keeps samples per provider and model and
 * writes them to the fixture's preferences, so a store created later sees what an earlier one
 * recorded. TTFTProgressGate measures one request against the fixture's clock, which the tests
 * move by hand. The last test fixes the text of the timeout error.
 */
#include "RoutingTestFixture.h"

#include "routing/TTFTProgressGate.h"
#include "routing/TTFTTimeoutError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <thread>
#include <vector>

namespace {
// Records under the single model name "m", in the order given.
void recordAll(TTFTMetricsStore& store, const QString& provider, std::initializer_list<double> times)
{
    for (double t : times)
        store.record(provider, "m", t);
}
}

// With at least three samples, the threshold is 1.75 times the sorted sample at index 0.75 × (n −
// 1), rounded down, and is then held between the provider's base and 45 seconds. For 20 samples
// the index is 14, and 15 s × 1.75 gives 26.25. Provider names are case-sensitive: "Groq" gets 10
// and not the 4 of "groq".
TEST_F(RoutingTest, ThresholdsFromBaseAndSamples)
{
    struct Case {
        const char* provider;
        QList<double> samples;
        double threshold;
    };
    const Case cases[] = {
        {"openai", {}, 10}, {"groq", {}, 4}, {"custom", {}, 12}, {"gemini", {}, 8},
        {"deepseek", {}, 8}, {"mistral", {}, 8}, {"Groq", {}, 10},
        {"openai", {3, 1, 2}, 10},          // 1.75 × 2 = 3.5 is below the base
        {"openai", {30, 10, 20}, 35},       // index 1 of the sorted three
        {"openai", {30, 30, 30}, 45},       // 52.5 capped
        {"openai", {100, 100}, 10},         // fewer than three samples
        {"groq", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 26.25}, // index 14: 15 s
        {"groq", {2, 2, 2, 2, 2}, 4},       // index 3 of five: 3.5 s, below the base
        {"custom", {8, 9, 10, 11}, 17.5},   // index 2 of four: 10 s
    };
    for (const Case& c : cases) {
        TTFTMetricsStore store;
        for (double t : c.samples)
            store.record(c.provider, "m", t);
        EXPECT_DOUBLE_EQ(store.threshold(c.provider, "m"), c.threshold) << c.provider << " " << c.samples.size();
        // Samples belong to one model: another model of the same provider still gets the base
        // value.
        EXPECT_DOUBLE_EQ(store.threshold(c.provider, "other"), TTFTMetricsStore().threshold(c.provider, "none"));
        // Several rows use the same provider and model, and a new store loads what is stored, so
        // leftover samples would change the next row.
        preferences.remove(TTFTMetricsStore::defaultsKey);
    }
}

TEST_F(RoutingTest, OnlyTimesStrictlyBetweenZeroAnd120SecondsAreKept)
{
    auto& store = *ttftMetrics;
    recordAll(store, "openai", {0, -1, 120, 120.5, 119.9, 0.001});
    // Both limits are excluded, and the survivors stay in the order of arrival, not sorted.
    EXPECT_EQ(store.samples("openai", "m"), QList<double>({119.9, 0.001}));
}

TEST_F(RoutingTest, TheNewestTwentySamplesAreKeptAndStored)
{
    auto& store = *ttftMetrics;
    // Recording 1 to 21 pushes out the oldest sample, so the kept list runs from 2 to 21.
    for (int i = 1; i <= 21; ++i)
        store.record("openai", "gpt-5.4", i);
    const QList<double> kept = store.samples("openai", "gpt-5.4");
    ASSERT_EQ(kept.size(), 20);
    EXPECT_EQ(kept.first(), 2);
    EXPECT_EQ(kept.last(), 21);

    const auto bytes = preferences.bytesValue(TTFTMetricsStore::defaultsKey);
    ASSERT_TRUE(bytes);
    // Stored form: one JSON object whose keys join provider and model with "|", each holding an
    // array of seconds with the newest last.
    const QJsonArray stored = QJsonDocument::fromJson(*bytes).object().value("openai|gpt-5.4").toArray();
    ASSERT_EQ(stored.size(), 20);
    EXPECT_EQ(stored.first().toDouble(), 2);

    reloadStores();
    // Reads through ttftMetrics again instead of the earlier reference, so the comparison is with
    // the reloaded store.
    EXPECT_EQ(ttftMetrics->samples("openai", "gpt-5.4"), kept);
}

TEST_F(RoutingTest, UnreadableStoredSamplesGiveBaseThresholdsUntilTheNextRecord)
{
    // The four values are broken JSON, an array with a string among the numbers, a root that is
    // not an object, and valid JSON saved as a string instead of bytes. Accepting the last one
    // would give a threshold of 45.
    for (const QVariant& stored : {QVariant(QByteArray("{not json")), QVariant(QByteArray(R"({"openai|m":[1,"2",3]})")),
                                   QVariant(QByteArray("[1,2,3]")), QVariant(QString(R"({"openai|m":[30,30,30]})"))}) {
        preferences.setValue(TTFTMetricsStore::defaultsKey, stored);
        TTFTMetricsStore store;
        EXPECT_DOUBLE_EQ(store.threshold("openai", "m"), 10);
        EXPECT_EQ(preferences.value(TTFTMetricsStore::defaultsKey), stored); // left alone until a record
        store.record("gemini", "flash", 1.5);
        // The first record replaces the unreadable value as a whole; nothing from it is merged in.
        EXPECT_EQ(QJsonDocument::fromJson(*preferences.bytesValue(TTFTMetricsStore::defaultsKey)).object(),
                  (QJsonObject{{"gemini|flash", QJsonArray{1.5}}}));
    }
}

TEST_F(RoutingTest, ConcurrentRecordsLoseNothingAndStoreTheNewestState)
{
    auto& store = *ttftMetrics;
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run. Each thread
        // has its own provider, so the order of its samples is fixed although the threads
        // interleave.
        callers.emplace_back([&store, t] {
            for (int i = 1; i <= 30; ++i) {
                store.record(QStringLiteral("p%1").arg(t), "m", i);
                store.threshold(QStringLiteral("p%1").arg(t), "m");
            }
        });
    }
    for (std::thread& caller : callers)
        caller.join();
    const QJsonObject stored = QJsonDocument::fromJson(*preferences.bytesValue(TTFTMetricsStore::defaultsKey)).object();
    ASSERT_EQ(stored.size(), 4);
    for (int t = 0; t < 4; ++t) {
        const QList<double> kept = store.samples(QStringLiteral("p%1").arg(t), "m");
        ASSERT_EQ(kept.size(), 20);
        EXPECT_EQ(kept.first(), 11);
        // Each thread ends on 30. If an older snapshot were written after a newer one, the stored
        // array of some provider would end on a smaller number.
        EXPECT_EQ(stored.value(QStringLiteral("p%1|m").arg(t)).toArray().last().toDouble(), 30);
    }
}

TEST_F(RoutingTest, GateTurnsMeaningfulAtEightTrimmedCharacters)
{
    TTFTProgressGate gate;
    EXPECT_FALSE(gate.hasMeaningfulContent());
    EXPECT_EQ(gate.ttftIfAvailable(), std::nullopt);
    clock.advanceMs(500);
    gate.reset();
    // reset() starts the measurement again, so the 500 ms that passed before it do not count.
    EXPECT_EQ(gate.requestStartedAt(), clock.now());

    clock.advanceMs(1000);
    gate.observeText(" \n\t1234567 \n ");
    EXPECT_FALSE(gate.hasMeaningfulContent());
    // Each thumb is one character of four UTF-16 units. The earlier seven characters are not added
    // to these seven, so every call is judged on its own text.
    gate.observeText(QString::fromUtf8("  👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽 ")); // seven characters of many units
    EXPECT_FALSE(gate.hasMeaningfulContent());

    clock.advanceMs(250);
    gate.observeText(" \n\t12345678");
    EXPECT_TRUE(gate.hasMeaningfulContent());
    EXPECT_EQ(gate.firstMeaningfulAt(), clock.now());
    // 1000 ms and 250 ms have passed since reset().
    EXPECT_DOUBLE_EQ(*gate.ttftIfAvailable(), 1.25);

    clock.advanceMs(4000);
    gate.observeText("a much longer text that arrives later");
    EXPECT_DOUBLE_EQ(*gate.ttftIfAvailable(), 1.25); // the first time stays

    gate.reset();
    EXPECT_FALSE(gate.hasMeaningfulContent());
    EXPECT_EQ(gate.firstMeaningfulAt(), std::nullopt);
}

// The seconds are cut, not rounded: 35.7 becomes 35 and 10.99 becomes 10. what() carries the same
// text as errorDescription().
TEST(TTFTTimeoutError, DescriptionCutsTheFractionAndLeavesOutTheModel)
{
    EXPECT_EQ(TTFTTimeoutError(35.7, "openai", "gpt-5.4").errorDescription(),
              QString("No response began within 35s for openai"));
    EXPECT_EQ(TTFTTimeoutError(4, "groq", "x").errorDescription(), QString("No response began within 4s for groq"));
    EXPECT_STREQ(TTFTTimeoutError(10.99, "custom", "x").what(), "No response began within 10s for custom");
}
