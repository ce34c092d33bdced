/*
 * Checks the usage page's model from the outside: tests put token counts into the preferences,
 * trigger the engine's notification and compare the model's rows, texts, totals and flags with
 * what the counts should give. Most tests write counters directly, which changes nothing in the
 * model until tokenStatsChanged is emitted. The reset test also sends a real message, because a
 * session cost above 0 can come only from a reply. Spend cap tests go through both the model and
 * the engine, since the engine holds the value that several models share.
 */
#include "SettingsFixture.h"

#include "chat/ProviderBrand.h"
#include "engine/TokenAccounting.h"
#include "ui/models/ProviderPrivacy.h"
#include "ui/settings/UsageCostsModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

// The usage page over an engine whose providers answer from the local server; counters are
// written to the preference store as the engine writes them.
class UsageCostsModelTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        makeEngine();
        usage.setEngine(engine.get());
    }

    // An empty optional leaves its key unwritten, which is a different state from a stored 0, and
    // an earlier value under that key survives.
    void store(const QString& id, std::optional<qint64> prompt, std::optional<qint64> completion)
    {
        if (prompt)
            prefs.setValue(TokenAccounting::promptKey(id), QVariant::fromValue(*prompt));
        if (completion)
            prefs.setValue(TokenAccounting::completionKey(id), QVariant::fromValue(*completion));
    }

    // A real reply from "openai" that reports its token usage: the session cost goes above 0 and
    // the counters grow, as after a message in the chat.
    void replyWithUsage(qint64 prompt, qint64 completion)
    {
        server.setHandler([prompt, completion](const FakeProviderServer::Request& request) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            // A request without "stream": true gets a plain completion that reports no usage, so
            // the counts come from the streamed answer alone.
            if (!body.value(QLatin1String("stream")).toBool())
                return FakeProviderServer::Reply::json(200, R"({"choices":[{"message":{"role":"assistant","content":"T"}}]})");
            // Server-sent events: the blank line is what ends each event, so both newlines are
            // needed.
            const auto event = [](const QJsonObject& chunk) {
                return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
            };
            const QJsonObject text{{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", "Hi"}}}}}}};
            // The usage travels in a chunk of its own with an empty "choices" array, after the
            // text and before [DONE], the way an OpenAI-style stream reports it.
            const QJsonObject usage{{"choices", QJsonArray()},
                                    {"usage", QJsonObject{{"prompt_tokens", prompt}, {"completion_tokens", completion}}}};
            return FakeProviderServer::Reply::sse(event(text) + event(usage) + "data: [DONE]\n\n");
        });
        // Routing is switched off so that the message goes to the provider chosen on the next
        // line, whose counters the tests then read.
        engine->setSmartRoutingEnabled(false);
        engine->setActiveProviderID(QStringLiteral("openai"));
        connect(QStringLiteral("openai"));
        // An ASSERT in a helper returns from the helper only: the failure is recorded, but the
        // calling test runs on.
        ASSERT_TRUE(engine->send(QStringLiteral("Hello")));
        // Both conditions must hold before anything is read, otherwise the cost and counters could
        // be looked at before the reply has been accounted for. The wait gives up after 10
        // seconds.
        ASSERT_TRUE(TestSupport::spinUntil([this] { return !engine->isRunning() && !engine->hasRunTask(); }, 10000));
        ASSERT_GT(engine->sessionCostUSD(), 0.0);
    }

    // Ids come in row order, so comparing this list checks the order of the rows as well as which
    // providers have one.
    QStringList listed()
    {
        QStringList ids;
        for (const auto& row : usage.providers()->items())
            ids.append(row.providerID);
        return ids;
    }

    UsageCostsModel usage;
};

