/*
 * Runs whole requests through RoutingEngine::route() and checks the decision: the chosen model,
 * fallbacks, candidate summaries, cost, latency and the explanation shown to the user. A request
 * is analysed, its candidates are built from the catalog snapshot and the connected providers,
 * filtered, scored and then described. The catalog and the routing preferences are state outside
 * the request, so tests change them before calling route(). The decision is empty when no
 * candidate is left, and failureExplanation() then gives the reason.
 */
#include "RoutingTestFixture.h"

#include "routing/RoutingEngine.h"

namespace {
using C = RouteCapability;

LLMMessage userMessage(const QString& text)
{
    LLMMessage m;
    m.role = "user";
    m.content = text;
    return m;
}

// The policy keeps its defaults, which means balanced mode, unless a test changes it afterwards.
RoutingInput request(QSet<QString> connected, const QString& prompt = "hello there")
{
    RoutingInput input;
    input.prompt = prompt;
    input.connectedProviderIDs = std::move(connected);
    return input;
}

// Sends a history of one user message that repeats the prompt, so the context plan is the full
// conversation. The default cost function is empty, which leaves the decision without an amount.
std::optional<RoutingDecision> route(const RoutingInput& input, const RoutingEngine::CostFunction& cost = {})
{
    return RoutingEngine::route(input, {userMessage(input.prompt)}, cost);
}

// Reduces the summaries to their status words, which checks both their number and their order at
// once.
QStringList statuses(const RoutingDecision& decision)
{
    QStringList result;
    for (const RoutingCandidateSummary& s : decision.candidateSummaries)
        result.append(s.status);
    return result;
}

// A catalog of `count` plain rows for providers p0, p1, ...; `speed` falls with the index so
// the scored order is the row order.
ModelCatalogDocument syntheticCatalog(int count, QStringList capabilities = {"text"})
{
    // Starts from the embedded document so that its other fields stay filled in, then replaces the
    // rows.
    ModelCatalogDocument document = ModelCatalogDocument::embeddedBaseline();
    document.models.clear();
    for (int i = 0; i < count; ++i) {
        // Speed runs from 10 down to 1 and starts again at row 10, so the falling order holds for
        // at most ten rows. The scores other than speed are equal, which leaves speed to decide.
        document.models.append(CatalogModelEntry{QStringLiteral("p%1").arg(i), QStringLiteral("m%1").arg(i), "active",
                                                 capabilities, false, 5, 5, 10 - i % 10, 5, 5, std::nullopt});
    }
    return document;
}

// Connects every provider in the catalog, so that no row drops out for lack of a connection.
QSet<QString> providersOf(const ModelCatalogDocument& document)
{
    QSet<QString> providers;
    for (const CatalogModelEntry& row : document.models)
        providers.insert(row.providerID);
    return providers;
}

// Returns a visible marker when no step has the title, so the comparison fails with a readable
// text. The first match wins.
QString timelineDetail(const RoutingDecision& decision, const char* title)
{
    for (const RouteTimelineStep& step : decision.explanation.timeline) {
        if (step.title == QLatin1String(title))
            return step.detail;
    }
    return "<missing>";
}
}

