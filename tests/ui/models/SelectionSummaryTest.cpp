/*
 * Tests the models that turn engine and provider state into display text: the summary of the
 * current selection, the details of one model, and the page with a section per provider. The
 * summary and page tests change keys, routing or the active provider on a live engine and read the
 * same model object again, so they check that it keeps up. The details test needs no engine: a
 * scripted provider supplies capabilities that can change between two reads.
 */
#include "ModelsEngineFixture.h"

#include "chat/LLMProvider.h"
#include "chat/ModelDisplayName.h"
#include "ui/models/ModelDetailsModel.h"
#include "ui/models/SelectionSummaryModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
using SelectionSummary = ModelsEngineFixture;

TEST_F(SelectionSummary, LinesAndColoursOverTheEngine)
{
    AgentEngine& agent = makeEngine({QStringLiteral("anthropic"), QStringLiteral("openai"), QStringLiteral("gemini")});
    SelectionSummaryModel model(&agent);

    // While smart routing is on, the second line comes from the strategy and the connection label
    // from the number of usable providers, not from any one provider.
    agent.setSmartRoutingEnabled(true);
    agent.setRoutingStrategyRaw(QStringLiteral("lowestCost"));
    EXPECT_EQ(model.title(), QStringLiteral("Vidod Urara"));
    EXPECT_EQ(model.secondaryLine(), QStringLiteral("Budget \u00b7 per message"));
    EXPECT_EQ(model.connectionLabel(), QStringLiteral("No providers connected"));
    EXPECT_FALSE(model.connectionOk());

    // The spy is attached after the routing changes, so only the signals caused by the stored keys
    // are counted.
    QSignalSpy changed(&model, &SelectionSummaryModel::summaryChanged);
    storeKey(QStringLiteral("openai"));
    storeKey(QStringLiteral("gemini"));
    // One signal is enough; the test does not ask for one per stored key.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model.connectionLabel(), QStringLiteral("2 providers available"));
    EXPECT_TRUE(model.connectionOk());
    EXPECT_EQ(model.accessibleName(),
              QStringLiteral("Vidod Urara, Budget \u00b7 per message, 2 providers available."));

    // The strategy may be given as a name like "Quality Mode" as well as a raw value like
    // "lowestCost", and both lead to a short name.
    agent.setRoutingStrategyRaw(QStringLiteral("Quality Mode"));
    EXPECT_EQ(model.secondaryLine(), QStringLiteral("Best \u00b7 per message"));

    // With routing off the summary switches to the manual choice: the title names the provider's
    // model, and the label reports that provider's own key instead of a count.
    agent.setSmartRoutingEnabled(false);
    agent.setActiveProviderID(QStringLiteral("openai"));
    EXPECT_EQ(model.title(), ModelDisplayName::friendly(QStringLiteral("openai-model")));
    EXPECT_EQ(model.secondaryLine(), QStringLiteral("OPENAI \u00b7 Manual"));
    EXPECT_EQ(model.connectionLabel(), QStringLiteral("Connected"));
    EXPECT_TRUE(model.connectionOk());
    EXPECT_EQ(model.providerID(), QStringLiteral("openai"));

    // No available provider has the stored id: named as the default provider, while the logo and
    // the key state follow the stored id.
    agent.setActiveProviderID(QStringLiteral("custom"));
    EXPECT_EQ(model.secondaryLine(), QStringLiteral("Claude \u00b7 Manual"));
    EXPECT_EQ(model.providerID(), QStringLiteral("custom"));
    EXPECT_EQ(model.connectionLabel(), QStringLiteral("Not configured"));
    EXPECT_FALSE(model.connectionOk());

    // Needs no key change to differ from custom above: the id alone leads to the unavailable
    // state, and the accessible name ends with the same label.
    agent.setActiveProviderID(QStringLiteral("apple-ondevice"));
    EXPECT_EQ(model.connectionLabel(), QStringLiteral("Unavailable"));
    EXPECT_FALSE(model.connectionOk());
    EXPECT_TRUE(model.accessibleName().endsWith(QStringLiteral(", Unavailable.")));
}

TEST(SelectionSummaryProfile, ShortNames)
{
    // Several spellings share one short name, for example "lowestCost" and "Budget Mode" both give
    // "Budget". Text that is not recognised falls back to "Balanced" instead of an empty label.
    const char* const pairs[][2] = {{"balanced", "Balanced"},   {"fastest", "Fast"},         {"lowestCost", "Budget"},
                                    {"Budget Mode", "Budget"},  {"highestQuality", "Best"},  {"coding", "Coding"},
                                    {"Code Mode", "Coding"},    {"privateFirst", "Private"}, {"nonsense", "Balanced"}};
    for (const auto& pair : pairs)
        EXPECT_EQ(SelectionSummaryModel::profileShortName(QString::fromLatin1(pair[0])), QString::fromLatin1(pair[1]))
            << pair[0];
}

// A provider whose capability answers are set by the test and counted.
class ScriptedProvider final : public LLMProvider {
public:
    explicit ScriptedProvider(QString id) : m_id(std::move(id)) {}
    QString id() const override { return m_id; }
    QString displayName() const override { return m_id; }
    QStringList models() const override { return {}; }
    QString defaultModel() const override { return {}; }
    // Ignores the model id and returns caps as it stands at the moment of the call, so a test
    // changes the answer by editing caps.
    ModelCapabilities capabilities(const QString&) const override
    {
        ++asked;
        return caps;
    }
    // co_return makes this a coroutine that finishes with an empty response and contacts nothing.
    QCoro::Task<LLMResponse> complete(QList<LLMMessage>, QList<ToolSpec>, QString) override { co_return LLMResponse{}; }
    QCoro::Task<LLMResponse> stream(QList<LLMMessage>, QList<ToolSpec>, QString, ActivityHandler, TextHandler) override
    {
        co_return LLMResponse{};
    }

