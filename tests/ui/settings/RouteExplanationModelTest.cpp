/*
 * Checks how a routing decision is turned into the rows, labels and chips of the route
 * explanation. The tests start from fullDecision(), change or drop a part where needed, and hand
 * the result to Explained, which feeds it to a fresh model and reads the list models back.
 * Expected texts are written out in full, except model names and the privacy path, which come from
 * the same helpers the application uses. The last test walks the enum cases directly and needs no
 * decision.
 */
#include "chat/ModelDisplayName.h"
#include "routing/RoutingDecision.h"
#include "ui/models/ProviderPrivacy.h"
#include "ui/models/RouteBannerText.h"
#include "ui/settings/RouteExplanationModel.h"

#include <QAbstractItemModelTester>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// A decision with every part the sheet shows.
RoutingDecision fullDecision()
{
    RoutingDecision decision;
    decision.providerID = QStringLiteral("openai");
    decision.modelID = QStringLiteral("gpt-4o");
    decision.mode = SmartRouteMode::Coding;
    decision.primaryTask = RoutingTask::Debugging;
    decision.responseStrategy = ResponseStrategy::ToolCall;
    decision.explanation.summary = QStringLiteral("Picked for code with tools.");
    // EqualBulletsStayTwoRows depends on the first and third texts being equal.
    decision.explanation.bullets = {QStringLiteral("Supports tools"), QStringLiteral("Fast first token"),
                                    QStringLiteral("Supports tools")};
    // The order matters: the timeline test expects the logo on the third step, index 2, and plain
    // numbers on the first two.
    decision.explanation.timeline = {{QStringLiteral("Understood intent"), QStringLiteral("Debugging")},
                                     {QStringLiteral("Applied mode"), QStringLiteral("Coding")},
                                     {QStringLiteral("Selected route"), QStringLiteral("OpenAI \u00B7 gpt-4o")}};
    // One candidate for each status with its own meaning in the tests. Only the last carries an
    // exclusion reason, so the candidate test can compare a filled reason with an absent one.
    decision.candidateSummaries = {{QStringLiteral("openai"), QStringLiteral("gpt-4o"), QStringLiteral("Selected"), std::nullopt},
                                   {QStringLiteral("mistral"), QStringLiteral("mistral-large"), QStringLiteral("Capable"), std::nullopt},
                                   {QStringLiteral("deepseek"), QStringLiteral("deepseek-chat"), QStringLiteral("Excluded"),
                                    QStringLiteral("No tool support")}};
    // The optional must hold a plan before its strategy can be set through the arrow.
    decision.contextPlan = ContextPlan();
    decision.contextPlan->strategy = ContextRoutingStrategy::SummaryPlusRecent;
    // 0.0125 lies halfway between 0.012 and 0.013, so the expected "$0.012" also pins down the
    // rounding.
    decision.estimatedCost = CostEstimate{0.0125, false, QStringLiteral("estimate")};
    decision.expectedLatency = LatencyEstimate{QStringLiteral("Fast"), std::nullopt};
    decision.preferenceInfluence = QStringLiteral("You usually prefer OpenAI for debugging");
    decision.policyVersion = QStringLiteral("smart-route-2.1");
    decision.catalogVersion = QStringLiteral("2026.07.25");
    return decision;
}

QStringList labels(const QList<LabeledRow>& rows)
{
    QStringList list;
    for (const LabeledRow& row : rows)
        list.append(row.label);
    return list;
}

// Owns a model already filled with one decision, along with consistency checkers for its four
// lists.
struct Explained {
    explicit Explained(const RoutingDecision& decision)
    {
        // The testers are attached before setDecision(), so they also watch the change signals
        // sent while the lists fill, not just the finished rows.
        testers.push_back(std::make_unique<QAbstractItemModelTester>(model.bullets()));
        testers.push_back(std::make_unique<QAbstractItemModelTester>(model.timeline()));
        testers.push_back(std::make_unique<QAbstractItemModelTester>(model.details()));
        testers.push_back(std::make_unique<QAbstractItemModelTester>(model.candidates()));
        model.setDecision(decision);
    }
    // The summary, "Why this route", "Details" and "Control" always; the timeline and the
    // candidates only with something in them.
    int sectionCount() const { return 4 + (model.hasTimeline() ? 1 : 0) + (model.hasCandidates() ? 1 : 0); }
    // Reads through index and role, the way a view does, so the role mapping is tested along with
    // the stored value.
    QVariant timeline(int row, int role) { return model.timeline()->index(row).data(role); }
    QVariant candidate(int row, int role) { return model.candidates()->index(row).data(role); }

    RouteExplanationModel model;
    // Declared after the model, so the testers are destroyed first, while the lists they watch
    // still exist.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};
}