TEST_F(RoutingTest, WorkedExampleOnTheBaseline)
{
    const auto decision = route(request({"anthropic", "openai"}, "hello there"));
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->providerID, QString("anthropic"));
    EXPECT_EQ(decision->modelID, QString("claude-sonnet-4-6"));
    EXPECT_EQ(decision->endpointID, std::nullopt);
    // With two candidates, the one that was not selected is the single fallback.
    EXPECT_EQ(decision->fallbacks,
              QList<RoutingFallback>({{"openai", "gpt-5.4", "Capability-compatible alternative"}}));
    EXPECT_EQ(decision->expectedLatency, (LatencyEstimate{"Slow", std::nullopt}));
    // The analyzer gives a casual chat 0.55, and the engine adds 0.1.
    EXPECT_DOUBLE_EQ(decision->confidence, 0.65);
    EXPECT_EQ(decision->primaryTask, RoutingTask::CasualChat);
    EXPECT_EQ(decision->responseStrategy, ResponseStrategy::DirectAnswer);
    EXPECT_EQ(decision->mode, SmartRouteMode::Balanced);
    EXPECT_EQ(decision->explanation.bullets, QStringList({"Task: Casual chat", "Balanced mode", "Context: Full conversation"}));
    EXPECT_EQ(decision->explanation.summary, QString("Selected for casual chat, balanced mode."));
    // Six steps in a fixed order. A preference explanation adds a seventh after the mode, as a
    // later test shows.
    const QList<RouteTimelineStep> timeline{
        {"Understood intent", "Casual chat"},
        {"Applied mode", "Balanced"},
        {"Required capabilities", "streaming, text"},
        {"Hard-filtered candidates", QString::fromUtf8("2 eligible · 0 excluded")},
        {"Context plan", "Full conversation"},
        {"Selected route", QString::fromUtf8("Claude · claude-sonnet-4-6")},
    };
    EXPECT_EQ(decision->explanation.timeline, timeline);
    EXPECT_EQ(statuses(*decision), QStringList({"Selected", "Capable"}));
    // No cost function was passed, so there is no amount, but the note is still present.
    EXPECT_EQ(decision->estimatedCost, (CostEstimate{std::nullopt, false, QString::fromUtf8("Estimate only — not an exact charge")}));
    EXPECT_EQ(decision->contextPlan->strategy, ContextRoutingStrategy::FullConversation);
    EXPECT_EQ(decision->policyVersion, QString("smart-route-2.1"));
    EXPECT_EQ(decision->catalogVersion, QString("embedded-1.0"));
    // Equality is possible because the time comes from the fixture's clock, which stands still
    // unless a test moves it.
    EXPECT_EQ(decision->createdAt, clock.now());
    EXPECT_EQ(decision->preferenceInfluence, std::nullopt);
    EXPECT_FALSE(decision->requestID.isNull());
    // The same request routed again gets a new id.
    EXPECT_NE(route(request({"anthropic", "openai"}))->requestID, decision->requestID);
}

TEST_F(RoutingTest, DecisionsCarryTheLoadedCatalogVersion)
{
    // Replaces the embedded catalog, so the decision must report the version of the snapshot in
    // use rather than "embedded-1.0".
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
    EXPECT_EQ(route(request({"openai"}))->catalogVersion, QString("2026.07.25"));
}

TEST_F(RoutingTest, SummariesAreCappedAndFallbacksAreThree)
{
    // Ten eligible rows are more than either list may hold: the decision names p1 to p3 as
    // fallbacks and p0 to p7 in the summaries.
    const ModelCatalogDocument catalog = syntheticCatalog(10);
    CandidateCatalogBuilder::replaceSnapshot(catalog);
    const auto decision = route(request(providersOf(catalog)));
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->fallbacks.size(), 3);
    EXPECT_EQ(decision->fallbacks[0].providerID, QString("p1"));
    EXPECT_EQ(statuses(*decision), QStringList({"Selected", "Capable", "Capable", "Capable", "Capable", "Capable",
                                                "Capable", "Capable"}));
    EXPECT_EQ(decision->candidateSummaries.last().providerID, QString("p7"));

    // Twelve hard-filter failures: all counted in the timeline, eight listed.
    ModelCatalogDocument mixed = syntheticCatalog(12);
    // The baseline's first row supports vision and the twelve synthetic rows do not, so an image
    // request leaves exactly one eligible candidate.
    mixed.models.prepend(ModelCatalogDocument::embeddedBaseline().models.first());
    CandidateCatalogBuilder::replaceSnapshot(mixed);
    // A lambda called on the spot lets the image flag be set before routing while the result stays
    // const.
    const auto withImage = [&] {
        RoutingInput input = request(providersOf(mixed), "what is this");
        input.hasImages = true;
        return route(input);
    }();
    ASSERT_TRUE(withImage);
    EXPECT_EQ(timelineDetail(*withImage, "Hard-filtered candidates"), QString::fromUtf8("1 eligible · 12 excluded"));
    // One eligible entry and eight excluded ones make nine, so the cap of eight applies to each
    // group separately and not to the whole list.
    EXPECT_EQ(statuses(*withImage), QStringList({"Selected", "Excluded", "Excluded", "Excluded", "Excluded", "Excluded",
                                                 "Excluded", "Excluded", "Excluded"}));
    EXPECT_EQ(withImage->candidateSummaries[1].exclusionReason, QString("Missing required capability: vision"));
    // Excluded candidates are not offered as fallbacks.
    EXPECT_TRUE(withImage->fallbacks.isEmpty());
    EXPECT_TRUE(withImage->explanation.bullets.contains("Vision required"));
    EXPECT_EQ(timelineDetail(*withImage, "Required capabilities"), QString("streaming, text, vision"));
}