    ModelCapabilities caps;
    // Mutable because capabilities is const and still has to count its calls.
    mutable int asked = 0;

private:
    QString m_id;
};

TEST(ModelDetails, AvailabilityNamesAndCapabilities)
{
    // A needed key outranks readiness: custom has both flags set and reads "API key required".
    // Without that need, isReady chooses between "Ready" and "Unavailable".
    const struct {
        const char* name;
        QString provider;
        bool isReady, needsKey;
        QString availability;
        QString providerRow;
    } cases[] = {
        {"custom endpoint without a key", "custom", true, true, "API key required", "OpenAI-compatible"},
        {"an Apple provider", "apple-pcc", true, false, "Ready", "Private Cloud"},
        {"no company: the friendly name", "openai", true, false, "Ready", "OpenAI"},
        {"with a company", "anthropic", false, false, "Unavailable", "Anthropic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelDetailsModel details;
        // The scripted provider gives its bare id as display name, so a row value of "OpenAI" for
        // "openai" shows that the text is not simply displayName.
        details.setProvider(std::make_shared<ScriptedProvider>(c.provider));
        details.setModelID(QStringLiteral("gpt-4o-vision"));
        details.setFlags(c.isReady, c.needsKey);
        EXPECT_EQ(details.availability(), c.availability);
        EXPECT_EQ(details.showsKeyNote(), c.needsKey);
        EXPECT_EQ(details.providerRowValue(), c.providerRow);
        EXPECT_EQ(details.modelName(), ModelDisplayName::friendly(QStringLiteral("gpt-4o-vision")));
    }

    auto provider = std::make_shared<ScriptedProvider>(QStringLiteral("openai"));
    ModelDetailsModel details;
    details.setProvider(provider);
    details.setModelID(QStringLiteral("gpt-4o-vision"));
    // Fetches the rows anew on every call, so it sees capability changes made after setProvider. A
    // title that is not found records a failure, since a plain false would look like an
    // unsupported capability.
    const auto yes = [&details](const QString& title) {
        for (const ModelDetailsModel::CapabilityRow& row : details.capabilities())
            if (row.title == title)
                return row.supported;
        ADD_FAILURE() << title.toStdString();
        return false;
    };
    EXPECT_FALSE(yes(QStringLiteral("Vision"))); // the name says vision; the provider does not
    // Changes the provider that details already holds, without calling setProvider again. The
    // checks below pass only if the rows are worked out from the current answer.
    provider->caps.inputModalities = {ModelInputModality::Text, ModelInputModality::Image};
    provider->caps.supportsParallelToolCalls = true;
    EXPECT_TRUE(yes(QStringLiteral("Vision")));
    EXPECT_TRUE(yes(QStringLiteral("Parallel tool calls")));
    EXPECT_FALSE(yes(QStringLiteral("Tools")));
    QStringList titles;
    for (const ModelDetailsModel::CapabilityRow& row : details.capabilities())
        titles.append(row.title);
    // Comparing the whole list fixes both the order and the set of rows. Unsupported capabilities
    // keep their row, as "Tools" does here.
    EXPECT_EQ(titles, (QStringList{"Tools", "Vision", "Reasoning summary", "Forced tool choice", "Parallel tool calls"}));
    EXPECT_EQ(details.providerName(), QStringLiteral("OpenAI"));
}
}

#include "ui/models/ModelBlocksPageModel.h"

#include <QAbstractItemModelTester>

namespace {
using ModelBlocksPage = ModelsEngineFixture;

// One section per available provider; a stored key changes its status in place.
TEST_F(ModelBlocksPage, SectionsFollowTheEngineRowByRow)
{
    AgentEngine& agent = makeEngine({QStringLiteral("anthropic"), QStringLiteral("openai")});
    ModelBlocksPageModel page;
    // Attached before setEngine, so the filling of the page is checked against the item model
    // rules too. In this mode a broken rule ends the test program.
    QAbstractItemModelTester tester(&page, QAbstractItemModelTester::FailureReportingMode::Fatal);
    page.setEngine(&agent);
    ASSERT_EQ(page.rowCount(), 2);
    // This plain index is kept across the key change below, which is valid only as long as the
    // rows are neither reset nor moved.
    const QModelIndex openai = page.index(1);
    EXPECT_EQ(page.data(openai, ModelBlocksPageModel::StatusRole), QVariant(QStringLiteral("setupRequired")));

    // Created after setEngine, so a reset during the first filling does not count.
    QSignalSpy resets(&page, &QAbstractItemModel::modelReset);
    storeKey(QStringLiteral("openai"));
    EXPECT_EQ(page.data(openai, ModelBlocksPageModel::StatusRole), QVariant(QStringLiteral("connected")));
    // A reset would make attached views drop their indexes and state, so a new key has to show up
    // as changed data in the existing row.
    EXPECT_EQ(resets.count(), 0);

    agent.setActiveProviderID(QStringLiteral("openai"));
    const QVariantList rows = page.modelRows(QStringLiteral("openai"));
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap row = rows.first().toMap();
    EXPECT_EQ(row.value(QStringLiteral("modelID")), QVariant(QStringLiteral("openai-model")));
    EXPECT_TRUE(row.value(QStringLiteral("selected")).toBool());
    EXPECT_FALSE(row.value(QStringLiteral("subdued")).toBool());
    // anthropic has neither a stored key nor the active selection and its first row is subdued,
    // while openai has both and its row is not.
    EXPECT_TRUE(page.modelRows(QStringLiteral("anthropic")).first().toMap().value(QStringLiteral("subdued")).toBool());
}
}