TEST(RouteExplanationModel, DecisionsAsATable)
{
    // The order counts as well as the content, since the labels are compared as a whole list.
    const QStringList allRows{"Mode", "Task", "Strategy", "Context", "Privacy path", "Estimated cost",
                              "Expected speed", "Your preference", "Policy", "Catalog"};
    // One row of the table: change edits a full decision in place, and the other fields are what
    // the model should then show.
    struct Case {
        const char* name;
        std::function<void(RoutingDecision&)> change;
        int sections;
        QStringList rows;
        QString cost;
        QString costStyle;
    };
    // A missing context plan, latency or influence removes its row, leaving nine of the ten; the
    // filters drop exactly that label and keep the order. A missing or zero cost keeps its row and
    // shows the pending text instead. Sections are 4 + 1 + 1 = 6 with timeline and candidates, and
    // 4 without both.
    const Case cases[] = {
        // Three fraction digits, the halfway case rounded to even as the formatter does.
        {"full", [](RoutingDecision&) {}, 6, allRows, "$0.012", "amount"},
        {"no steps, no candidates",
         [](RoutingDecision& d) {
             d.explanation.timeline.clear();
             d.candidateSummaries.clear();
         },
         4, allRows, "$0.012", "amount"},
        {"no context plan", [](RoutingDecision& d) { d.contextPlan.reset(); }, 6,
         QStringList(allRows).filter(QRegularExpression("^(?!Context$)")), "$0.012", "amount"},
        {"no latency", [](RoutingDecision& d) { d.expectedLatency.reset(); }, 6,
         QStringList(allRows).filter(QRegularExpression("^(?!Expected speed$)")), "$0.012", "amount"},
        {"no influence", [](RoutingDecision& d) { d.preferenceInfluence.reset(); }, 6,
         QStringList(allRows).filter(QRegularExpression("^(?!Your preference$)")), "$0.012", "amount"},
        {"no estimate", [](RoutingDecision& d) { d.estimatedCost.reset(); }, 6, allRows, "After usage metadata", "pending"},
        {"no likely amount", [](RoutingDecision& d) { d.estimatedCost->likelyUSD.reset(); }, 6, allRows,
         "After usage metadata", "pending"},
        {"zero", [](RoutingDecision& d) { d.estimatedCost->likelyUSD = 0.0; }, 6, allRows, "After usage metadata", "pending"},
        {"half a dollar", [](RoutingDecision& d) { d.estimatedCost->likelyUSD = 0.5; }, 6, allRows, "$0.50", "amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one case's removals don't carry over into the next.
        RoutingDecision decision = fullDecision();
        c.change(decision);
        // A model keeps the first decision it is given, so each case needs its own.
        Explained explained(decision);
        EXPECT_EQ(explained.sectionCount(), c.sections);
        const QList<LabeledRow> rows = explained.model.details()->items();
        EXPECT_EQ(labels(rows), c.rows);
        // The cost is checked on its own because the label comparison above would not notice a
        // wrong amount or style.
        const LabeledRow cost = RouteExplanationModel::costRow(decision);
        EXPECT_EQ(cost.value, c.cost);
        EXPECT_EQ(cost.style, c.costStyle);
    }
}

TEST(RouteExplanationModel, DetailValuesAndSummary)
{
    Explained explained(fullDecision());
    auto& model = explained.model;
    QStringList values;
    for (const LabeledRow& row : model.details()->items())
        values.append(row.value);
    // Same order as the row labels in the table test, from mode to catalog.
    EXPECT_EQ(values, (QStringList{"Coding", "Debugging", "Tool call", "Summary + recent",
                                   ProviderPrivacy::destinationHost("openai"), "$0.012", "Fast",
                                   "You usually prefer OpenAI for debugging", "smart-route-2.1", "2026.07.25"}));
    EXPECT_EQ(model.providerName(), QStringLiteral("OpenAI"));
    EXPECT_EQ(model.modelName(), ModelDisplayName::friendly("gpt-4o"));
    EXPECT_EQ(model.modeChip(), QStringLiteral("Smart \u00B7 Coding"));
    // The spoken label joins provider, model and chip with commas, then adds the summary as a
    // sentence of its own.
    EXPECT_EQ(model.summaryAccessibilityLabel(), QStringLiteral("OpenAI, ") + ModelDisplayName::friendly("gpt-4o")
                                                     + QStringLiteral(", Smart \u00B7 Coding. Picked for code with tools."));

    // Taken once: a second decision does not replace the first.
    RoutingDecision other = fullDecision();
    other.providerID = QStringLiteral("mistral");
    explained.model.setDecision(other);
    EXPECT_EQ(model.providerID(), QStringLiteral("openai"));
}

TEST(RouteExplanationModel, EqualBulletsStayTwoRows)
{
    Explained explained(fullDecision());
    const auto& rows = explained.model.bullets()->items();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].bullet.value, rows[2].bullet.value);
    // Different keys let equal texts be told apart as separate rows.
    EXPECT_NE(rows[0].key(), rows[2].key());
    EXPECT_EQ(explained.model.bullets()->index(2).data(RouteBulletsModel::TextRole).toString(), QStringLiteral("Supports tools"));
}