TEST_F(RoutingTest, PrivateModeScoresOnlyPrivatePathsWhenThereAreAny)
{
    RoutingInput input = request({"anthropic", "openai", "custom"});
    input.policy.mode = SmartRouteMode::PrivateMode;
    input.customEndpointConfigured = true;
    auto decision = route(input);
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->providerID, QString("custom"));
    EXPECT_EQ(decision->endpointID, QString("custom"));
    // The two public providers are left out of the pool before the count, so they appear neither
    // as eligible nor as excluded.
    EXPECT_EQ(timelineDetail(*decision, "Hard-filtered candidates"), QString::fromUtf8("1 eligible · 0 excluded"));
    EXPECT_EQ(statuses(*decision), QStringList({"Selected"}));
    EXPECT_TRUE(decision->explanation.bullets.contains("Private / custom path preferred"));

    // "custom" is still among the connected ids, but without a configured endpoint it yields no
    // candidate. No private path remains, so private mode goes on with the two public providers
    // instead of failing.
    input.customEndpointConfigured = false;
    decision = route(input);
    ASSERT_TRUE(decision);
    EXPECT_EQ(timelineDetail(*decision, "Hard-filtered candidates"), QString::fromUtf8("2 eligible · 0 excluded"));
}

TEST_F(RoutingTest, AvoidedModelsLeaveThePoolButNeverEmptyIt)
{
    routingPreferences->avoidModel("anthropic", "claude-sonnet-4-6");
    auto decision = route(request({"anthropic", "openai"}));
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->providerID, QString("openai"));
    // The avoided model is gone from the summaries as well; it is not listed as excluded.
    EXPECT_EQ(statuses(*decision), QStringList({"Selected"}));

    // Now every candidate is avoided. Removing them all would leave no route, so both stay in the
    // pool and the usual order decides.
    routingPreferences->avoidModel("openai", "gpt-5.4");
    decision = route(request({"anthropic", "openai"}));
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->providerID, QString("anthropic")); // both penalised alike
    EXPECT_EQ(statuses(*decision), QStringList({"Selected", "Capable"}));
}

TEST_F(RoutingTest, ContinuityIsKeptOnlyForTheSameProviderAndModel)
{
    RoutingInput input = request({"anthropic", "openai"});
    // Both ids have to match the candidate. Without them this request goes to the other provider,
    // as the worked example shows.
    input.currentProviderID = "openai";
    input.currentModelID = "gpt-5.4";
    auto decision = route(input);
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->modelID, QString("gpt-5.4"));
    EXPECT_TRUE(decision->explanation.bullets.contains("Kept current model for conversation continuity"));

    // Same provider but another model: the continuity weight is not applied, and the explanation
    // must not claim it.
    input.currentModelID = "gpt-4o";
    decision = route(input);
    EXPECT_EQ(decision->modelID, QString("claude-sonnet-4-6"));
    EXPECT_FALSE(decision->explanation.bullets.contains("Kept current model for conversation continuity"));

    // With continuity switched off the weight drops to 0.28: still enough to beat a 0.03 gap.
    routingPreferences->setKeepContinuityDuringFollowUps(false);
    input.currentModelID = "gpt-5.4";
    EXPECT_EQ(route(input)->modelID, QString("gpt-5.4"));
}

TEST_F(RoutingTest, PreferenceExplanationAppearsInTimelineBulletsAndSummary)
{
    RoutingInput input = request({"anthropic", "openai"});
    input.policy.preferredProviderID = "openai";
    // Stored as a sentence with a capital letter. The timeline and the bullets show it unchanged,
    // while the summary lowers the first letter to fit it into its own sentence.
    input.policy.preferenceExplanation = "You usually prefer OpenAI for casual chat";
    const auto decision = route(input);
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->providerID, QString("openai"));
    // Asserted before the step at index 2 is read. The new step comes after the intent and the
    // mode.
    ASSERT_EQ(decision->explanation.timeline.size(), 7);
    EXPECT_EQ(decision->explanation.timeline[2],
              (RouteTimelineStep{"Applied your preferences", "You usually prefer OpenAI for casual chat"}));
    EXPECT_TRUE(decision->explanation.bullets.contains("You usually prefer OpenAI for casual chat"));
    EXPECT_EQ(decision->explanation.summary,
              QString("Selected for casual chat, balanced mode, you usually prefer OpenAI for casual chat."));
    EXPECT_EQ(decision->preferenceInfluence, input.policy.preferenceExplanation);
}