TEST_F(UsageCostsModelTest, ListsOnlyPricedProvidersWithCountsInTheFixedOrder)
{
    struct Counter {
        const char* id;
        std::optional<qint64> prompt;
        std::optional<qint64> completion;
    };
    struct Case {
        const char* name;
        QList<Counter> stored;
        QStringList listed;
    };
    // The last case stores "custom" before "anthropic" yet expects "anthropic" first, so the order
    // cannot come from the order of writing. The "groq" case has no prompt key at all, and its 250
    // completion tokens are enough for a row.
    const QList<Case> cases = {
        {"nothing stored", {}, {}},
        {"zero counters", {{"openai", 0, 0}}, {}},
        {"only completion tokens", {{"groq", std::nullopt, 250}}, {"groq"}},
        {"on-device and unknown ids beside openai", {{"apple-ondevice", 500, 500}, {"foo", 900, 900}, {"openai", 1000, 100}},
         {"openai"}},
        {"two providers, stored out of order", {{"custom", 10, 20}, {"anthropic", 300, 40}}, {"anthropic", "custom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->resetTokenStats();
        // These two ids are removed by hand, so that the 500 and 900 of one case cannot leak into
        // the next whether or not the engine's reset covers them.
        for (const QString& id : {QStringLiteral("apple-ondevice"), QStringLiteral("foo")}) {
            prefs.remove(TokenAccounting::promptKey(id));
            prefs.remove(TokenAccounting::completionKey(id));
        }
        for (const Counter& counter : c.stored)
            store(QString::fromLatin1(counter.id), counter.prompt, counter.completion);
        // Counters alone do not announce themselves; the engine's token notification does.
        emit engine->tokenStatsChanged();

        EXPECT_EQ(listed(), c.listed);
        // The expected total is built from the listed ids alone, so tokens of an unlisted id must
        // not add to it. With no rows it stays 0.
        double expected = 0;
        for (const QString& id : c.listed)
            expected += AgentEngine::costUSD(id, TokenAccounting::promptTokens(id), TokenAccounting::completionTokens(id));
        EXPECT_DOUBLE_EQ(usage.estimatedTotal(), expected);
        EXPECT_EQ(usage.hasUsage(), !c.listed.isEmpty());
        // The session cost is 0 here: the empty view and a disabled reset exactly when nothing is listed.
        EXPECT_EQ(usage.showsEmptyState(), c.listed.isEmpty());
        EXPECT_EQ(usage.resetEnabled(), !c.listed.isEmpty());
    }
}

TEST_F(UsageCostsModelTest, RowTextsAndDisplayNames)
{
    // Seven digits show the thousands separators, while 89 must stay without one.
    store(QStringLiteral("openai"), 1'234'567, 89);
    store(QStringLiteral("groq"), std::nullopt, 250);
    store(QStringLiteral("custom"), 10, 20);
    emit engine->tokenStatsChanged();

    const QList<UsageProviderRow>& rows = usage.providers()->items();
    // Fatal on purpose: the lines below index rows 0 to 2 and must not run on a shorter list.
    ASSERT_EQ(rows.size(), 3);
    // "openai" is available: its preset's own name. The custom endpoint has no base URL here, so
    // it is not available and the brand registry names it.
    EXPECT_EQ(rows[0].name, QStringLiteral("OPENAI"));
    EXPECT_EQ(rows[0].host, ProviderPrivacy::shortHost(QStringLiteral("openai")));
    EXPECT_EQ(rows[0].promptText, QStringLiteral("In 1,234,567"));
    EXPECT_EQ(rows[0].completionText, QStringLiteral("Out 89"));
    // The amount is computed with the same functions the application uses, so a changed price does
    // not break this check; the prefix and the token counts are what it pins down.
    EXPECT_EQ(rows[0].estimateText,
              QStringLiteral("Est. ") + UsageCostsModel::costLabel(AgentEngine::costUSD(QStringLiteral("openai"), 1'234'567, 89)));
    EXPECT_EQ(rows[1].providerID, QStringLiteral("groq"));
    EXPECT_EQ(rows[1].promptText, QStringLiteral("In 0"));
    EXPECT_EQ(rows[1].completionText, QStringLiteral("Out 250"));
    EXPECT_EQ(rows[2].name, ProviderBrand::friendlyNameForID(QStringLiteral("custom")));
    EXPECT_EQ(rows[2].host, QStringLiteral("Custom endpoint"));
    // The spoken label of row 1 is its five visible texts joined with commas, including "In 0" for
    // the prompt key that was never stored.
    EXPECT_EQ(usage.providers()->data(usage.providers()->index(1), UsageProvidersModel::AccessibleLabelRole).toString(),
              QStringList({rows[1].name, rows[1].host, QStringLiteral("In 0"), QStringLiteral("Out 250"), rows[1].estimateText})
                  .join(QStringLiteral(", ")));
}

TEST_F(UsageCostsModelTest, AmountsAndCapLabelsInUSEnglish)
{
    // Between two and four decimals: 0.00123 is cut to 0.0012, 12.345678 rounds up to 12.3457, and
    // 0.5 is padded to 0.50.
    const std::pair<double, const char*> costs[] = {
        {0.00123, "$0.0012"}, {12.345678, "$12.3457"}, {0.5, "$0.50"}, {0, "$0.00"},
    };
    for (const auto& [amount, text] : costs)
        EXPECT_EQ(UsageCostsModel::costLabel(amount), QString::fromUtf8(text)) << amount;
    // Zero and negative caps both mean no cap and read "Off"; the others are whole dollars without
    // decimals.
    const std::pair<double, const char*> caps[] = {{0, "Off"}, {5, "$5"}, {200, "$200"}, {-3, "Off"}};
    for (const auto& [cap, text] : caps)
        EXPECT_EQ(UsageCostsModel::capLabel(cap), QString::fromUtf8(text)) << cap;
    EXPECT_EQ(usage.spendCapLabel(), QStringLiteral("$5")); // the default cap
}

TEST_F(UsageCostsModelTest, CapStepsByOneWithinItsRangeAndReachesEveryView)
{
    UsageCostsModel other; // e.g. a second page open on the same engine
    other.setEngine(engine.get());
    // The spy watches the other model while the steps are made on `usage`, so a signal here proves
    // that the change travelled through the shared engine.
    QSignalSpy otherCap(&other, &UsageCostsModel::capChanged);

    usage.increaseCap();
    EXPECT_EQ(prefs.doubleValue(AgentEngine::Keys::spendCap), 6.0);
    EXPECT_EQ(other.spendCap(), 6.0);
    EXPECT_EQ(other.spendCapLabel(), QStringLiteral("$6"));
    // At least one, because the number of notifications per step is not part of the contract.
    EXPECT_GE(otherCap.count(), 1);
    usage.decreaseCap();
    usage.decreaseCap();
    // Two steps down from 6 give 4, read back from the engine rather than from the model.
    EXPECT_EQ(engine->storedSpendCapUSD(), 4.0);

    // Starting one step above the lower end: the first decrease gives 0, and the second must leave
    // it there instead of going to -1.
    engine->setStoredSpendCapUSD(1);
    usage.decreaseCap();
    EXPECT_EQ(usage.spendCap(), 0.0);
    EXPECT_EQ(usage.spendCapLabel(), QStringLiteral("Off"));
    EXPECT_FALSE(usage.canDecreaseCap());
    usage.decreaseCap();
    EXPECT_EQ(usage.spendCap(), 0.0);

    // The same at the upper end: 199 goes to 200, and a further step stays at 200.
    engine->setStoredSpendCapUSD(199);
    usage.increaseCap();
    EXPECT_EQ(usage.spendCap(), 200.0);
    EXPECT_FALSE(usage.canIncreaseCap());
    usage.increaseCap();
    EXPECT_EQ(usage.spendCap(), 200.0);
    EXPECT_TRUE(usage.canDecreaseCap());
}

TEST_F(UsageCostsModelTest, ResetAsksFirstAndClearsOnlyTheCounters)
{
    // Attached before the first row appears, so every later insertion and removal is checked; in
    // Fatal mode an inconsistent model signal ends the run.
    QAbstractItemModelTester tester(usage.providers(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    replyWithUsage(4000, 600);
    store(QStringLiteral("groq"), 7, 8);
    store(QStringLiteral("apple-ondevice"), 9, 9);
    emit engine->tokenStatsChanged();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    ASSERT_EQ(listed(), (QStringList{"openai", "groq"}));
    // Different from the default of 5, so a reset that also restored the cap would be noticed.
    engine->setStoredSpendCapUSD(42);
    const double session = engine->sessionCostUSD();

    // Cancelling leaves every counter.
    EXPECT_FALSE(usage.confirmReset());
    usage.requestReset();
    EXPECT_TRUE(usage.confirmReset());
    usage.answerReset(false);
    EXPECT_FALSE(usage.confirmReset());
    EXPECT_EQ(TokenAccounting::promptTokens(QStringLiteral("openai")), 4000);
    EXPECT_EQ(TokenAccounting::completionTokens(QStringLiteral("groq")), 8);
    EXPECT_EQ(listed(), (QStringList{"openai", "groq"}));

    usage.requestReset();
    usage.answerReset(true);
    EXPECT_FALSE(usage.confirmReset());
    // The keys must be gone, not merely set to 0.
    for (const QString& id : UsageCostsModel::usageProviderIDs()) {
        EXPECT_FALSE(prefs.contains(TokenAccounting::promptKey(id))) << id.toStdString();
        EXPECT_FALSE(prefs.contains(TokenAccounting::completionKey(id))) << id.toStdString();
    }
    EXPECT_EQ(engine->sessionCostUSD(), session);
    EXPECT_EQ(engine->storedSpendCapUSD(), 42.0);

    // The session still cost something: its two rows stay, the tracked total is back to $0.00,
    // no provider is listed, and reset stays available until a new conversation.
    EXPECT_FALSE(usage.showsEmptyState());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(usage.estimatedTotalLabel(), QStringLiteral("$0.00"));
    EXPECT_EQ(usage.sessionCostLabel(), UsageCostsModel::costLabel(session));
    EXPECT_TRUE(usage.resetEnabled());
    engine->newChat();
    EXPECT_FALSE(usage.resetEnabled());
    EXPECT_TRUE(usage.showsEmptyState());

    // A new reply lists its provider again, without a reset of the list.
    replyWithUsage(10, 5);
    // No signal is emitted by hand here: the engine's own notification after the reply has to
    // bring the row back.
    EXPECT_EQ(listed(), QStringList{"openai"});
}

TEST_F(UsageCostsModelTest, ResetIsNotAskedWithNothingToReset)
{
    // Nothing has been counted and the session has cost nothing, so the request must not open the
    // question.
    usage.requestReset();
    EXPECT_FALSE(usage.confirmReset());
    // A stray answer does nothing either.
    store(QStringLiteral("openai"), 1, 1);
    // The counter is stored first so that there is something to lose: a "yes" without an open
    // question must leave it at 1.
    usage.answerReset(true);
    EXPECT_EQ(TokenAccounting::promptTokens(QStringLiteral("openai")), 1);
}
