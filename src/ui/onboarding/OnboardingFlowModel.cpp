/*
 * Runs the three-page first run as a small state machine. `advance` and `goBack` clamp the target
 * page and pass it to `moveTo`, which settles the animation duration and then the page. On the
 * legal page `advance` stores the completion and emits `finished` instead. Setters return early on
 * an unchanged value, so bindings settle without repeated signals.
 */
#include "ui/onboarding/OnboardingFlowModel.h"

#include "engine/AgentEngine.h"
#include "ui/onboarding/LegalDocument.h"
#include "ui/onboarding/OnboardingCompletion.h"

#include <algorithm>

OnboardingFlowModel::OnboardingFlowModel(QObject* parent) : QObject(parent) {}

QObject* OnboardingFlowModel::engineObject() const { return m_engine.data(); }

void OnboardingFlowModel::setEngineObject(QObject* engine) { setEngine(qobject_cast<AgentEngine*>(engine)); }

void OnboardingFlowModel::setEngine(AgentEngine* engine)
{
    if (m_engine == engine)
        return;
    m_engine = engine;
    emit engineChanged();
}

void OnboardingFlowModel::setAcceptedLegal(bool accepted)
{
    if (m_acceptedLegal == accepted)
        return;
    m_acceptedLegal = accepted;
    emit acceptedLegalChanged();
    // `canAdvance` is computed from the box, so it is announced along with it, even on pages where
    // it stays true.
    emit canAdvanceChanged();
}

void OnboardingFlowModel::setLegalPreview(int document)
{
    // Only the three documents can be previewed; anything else closes the preview.
    const bool known = LegalDocuments::allCases().contains(static_cast<LegalDocument>(document));
    const int value = document >= 0 && known ? document : -1;
    if (m_legalPreview == value)
        return;
    m_legalPreview = value;
    emit legalPreviewChanged();
}

void OnboardingFlowModel::setShowConnectSheet(bool show)
{
    if (m_showConnectSheet == show)
        return;
    m_showConnectSheet = show;
    emit showConnectSheetChanged();
}

void OnboardingFlowModel::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    emit reduceMotionChanged();
}

QString OnboardingFlowModel::stepText() const
{
    return tr("Step %1 of %2").arg(m_page + 1).arg(pageCount());
}

QString OnboardingFlowModel::primaryLabel() const
{
    return m_page == pageCount() - 1 ? QStringLiteral("Start Using Quorspan") : QStringLiteral("Continue");
}

void OnboardingFlowModel::advance()
{
    if (m_page != legalPage) {
        moveTo(std::min(m_page + 1, pageCount() - 1));
        return;
    }
    if (!m_acceptedLegal)
        return;
    // Stored before `finished` is emitted, so a handler that reads the preferences finds them
    // written.
    OnboardingCompletion::store(m_engine.data());
    emit finished();
}

void OnboardingFlowModel::goBack() { moveTo(std::max(m_page - 1, 0)); }

void OnboardingFlowModel::moveTo(int page)
{
    // The duration is set before the page so the view's transition picks it up as it starts.
    const int duration = m_reduceMotion ? reducedMotionAnimationMilliseconds : animationMilliseconds;
    if (m_pageAnimationDuration != duration) {
        m_pageAnimationDuration = duration;
        emit pageAnimationDurationChanged();
    }
    // Going back from page 0 asks for max(-1, 0) = 0 and ends here without a page signal.
    if (m_page == page)
        return;
    const bool wasLegal = m_page == legalPage;
    m_page = page;
    emit pageChanged();
    // `canAdvance` depends on the page only at the legal page: moving from 0 to 1 leaves it true,
    // moving from 1 to 2 makes it follow the box.
    if (wasLegal || m_page == legalPage)
        emit canAdvanceChanged();
}