// An amount above zero is kept exactly in the estimate, while the summary rounds it: 0.0126 is
// shown as 0.013, and 0.05 without extra zeros.
TEST_F(RoutingTest, CostEstimateAndLatencyClasses)
{
    const auto priced = route(request({"anthropic"}), [](const QString&) { return 0.0126; });
    ASSERT_TRUE(priced);
    EXPECT_EQ(priced->estimatedCost->likelyUSD, 0.0126);
    EXPECT_EQ(priced->explanation.summary,
              QString("Selected for casual chat, balanced mode. Estimated cost about $0.013 (not an exact charge)."));
    // The amount follows the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = route(request({"anthropic"}), [](const QString&) { return 0.0126; })->explanation.summary;
    QLocale::setDefault(QLocale::c());
    // Looks for the parts instead of the full text, because the place of the currency sign depends
    // on the locale.
    EXPECT_TRUE(german.contains("about 0,013") && german.contains("$")) << german.toStdString();
    const auto round = route(request({"anthropic"}), [](const QString&) { return 0.05; });
    EXPECT_TRUE(round->explanation.summary.endsWith("about $0.05 (not an exact charge)."));
    // Zero and negative amounts count as unknown: the estimate has no amount and the summary
    // leaves out the cost sentence.
    for (double amount : {0.0, -1.0}) {
        const auto free = route(request({"anthropic"}), [=](const QString&) { return amount; });
        EXPECT_EQ(free->estimatedCost->likelyUSD, std::nullopt);
        EXPECT_EQ(free->estimatedCost->note, QString::fromUtf8("Estimate only — not an exact charge"));
        EXPECT_EQ(free->explanation.summary, QString("Selected for casual chat, balanced mode."));
    }

    const std::pair<const char*, const char*> latencies[] = {
        {"groq", "Fast"}, {"deepseek", "Fast"}, {"gemini", "Typical"}, {"openai", "Typical"}, {"anthropic", "Slow"}};
    // Connecting a single provider forces its selection, so the label belongs to that provider.
    for (const auto& [provider, label] : latencies)
        EXPECT_EQ(route(request({provider}))->expectedLatency->classLabel, QString(label)) << provider;
}

// An image request has 0.9 from the analyzer and reaches exactly 1.0; the coding prompt goes from
// 0.75 to 0.85.
TEST_F(RoutingTest, ConfidenceIsRaisedByATenthUpToOne)
{
    RoutingInput input = request({"anthropic"}, "look");
    input.hasImages = true;
    EXPECT_DOUBLE_EQ(route(input)->confidence, 1.0);
    EXPECT_DOUBLE_EQ(route(request({"anthropic"}, "python bug"))->confidence, 0.85);
}

// failureExplanation() works from the request alone and needs no earlier route() call. It reports
// missing connections first, then the reason of a filtered candidate, and a general text when the
// filter rejected nothing.
TEST_F(RoutingTest, NoRouteAndItsExplanation)
{
    EXPECT_FALSE(route(request({})));
    EXPECT_EQ(RoutingEngine::failureExplanation(request({})),
              QString("No connected providers. Connect an API key to use Vidod Urara."));

    // Neither provider has a model with vision here, so both fail for the same reason and the text
    // names it once.
    RoutingInput vision = request({"deepseek", "groq"}, "what is this");
    vision.hasImages = true;
    EXPECT_FALSE(route(vision));
    EXPECT_EQ(RoutingEngine::failureExplanation(vision),
              QString("No valid route. Missing required capability: vision. Adjust providers, privacy, or attachments."));

    // The provider is connected but excluded by the policy, so the text gives the exclusion and
    // not a missing connection.
    RoutingInput excluded = request({"deepseek"});
    excluded.policy.excludedProviderIDs = {"deepseek"};
    EXPECT_FALSE(route(excluded));
    EXPECT_EQ(RoutingEngine::failureExplanation(excluded),
              QString("No valid route. Provider excluded by user policy. Adjust providers, privacy, or attachments."));

    // Nothing filtered out: the catch-all text.
    EXPECT_EQ(RoutingEngine::failureExplanation(request({"deepseek"})), QString("No valid Vidod Urara for this request."));
}
