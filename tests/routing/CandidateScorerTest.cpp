/*
 * Checks the scoring of routing candidates against sums worked out by hand. score() adds up
 * weighted ratings, bonuses and penalties for each candidate, plus a tiny amount taken from a hash
 * of its id, and returns the candidates from highest to lowest score. base() takes that tiny
 * amount off again, so that the tests can compare terms within 1e-9. Some preferences come in
 * through routingPreferences and not through the arguments, so a test has to set or reset them
 * before it scores.
 */
#include "RoutingTestFixture.h"

#include "routing/CandidateScorer.h"

#include <cmath>

namespace {
using C = RouteCapability;

RoutingCandidate claude()
{
    // The ratings come from the embedded baseline while the capabilities are written out here, so
    // a changed rating in the first baseline row can move the expected sums below.
    const auto& row = ModelCatalogDocument::embeddedBaseline().models.first();
    return RoutingCandidate{row.providerID, row.modelID,  {C::Text, C::Streaming, C::Vision, C::Tools, C::Reasoning, C::Coding},
                            false,          row.quality,  row.coding,
                            row.speed,      row.economy,  row.planning};
}

RoutingCandidate rated(const char* provider, int quality, int coding, int speed, int economy, int planning,
                       RouteCapabilitySet capabilities = {C::Text, C::Streaming})
{
    return RoutingCandidate{QString::fromLatin1(provider), "m", capabilities, false, quality, coding, speed, economy, planning};
}

// The default of 32 tokens is under the limit of 80, so a default casual profile earns the
// short-question bonus as soon as that preference is on.
RoutingRequestProfile scorerProfile(RoutingTask task = RoutingTask::CasualChat, int tokens = 32, RouteCapabilitySet preferred = {})
{
    RoutingRequestProfile p;
    p.primaryTask = task;
    p.estimatedInputTokens = tokens;
    p.preferredCapabilities = std::move(preferred);
    return p;
}

RoutingPolicy mode(SmartRouteMode m)
{
    RoutingPolicy p;
    p.mode = m;
    return p;
}

double jitter(const RoutingCandidate& c)
{
    // Scales the 64-bit hash to a value between 0 and 0.001. Small as that is, it can exceed the
    // 1e-9 tolerance, so base() has to remove it before sums are compared.
    return double(CandidateScorer::stableHash(c.id())) / std::ldexp(1.0, 64) * 0.001;
}

// The score without its jitter.
double base(const RoutingCandidate& c, const RoutingRequestProfile& p, const RoutingPolicy& policy,
            std::optional<QString> provider = std::nullopt, std::optional<QString> model = std::nullopt,
            double weight = 0.42)
{
    return CandidateScorer::score({c}, p, policy, provider, model, weight).first().score - jitter(c);
}
}

TEST(CandidateScorer, StableHashIsDjb2OverUtf8)
{
    // Starting from 5381, each byte gives hash * 33 + byte: 'a' makes 177670, 'b' makes 5863208
    // and 'c' makes 193485963.
    EXPECT_EQ(CandidateScorer::stableHash("abc"), 193485963u);
    EXPECT_EQ(CandidateScorer::stableHash(""), 5381u);
    // The letter is two bytes in UTF-8, 0xC3 and 0xA9, each added as an unsigned value; as signed
    // chars both would be negative.
    EXPECT_EQ(CandidateScorer::stableHash(QString::fromUtf8("é")), (5381u * 33 + 0xC3) * 33 + 0xA9);
    // Long texts wrap modulo 2^64 instead of failing.
    quint64 expected = 5381;
    // With this text the value passes 2^64 at the eleventh character, where the unsigned quint64
    // wraps just as the hash has to.
    for (int i = 0; i < 40; ++i)
        expected = expected * 33 + 'z';
    EXPECT_EQ(CandidateScorer::stableHash(QString(40, 'z')), expected);
}

