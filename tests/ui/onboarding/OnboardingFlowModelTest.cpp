/*
 * Tests the three-page onboarding flow: moving between pages, the tick that the legal page
 * requires, and what finishing stores. The tests drive the flow with advance and goBack, the same
 * advance serving as the finish on the last page. The fixture records preference writes in order,
 * so a test can clear that record and then see exactly what a later step wrote. Finishing writes
 * through to the preferences and the engine before the finished signal goes out.
 */
#include "OnboardingFixture.h"

#include "ui/onboarding/LegalDocument.h"
#include "ui/onboarding/OnboardingFlowModel.h"
#include "ui/onboarding/OnboardingKeys.h"

#include <QSignalSpy>

namespace {

class OnboardingFlowModelTest : public OnboardingFixture {
protected:
    void SetUp() override
    {
        OnboardingFixture::SetUp();
        flow.setEngine(&makeEngine());
    }

    struct Frame {
        int page;
        QString step;
        bool showsBack;
        QString primary;
        bool canAdvance;
    };
    // The trace adds the expected step to a failure, as the line reported is in this helper and
    // not in the test that called it.
    void expectFrame(const Frame& expected)
    {
        SCOPED_TRACE(expected.step.toStdString());
        EXPECT_EQ(flow.page(), expected.page);
        EXPECT_EQ(flow.stepText(), expected.step);
        EXPECT_EQ(flow.showsBack(), expected.showsBack);
        EXPECT_EQ(flow.primaryLabel(), expected.primary);
        EXPECT_EQ(flow.canAdvance(), expected.canAdvance);
    }

    // The sequence is the expected order of the writes, not just a filter: the finishing test
    // compares the recorded keys with this list as a whole.
    const QStringList finishKeys{OnboardingKeys::legalAcceptanceVersion, AgentEngine::Keys::smartRoutingEnabled,
                                 OnboardingKeys::hasCompletedOnboarding};
    OnboardingFlowModel flow;
};

TEST_F(OnboardingFlowModelTest, WalksForwardAndBackWithTheFrameOfEachPage)
{
    // The step shown is the page index plus one. Back is hidden on page 0, and advancing is
    // blocked on page 2 because the box starts unticked.
    const Frame welcome{0, "Step 1 of 3", false, "Continue", true};
    const Frame connect{1, "Step 2 of 3", true, "Continue", true};
    const Frame legal{2, "Step 3 of 3", true, "Start Using Quorspan", false};

    expectFrame(welcome);
    flow.goBack(); // never below the welcome page
    expectFrame(welcome);
    flow.advance();
    expectFrame(connect);
    flow.advance();
    expectFrame(legal);
    flow.goBack();
    expectFrame(connect);
    flow.goBack();
    expectFrame(welcome);
    EXPECT_EQ(flow.pageCount(), 3);
}

TEST_F(OnboardingFlowModelTest, EveryPageChangeTakesItsDurationFromReduceMotionAsItStarts)
{
    // Forward, "Set up later" (the same advance) and back, each with and without Reduce Motion.
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        // The two durations differ, so a model that ignored the setting would fail one of the two
        // rounds.
        const int expected = reduce ? 160 : 220;
        OnboardingFlowModel model;
        model.setReduceMotion(reduce);
        // -1 stands for no signal seen. It is put back before each move, so a move that emits
        // nothing can't pass on the value of the move before.
        int durationAtChange = -1;
        // The duration is read inside the signal, when an animation would start. It must therefore
        // be up to date before pageChanged is emitted, not just after the move.
        QObject::connect(&model, &OnboardingFlowModel::pageChanged, &model,
                         [&] { durationAtChange = model.pageAnimationDuration(); });
        model.advance();
        EXPECT_EQ(durationAtChange, expected);
        durationAtChange = -1;
        model.advance(); // what "Set up later" runs
        EXPECT_EQ(durationAtChange, expected);
        durationAtChange = -1;
        model.goBack();
        EXPECT_EQ(durationAtChange, expected);
    }
    // The setting is read when the change starts, not when the flow was built.
    OnboardingFlowModel model;
    // This move runs with full motion and the setting changes after it. A duration fixed at
    // construction or at the first move would still be 220 at the end.
    model.advance();
    model.setReduceMotion(true);
    model.goBack();
    EXPECT_EQ(model.pageAnimationDuration(), 160);
}

