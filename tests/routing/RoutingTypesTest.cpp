/*
 * Pins the texts and parsing rules of the routing value types, so a changed spelling, a reordered
 * value or a looser parser fails here. The helpers at the top walk allCases for an enum and feed
 * the values through rawValue, userLabel or fromRawValue, and the enumeration tests compare the
 * results with literal lists. The other tests cover a timeline step's identity and JSON, equality
 * of decisions, the lenient reading of stored strategies and the manifest's stamp. The tests share
 * no state, so they can run in any order.
 */
#include "routing/ContextRoutingStrategy.h"
#include "routing/ResponseStrategy.h"
#include "routing/RouteCapability.h"
#include "routing/RouteTimelineStep.h"
#include "routing/RoutingDecision.h"
#include "routing/RoutingStrategy.h"
#include "routing/RoutingTask.h"
#include "routing/SmartRouteMode.h"
#include "routing/SmartRoutePolicyManifest.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// The parameter type names E, so passing a bare name such as rawValue selects the version that
// takes this enum. The result keeps the order of allCases.
template <typename E>
QStringList texts(QString (*text)(E))
{
    QStringList result;
    for (E value : allCases<E>())
        result.append(text(value));
    return result;
}

template <typename E>
QStringList raws()
{
    return texts<E>(rawValue);
}

template <typename E>
QStringList labels()
{
    return texts<E>(userLabel);
}

// fromRawValue gives an optional, and comparing it with a plain value fails for an empty optional
// as well as for a wrong one. A value that allCases leaves out is not tried here.
template <typename E>
void expectRoundTrip()
{
    for (E value : allCases<E>())
        EXPECT_EQ(fromRawValue<E>(rawValue(value)), value) << rawValue(value).toStdString();
}
}

TEST(RoutingEnumerations, RawValuesAndLabelsInDeclarationOrder)
{
    // Whole lists are compared, so order and length count as much as spelling: a value added to
    // allCases fails here until its text is added at the same position.
    EXPECT_EQ(raws<SmartRouteMode>(), QStringList({"balanced", "best", "fast", "budget", "private", "coding"}));
    EXPECT_EQ(labels<SmartRouteMode>(), QStringList({"Balanced", "Best", "Fast", "Budget", "Private", "Coding"}));
    EXPECT_EQ(raws<RoutingTask>(),
              QStringList({"casualChat", "coding", "debugging", "writing", "translation", "summarization",
                           "deepReasoning", "visualAnalysis", "research", "unknown"}));
    // A label cannot be derived from its raw value: "unknown" is shown as "General".
    EXPECT_EQ(labels<RoutingTask>(),
              QStringList({"Casual chat", "Coding", "Debugging", "Writing", "Translation", "Summarization",
                           "Deep reasoning", "Visual analysis", "Research", "General"}));
    EXPECT_EQ(raws<RouteCapability>(),
              QStringList({"text", "vision", "tools", "streaming", "reasoning", "coding", "longContext",
                           "structuredOutput", "localExecution", "customEndpoint"}));
    EXPECT_EQ(raws<ResponseStrategy>(),
              QStringList({"directAnswer", "clarify", "toolCall", "attachmentAnalysis", "structuredOutput",
                           "deepReasoning", "agentWorkflow", "localProcessing", "safeRefusal"}));
    EXPECT_EQ(raws<ContextRoutingStrategy>(), QStringList({"fullConversation", "recentMessages", "summaryPlusRecent",
                                                           "attachmentExcerpts", "newBranch"}));
    EXPECT_EQ(labels<ContextRoutingStrategy>(),
              QStringList({"Full conversation", "Recent messages", "Summary + recent", "Attachment excerpts",
                           "Fresh branch context"}));
    EXPECT_EQ(raws<RoutingStrategy>(),
              QStringList({"balanced", "fastest", "lowestCost", "highestQuality", "coding", "privateFirst"}));
}

TEST(RoutingEnumerations, ParsingIsExactAndCaseSensitive)
{
    expectRoundTrip<SmartRouteMode>();
    expectRoundTrip<RoutingTask>();
    expectRoundTrip<RouteCapability>();
    expectRoundTrip<ResponseStrategy>();
    expectRoundTrip<ContextRoutingStrategy>();
    expectRoundTrip<RoutingStrategy>();
    // The raw value is "private", and the longer "privateMode" is refused. A capital letter, a
    // leading space and an empty text are refused too: the parser neither trims nor folds case.
    EXPECT_EQ(fromRawValue<SmartRouteMode>("privateMode"), std::nullopt);
    EXPECT_EQ(fromRawValue<SmartRouteMode>("Balanced"), std::nullopt);
    EXPECT_EQ(fromRawValue<RoutingTask>(" coding"), std::nullopt);
    EXPECT_EQ(fromRawValue<RouteCapability>(""), std::nullopt);
}

TEST(RouteTimelineStep, IdentityJoinsTitleAndDetailWithoutSeparator)
{
    // "ab" + "c" and "a" + "bc" both join to "abc", yet the steps compare unequal below. An equal
    // id therefore does not prove an equal step.
    EXPECT_EQ((RouteTimelineStep{"ab", "c"}).id(), (RouteTimelineStep{"a", "bc"}).id());
    EXPECT_EQ((RouteTimelineStep{"ab", "c"}).id(), QString("abc"));
    EXPECT_NE((RouteTimelineStep{"ab", "c"}), (RouteTimelineStep{"a", "bc"}));
}