TEST(RouteExplanationModel, TimelineMarkersAndLabels)
{
    // The match ignores case and accepts the phrase anywhere in the title, but "Selected" alone is
    // not enough.
    const std::pair<const char*, bool> titles[] = {
        {"Selected route", true}, {"Now the SELECTED ROUTE", true}, {"Selected", false}, {"Applied mode", false},
    };
    for (const auto& [title, logo] : titles)
        EXPECT_EQ(RouteTimelineModel::namesSelectedRoute(QString::fromUtf8(title)), logo) << title;

    Explained explained(fullDecision());
    // Step numbers start at 1 while rows start at 0, so row 0 shows 1 and row 1 shows 2.
    EXPECT_EQ(explained.timeline(0, RouteTimelineModel::NumberRole).toInt(), 1);
    EXPECT_FALSE(explained.timeline(0, RouteTimelineModel::ShowsLogoRole).toBool());
    EXPECT_EQ(explained.timeline(1, RouteTimelineModel::NumberRole).toInt(), 2);
    EXPECT_TRUE(explained.timeline(2, RouteTimelineModel::ShowsLogoRole).toBool());
    EXPECT_EQ(explained.timeline(1, RouteTimelineModel::AccessibilityLabelRole).toString(), QStringLiteral("Applied mode. Coding"));
}

TEST(RouteExplanationModel, CandidateStatusesAndLabels)
{
    // Statuses are matched with exact case: "selected" and "CAPABLE" get the same secondary tone
    // as "Excluded".
    const std::pair<const char*, const char*> tones[] = {
        {"Selected", "ok"}, {"Capable", "accent"}, {"Excluded", "secondary"}, {"selected", "secondary"}, {"CAPABLE", "secondary"},
    };
    for (const auto& [status, tone] : tones)
        EXPECT_EQ(RouteCandidatesModel::statusTone(QString::fromUtf8(status)), QString::fromUtf8(tone)) << status;

    Explained explained(fullDecision());
    // The label ends with the status; the reason for the exclusion is available only through its
    // own role.
    EXPECT_EQ(explained.candidate(2, RouteCandidatesModel::AccessibilityLabelRole).toString(),
              QStringLiteral("DeepSeek, ") + ModelDisplayName::friendly("deepseek-chat") + QStringLiteral(", Excluded"));
    EXPECT_EQ(explained.candidate(2, RouteCandidatesModel::ExclusionReasonRole).toString(), QStringLiteral("No tool support"));
    // An absent reason reads as an empty string.
    EXPECT_EQ(explained.candidate(0, RouteCandidatesModel::ExclusionReasonRole).toString(), QString());
    // The key joins provider and model, so two models of one provider get different keys.
    EXPECT_EQ(explained.model.candidates()->items().at(1).key(), QStringLiteral("mistral|mistral-large"));
}

TEST(RouteExplanationModel, EveryModeAndStrategyHasItsLabel)
{
    // Both lists are paired with the enum cases by position, so a new or reordered mode needs its
    // label and chip at the same place. Balanced is the exception among the chips: it shows plain
    // "Smart" with no mode after it.
    const QStringList modes{"Balanced", "Best", "Fast", "Budget", "Private", "Coding"};
    const QStringList chips{"Smart", "Smart \u00B7 Best", "Smart \u00B7 Fast", "Smart \u00B7 Budget", "Smart \u00B7 Private",
                            "Smart \u00B7 Coding"};
    const auto& allModes = RawValueCases<SmartRouteMode>::all();
    // Stops the test on a count mismatch, before the loop could index past the end of the expected
    // lists.
    ASSERT_EQ(allModes.size(), modes.size());
    for (qsizetype i = 0; i < allModes.size(); ++i) {
        EXPECT_EQ(userLabel(allModes[i]), modes[i]);
        EXPECT_EQ(RouteBannerText::modeLabel(allModes[i]), chips[i]);
    }
    // Paired by position with the strategy cases, in the same way as the modes.
    const QStringList strategies{"Direct answer",     "Clarify",        "Tool call",        "Attachment analysis",
                                 "Structured output", "Deep reasoning", "Agent workflow",   "Local processing",
                                 "Safe refusal"};
    const auto& allStrategies = RawValueCases<ResponseStrategy>::all();
    ASSERT_EQ(allStrategies.size(), strategies.size());
    for (qsizetype i = 0; i < allStrategies.size(); ++i)
        EXPECT_EQ(userLabel(allStrategies[i]), strategies[i]);
}