TEST_F(OnboardingFlowModelTest, UntickedLegalPageNeitherFinishesNorWrites)
{
    QSignalSpy finished(&flow, &OnboardingFlowModel::finished);
    flow.advance();
    flow.advance();
    // Two advances have reached the legal page. Clearing here leaves just the writes of the third
    // one, which must be none.
    writes.clear();
    flow.advance();
    EXPECT_EQ(flow.page(), 2);
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(OnboardingFlowModelTest, TheTickSurvivesGoingBackAndBothSheets)
{
    flow.advance();
    flow.advance();
    // The tick is set on page 2 and has to last through two steps back, the connect sheet on page
    // 1 and a document preview on page 2.
    flow.setAcceptedLegal(true);
    flow.goBack();
    flow.goBack();
    EXPECT_TRUE(flow.canAdvance()); // the welcome page never needs the box
    flow.advance();
    flow.setShowConnectSheet(true);
    flow.setShowConnectSheet(false);
    flow.advance();
    flow.setLegalPreview(int(LegalDocument::terms));
    EXPECT_TRUE(flow.hasLegalPreview());
    flow.clearLegalPreview();
    EXPECT_FALSE(flow.hasLegalPreview());
    EXPECT_EQ(flow.page(), 2);
    EXPECT_TRUE(flow.acceptedLegal());
    EXPECT_TRUE(flow.canAdvance());
}

TEST_F(OnboardingFlowModelTest, OnlyTheThreeDocumentsCanBePreviewed)
{
    for (const LegalDocument document : LegalDocuments::allCases()) {
        flow.setLegalPreview(int(document));
        EXPECT_EQ(flow.legalPreview(), int(document));
    }
    // The loop leaves the last document in preview, so this also shows that an unknown number
    // clears the preview and is not merely ignored.
    flow.setLegalPreview(7);
    EXPECT_FALSE(flow.hasLegalPreview());
}

TEST_F(OnboardingFlowModelTest, FinishingStoresTheVersionRoutingAndFlagInOrderThenReports)
{
    // A returning user whose accepted version is older, with Vidod Urara off.
    prefs.setValue(OnboardingKeys::legalAcceptanceVersion, qint64(1));
    // The flag is already true, yet finishing is expected to record it again, so an unchanged
    // value still counts as a write here.
    prefs.setValue(OnboardingKeys::hasCompletedOnboarding, true);
    // Routing starts off so that its being switched on by the finish can be seen.
    engine->setSmartRoutingEnabled(false);
    // The three writes of the preparation must not be counted among those of the finish.
    writes.clear();

    QStringList keysAtFinish;
    // The handler copies the keys recorded up to the moment of the signal. If finished were
    // emitted before the last write, this list would be shorter than finishKeys even though all
    // three values were stored in the end.
    QObject::connect(&flow, &OnboardingFlowModel::finished, &flow, [&] {
        for (const auto& write : writesOf(finishKeys))
            keysAtFinish.append(write.first);
    });
    flow.advance();
    flow.advance();
    flow.setAcceptedLegal(true);
    flow.advance();

    const auto recorded = writesOf(finishKeys);
    ASSERT_EQ(recorded.size(), 3);
    EXPECT_EQ(recorded[0].first, OnboardingKeys::legalAcceptanceVersion);
    // The type is checked apart from the value, because toLongLong would also turn the text "2"
    // into 2.
    EXPECT_EQ(recorded[0].second.typeId(), QMetaType::LongLong); // an integer, not a Bool or text
    EXPECT_EQ(recorded[0].second.toLongLong(), 2);
    EXPECT_EQ(recorded[1], qMakePair(AgentEngine::Keys::smartRoutingEnabled, QVariant(true)));
    EXPECT_EQ(recorded[2], qMakePair(OnboardingKeys::hasCompletedOnboarding, QVariant(true)));
    EXPECT_EQ(keysAtFinish, (QStringList{finishKeys})); // all three stored before `finished`
    EXPECT_TRUE(engine->smartRoutingEnabled());
    // Finishing does not move past the last page; leaving the flow is up to whoever receives the
    // signal.
    EXPECT_EQ(flow.page(), 2);
}

TEST_F(OnboardingFlowModelTest, FinishesOnceForOneAdvance)
{
    QSignalSpy finished(&flow, &OnboardingFlowModel::finished);
    flow.advance();
    flow.advance();
    flow.setAcceptedLegal(true);
    flow.advance();
    // The advance that finishes emits a single signal, and the two that only changed pages emit
    // none.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(prefs.intValue(OnboardingKeys::legalAcceptanceVersion), 2);
    EXPECT_EQ(prefs.boolValue(OnboardingKeys::hasCompletedOnboarding), true);
}

} // namespace
