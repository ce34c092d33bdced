/*
 * Plays a timed introduction as a chain of one-shot steps. `start` sets the first beat, then
 * `stepRoute`, `stepChosen` and `stepActions` follow, each armed by the one before. A single timer
 * carries the chain, so stopping it ends the script wherever it stands. The logo helpers work from
 * the beat passed in, not from the stored one.
 */
#include "ui/onboarding/SmartRouteIntroModel.h"

#include "engine/AgentEngine.h"
#include "platform/Haptics.h"
#include "platform/TimerSource.h"

#include <algorithm>

SmartRouteIntroModel::SmartRouteIntroModel(QObject* parent)
    : QObject(parent), m_timer(TimerSource::shared()->createTimer())
{
}

// Defined here because the header only forward-declares OneShotTimer, and the unique_ptr needs the
// complete type to delete it.
SmartRouteIntroModel::~SmartRouteIntroModel() = default;

std::optional<SmartRouteIntroModel::Beat> SmartRouteIntroModel::beatFromRaw(int raw)
{
    // The check relies on the beats being numbered without gaps; 3 gives Chosen, 4 gives no value.
    if (raw < int(Beat::Idle) || raw > int(Beat::Chosen))
        return std::nullopt;
    return Beat(raw);
}

QString SmartRouteIntroModel::headlineFor(Beat beat)
{
    switch (beat) {
    case Beat::Idle:
    case Beat::Ask:
        return QStringLiteral("You ask.\nQuorspan picks the route.");
    case Beat::Route:
        return QStringLiteral("Matching model to the job\u2026");
    case Beat::Chosen:
        return QStringLiteral("Transparent. Overridable.\nAlways yours.");
    }
    return {};
}

QObject* SmartRouteIntroModel::engineObject() const { return m_engine.data(); }

void SmartRouteIntroModel::setEngineObject(QObject* engine) { setEngine(qobject_cast<AgentEngine*>(engine)); }

void SmartRouteIntroModel::setEngine(AgentEngine* engine)
{
    if (m_engine == engine)
        return;
    m_engine = engine;
    emit engineChanged();
}

QStringList SmartRouteIntroModel::candidates() const
{
    return {QStringLiteral("openai"), QStringLiteral("anthropic"), QStringLiteral("gemini"), QStringLiteral("qwen-code")};
}

bool SmartRouteIntroModel::isHighlighted(int index, int beat) const
{
    return beat == int(Beat::Chosen) && index == selectedIndex();
}

double SmartRouteIntroModel::logoScale(int index, int beat) const
{
    // Until the choice is made the logos keep full size; in the chosen beat index 1 grows to 1.08
    // and the others shrink to 0.92.
    if (beat != int(Beat::Chosen))
        return 1;
    return isHighlighted(index, beat) ? 1.08 : 0.92;
}

double SmartRouteIntroModel::logoOpacity(int index, int beat) const
{
    return beat == int(Beat::Chosen) && !isHighlighted(index, beat) ? 0.45 : 1;
}

// A bar 200 wide is filled to 100 at progress 0.5, and to 10 at progress 0.
double SmartRouteIntroModel::fillWidth(double barWidth, double progress) { return std::max(10.0, barWidth * progress); }

void SmartRouteIntroModel::start(bool reduceMotion)
{
    m_timer->stop();
    if (reduceMotion) {
        setBeat(Beat::Chosen);
        setRouteProgress(1);
        setShowActions(true);
        return;
    }
    setBeat(Beat::Ask);
    after(routeDelayMs, &SmartRouteIntroModel::stepRoute);
}

void SmartRouteIntroModel::after(int delayMs, void (SmartRouteIntroModel::*step)())
{
    // Each delay counts from the previous step, so after `start` the route comes at 550 ms, the
    // choice at 1500 ms and the button at 1950 ms.
    m_timer->start(delayMs, [this, step] { (this->*step)(); });
}

void SmartRouteIntroModel::stepRoute()
{
    setBeat(Beat::Route);
    setRouteProgress(1);
    after(chosenDelayMs, &SmartRouteIntroModel::stepChosen);
}

void SmartRouteIntroModel::stepChosen()
{
    setBeat(Beat::Chosen);
    after(actionsDelayMs, &SmartRouteIntroModel::stepActions);
}

void SmartRouteIntroModel::stepActions() { setShowActions(true); }

void SmartRouteIntroModel::finish()
{
    if (m_finished)
        return;
    // Set before the signal goes out, so a `finished` handler that calls back in returns at the
    // check above.
    m_finished = true;
    // A skip can come while a step is pending; without this the beats would move on after the
    // finish.
    m_timer->stop();
    if (m_engine)
        m_engine->setSmartRoutingEnabled(true);
    Haptics::shared()->perform(Haptics::Pattern::Generic);
    emit finished();
}

void SmartRouteIntroModel::setBeat(Beat beat)
{
    if (m_beat == beat)
        return;
    m_beat = beat;
    emit beatChanged();
}

void SmartRouteIntroModel::setRouteProgress(double progress)
{
    if (m_routeProgress == progress)
        return;
    m_routeProgress = progress;
    emit routeProgressChanged();
}

void SmartRouteIntroModel::setShowActions(bool show)
{
    if (m_showActions == show)
        return;
    m_showActions = show;
    emit showActionsChanged();
}