TEST(RouteTimelineStep, JsonNeedsBothTextsAndIgnoresOtherKeys)
{
    struct Case {
        const char* json;
        std::optional<RouteTimelineStep> expected;
    };
    // A value of the wrong type counts like a missing key: the number 3 and null give nullopt and
    // are not converted to text.
    const Case cases[] = {
        {R"({"title":"Applied mode","detail":"Balanced"})", RouteTimelineStep{"Applied mode", "Balanced"}},
        {R"({"title":"T","detail":"D","extra":1})", RouteTimelineStep{"T", "D"}},
        {R"({"title":"T"})", std::nullopt},
        {R"({"detail":"D"})", std::nullopt},
        {R"({"title":"T","detail":3})", std::nullopt},
        {R"({"title":null,"detail":"D"})", std::nullopt},
    };
    for (const Case& c : cases) {
        const QJsonDocument document = QJsonDocument::fromJson(c.json);
        EXPECT_EQ(RouteTimelineStep::fromJson(document.object()), c.expected) << c.json;
    }
    // Writing a step and reading it back must give an equal one, so toJson and fromJson have to
    // change together when a key is renamed.
    const RouteTimelineStep step{"Context plan", "Full conversation"};
    EXPECT_EQ(RouteTimelineStep::fromJson(step.toJson()), step);
}

TEST(RoutingDecision, EqualityComparesEveryField)
{
    RoutingDecision decision;
    decision.requestID = QUuid::createUuid();
    decision.providerID = "anthropic";
    decision.modelID = "claude-sonnet-4-6";
    // A fixed UTC instant keeps the comparison independent of the machine's clock and time zone.
    decision.createdAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    RoutingDecision copy = decision;
    EXPECT_EQ(copy, decision);
    copy.createdAt = decision.createdAt.addSecs(1);
    EXPECT_NE(copy, decision);
    // The copy is restored before the second change, so each inequality comes from one field
    // alone: first a createdAt one second later, then a fresh requestID.
    copy = decision;
    copy.requestID = QUuid::createUuid();
    EXPECT_NE(copy, decision);
}

TEST(RoutingStrategy, FromStoredUnderstandsOlderNamesAndFallsBackToBalanced)
{
    // Three older names map onto current values, for example "Budget Mode" to LowestCost, beside
    // the raw values themselves. Matching is exact for both kinds: "budget mode", "Coding" and "
    // coding " are not recognised and give Balanced, as the empty text does.
    const std::pair<const char*, RoutingStrategy> cases[] = {
        {"Budget Mode", RoutingStrategy::LowestCost},
        {"Quality Mode", RoutingStrategy::HighestQuality},
        {"Code Mode", RoutingStrategy::Coding},
        {"coding", RoutingStrategy::Coding},
        {"lowestCost", RoutingStrategy::LowestCost},
        {"highestQuality", RoutingStrategy::HighestQuality},
        {"fastest", RoutingStrategy::Fastest},
        {"privateFirst", RoutingStrategy::PrivateFirst},
        {"balanced", RoutingStrategy::Balanced},
        {"Coding", RoutingStrategy::Balanced},
        {" coding ", RoutingStrategy::Balanced},
        {"budget mode", RoutingStrategy::Balanced},
        {"", RoutingStrategy::Balanced},
        {"Private", RoutingStrategy::Balanced},
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(RoutingStrategies::fromStored(stored), expected) << stored;
    EXPECT_EQ(rawValue(RoutingStrategy::PrivateFirst), QString("privateFirst"));
    // The older names are known to fromStored alone. The strict parser answers nullopt for them,
    // so swapping it in where saved settings are read would lose those choices.
    EXPECT_EQ(fromRawValue<RoutingStrategy>("Budget Mode"), std::nullopt);
}

TEST(SmartRoutePolicyManifest, StampShowsTextsAndAnEmDashForEverythingElse)
{
    // Numbers are not turned into text: 42 and 1.5 give the dash just as an invalid QVariant does.
    const QString dash = QString::fromUtf8("—");
    EXPECT_EQ(SmartRoutePolicyManifest::stamp(QVariant(QString("1.4.2"))), QString("1.4.2"));
    EXPECT_EQ(SmartRoutePolicyManifest::stamp(QVariant()), dash);
    EXPECT_EQ(SmartRoutePolicyManifest::stamp(QVariant(42)), dash);
    EXPECT_EQ(SmartRoutePolicyManifest::stamp(QVariant(1.5)), dash);
    // An empty entry would leave a blank beside the label: it reads as missing.
    EXPECT_EQ(SmartRoutePolicyManifest::stamp(QVariant(QString())), dash);
    // Only presence is checked, so the tests do not depend on the version they are built with.
    EXPECT_FALSE(SmartRoutePolicyManifest::appMarketingVersion().isEmpty());
    EXPECT_FALSE(SmartRoutePolicyManifest::appBuild().isEmpty());
}