TEST_F(RoutingTest, WorkedScoresPerMode)
{
    struct Case {
        SmartRouteMode mode;
        RoutingTask task;
        double expected;
    };
    // The written-out sums show the terms of a score. Balanced with Coding gives 0.47 + 0.18 +
    // 0.135 = 0.785, and with Debugging 0.47 + 0.18 + 0.045 = 0.695: just the last weight differs.
    const Case cases[] = {
        {SmartRouteMode::Balanced, RoutingTask::CasualChat, 0.715},
        {SmartRouteMode::Best, RoutingTask::CasualChat, 0.845},
        {SmartRouteMode::Coding, RoutingTask::CasualChat, 0.845},
        {SmartRouteMode::Budget, RoutingTask::CasualChat, 0.57},
        // The balanced coding weight is 0.15 only for coding, not for debugging.
        {SmartRouteMode::Balanced, RoutingTask::Coding, 0.04 + 0.30 + 0.10 + 0.03 + 0.20 * 0.9 + 0.15 * 0.9},
        {SmartRouteMode::Balanced, RoutingTask::Debugging, 0.04 + 0.30 + 0.10 + 0.03 + 0.20 * 0.9 + 0.05 * 0.9},
        {SmartRouteMode::Best, RoutingTask::DeepReasoning, 0.04 + 0.45 + 0.05 + 0.015 + 0.20 * 1.0 + 0.10 * 0.9},
        {SmartRouteMode::Fast, RoutingTask::CasualChat, 0.04 + 0.15 + 0.20 + 0.03 + 0.15 + 0.045},
        {SmartRouteMode::PrivateMode, RoutingTask::CasualChat, 0.04 + 0.25 + 0.075 + 0.03 + 0.15 + 0.09},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(base(claude(), scorerProfile(c.task), mode(c.mode)), c.expected, 1e-9) << rawValue(c.mode).toStdString();
}

TEST_F(RoutingTest, VisualAnalysisGivesTaskFitOnlyToVisionModels)
{
    const RoutingCandidate seeing = rated("a", 5, 5, 5, 5, 5, {C::Text, C::Vision});
    const RoutingCandidate blind = rated("b", 5, 5, 5, 5, 5);
    const auto p = scorerProfile(RoutingTask::VisualAnalysis);
    // The ratings are equal and no capability is preferred, so the difference is the full task-fit
    // weight of 0.20, of which the blind model gets nothing.
    EXPECT_NEAR(base(seeing, p, mode(SmartRouteMode::Balanced)) - base(blind, p, mode(SmartRouteMode::Balanced)), 0.20, 1e-9);
}

TEST_F(RoutingTest, BonusesAndPenaltiesAddUp)
{
    const RoutingCandidate c = claude();
    // Measured before the model is avoided, since that preference would lower the reference itself
    // by 0.55.
    const double plain = base(c, scorerProfile(), mode(SmartRouteMode::Balanced));

    // Avoided, but also the preferred provider and the continuity model: 0.35 + 0.42 - 0.55.
    routingPreferences->avoidModel(c.providerID, c.modelID);
    RoutingPolicy preferring = mode(SmartRouteMode::Balanced);
    preferring.preferredProviderID = c.providerID;
    EXPECT_NEAR(base(c, scorerProfile(), preferring, c.providerID, c.modelID, 0.42) - plain, 0.22, 1e-9);
    // Continuity needs both ids.
    EXPECT_NEAR(base(c, scorerProfile(), preferring, c.providerID, std::nullopt, 0.42) - plain, -0.20, 1e-9);
    EXPECT_NEAR(base(c, scorerProfile(), preferring, c.providerID, QString("other"), 0.42) - plain, -0.20, 1e-9);

    // Lifts the avoidance, which would otherwise take 0.55 off the sums that follow.
    routingPreferences->resetAll();
    EXPECT_NEAR(base(c, scorerProfile(RoutingTask::CasualChat, 32, {C::Coding, C::Reasoning}), mode(SmartRouteMode::Balanced)) - plain,
                0.18, 1e-9);
    RoutingCandidate local = c;
    local.isPrivatePath = true;
    EXPECT_NEAR(base(local, scorerProfile(), mode(SmartRouteMode::PrivateMode)) - base(c, scorerProfile(), mode(SmartRouteMode::PrivateMode)),
                0.45, 1e-9);
    EXPECT_NEAR(base(local, scorerProfile(), mode(SmartRouteMode::Balanced)), plain, 1e-9);
}

TEST_F(RoutingTest, FastShortBonusOnlyForShortCasualPrompts)
{
    const RoutingCandidate c = claude(); // speed 5: the bonus is 0.075
    const double plain = base(c, scorerProfile(), mode(SmartRouteMode::Balanced));
    routingPreferences->setPreferFasterForShortQuestions(true);
    EXPECT_NEAR(base(c, scorerProfile(RoutingTask::CasualChat, 79), mode(SmartRouteMode::Balanced)) - plain, 0.075, 1e-9);
    EXPECT_NEAR(base(c, scorerProfile(RoutingTask::CasualChat, 80), mode(SmartRouteMode::Balanced)) - plain, 0.0, 1e-9);
    // Comparing with the casual score works because this model scores the same for writing as for
    // casual chat when no bonus applies.
    EXPECT_NEAR(base(c, scorerProfile(RoutingTask::Writing, 32), mode(SmartRouteMode::Balanced)) - plain, 0.0, 1e-9);
}

TEST_F(RoutingTest, EqualRatingsAreOrderedByJitterWhateverTheInputOrder)
{
    const RoutingCandidate a = rated("alpha", 7, 7, 7, 7, 7);
    const RoutingCandidate b = rated("beta", 7, 7, 7, 7, 7);
    const auto forward = CandidateScorer::score({a, b}, scorerProfile(), mode(SmartRouteMode::Balanced), {}, {}, 0.42);
    const auto backward = CandidateScorer::score({b, a}, scorerProfile(), mode(SmartRouteMode::Balanced), {}, {}, 0.42);
    ASSERT_EQ(forward.size(), 2);
    EXPECT_EQ(forward, backward);
    // The ids are "alpha|m" and "beta|m". One more character makes the hash about 33 times larger,
    // without wrapping at this length, so alpha has the larger jitter and comes first.
    EXPECT_EQ(forward.first().candidate.providerID, jitter(a) > jitter(b) ? QString("alpha") : QString("beta"));
    EXPECT_TRUE(CandidateScorer::score({}, scorerProfile(), mode(SmartRouteMode::Balanced), {}, {}, 0.42).isEmpty());
}

TEST_F(RoutingTest, ExactlyEqualScoresKeepInputOrder)
{
    // The same model key twice scores identically, jitter included: the sort must be stable.
    RoutingCandidate first = rated("same", 7, 7, 7, 7, 7);
    RoutingCandidate second = first;
    second.planning = 1; // not read on a casual chat, so the score is unchanged
    const auto scored = CandidateScorer::score({first, second}, scorerProfile(), mode(SmartRouteMode::Balanced), {}, {}, 0.42);
    EXPECT_EQ(scored[0].score, scored[1].score);
    // The two candidates differ only in planning, so comparing them tells which one came first.
    EXPECT_EQ(scored[0].candidate, first);
    const auto reversed = CandidateScorer::score({second, first}, scorerProfile(), mode(SmartRouteMode::Balanced), {}, {}, 0.42);
    EXPECT_EQ(reversed[0].candidate, second);
}
