/*
 * Decides whether onboarding shows, holds the settings notice and creates the engine on first use.
 * The onboarding flags live in the preference store: the setters here only write to it, and its
 * change signal brings the new value back to update the cached fields and notify. The constructor
 * must therefore read the initial values itself before it starts listening.
 */
#include "ui/shell/RootState.h"

#include "platform/PreferenceStore.h"
#include "ui/onboarding/OnboardingKeys.h"

#include <QDir>
#include <QGuiApplication>

RootState::RootState(EngineFactory factory, PreferenceStore* preferences, QObject* parent)
    : QObject(parent), m_factory(std::move(factory)), m_preferences(preferences)
{
    Q_ASSERT(m_factory && m_preferences);
    m_hasCompletedOnboarding = m_preferences->boolValue(OnboardingKeys::hasCompletedOnboarding).value_or(false);
    m_hasSeenSmartRouteIntro = m_preferences->boolValue(OnboardingKeys::hasSeenSmartRouteIntro).value_or(false);
    m_settingsResetNotice = settingsResetNoticeFor(*m_preferences);
    evaluate();
    connect(m_preferences, &PreferenceStore::changed, this, &RootState::onPreferenceChanged);
}

// Lets go of the engine before the other members are destroyed.
RootState::~RootState() { m_engine.reset(); }

void RootState::onPreferenceChanged(const QString& key)
{
    if (key == OnboardingKeys::hasCompletedOnboarding) {
        // Refreshed before `evaluate`, which reads this field but takes the legal version straight
        // from the store.
        m_hasCompletedOnboarding = m_preferences->boolValue(key).value_or(false);
        evaluate();
    } else if (key == OnboardingKeys::legalAcceptanceVersion) {
        evaluate();
    } else if (key == OnboardingKeys::hasSeenSmartRouteIntro) {
        const bool seen = m_preferences->boolValue(key).value_or(false);
        if (seen != m_hasSeenSmartRouteIntro) {
            m_hasSeenSmartRouteIntro = seen;
            emit hasSeenSmartRouteIntroChanged();
        }
    }
}

// Finished onboarding shows again when the accepted legal version is below the required one; a
// missing version counts as 0. Were 3 required, a stored 2 would show it and a 3 would not.
void RootState::evaluate()
{
    bool shows = true;
    if (m_hasCompletedOnboarding) {
        const qint64 version = m_preferences->intValue(OnboardingKeys::legalAcceptanceVersion).value_or(0);
        shows = version < OnboardingKeys::requiredLegalVersion;
    }
    if (shows != m_showsOnboarding) {
        m_showsOnboarding = shows;
        emit showsOnboardingChanged();
    }
}

void RootState::setHasSeenSmartRouteIntro(bool seen)
{
    // The change comes back through the store's signal.
    m_preferences->setValue(OnboardingKeys::hasSeenSmartRouteIntro, seen);
}

QString RootState::settingsResetNoticeFor(const PreferenceStore& preferences)
{
    const PreferenceStore::LoadLoss& loss = preferences.loadLoss();
    if (!loss.wholeFile)
        return {};
    QString notice = QStringLiteral("Your settings could not be read, so Quorspan started with its defaults.");
    if (!loss.keptAsidePath.isEmpty()) {
        // Written as a person would find it: the home folder as "~".
        QString kept = QDir::cleanPath(loss.keptAsidePath);
        // The trailing slash keeps a sibling folder from matching: with home "/home/a",
        // "/home/a/old" becomes "~/old" while "/home/ab/old" stays whole.
        const QString home = QDir::homePath() + QLatin1Char('/');
        if (kept.startsWith(home))
            kept = QStringLiteral("~/") + kept.sliced(home.size());
        notice += QStringLiteral(" The old settings file was kept as ") + kept + QLatin1Char('.');
    }
    return notice;
}

void RootState::dismissSettingsResetNotice()
{
    if (m_settingsResetNotice.isEmpty())
        return;
    m_settingsResetNotice.clear();
    emit settingsResetNoticeChanged();
}

void RootState::onboardingFinished() { m_preferences->setValue(OnboardingKeys::hasCompletedOnboarding, true); }

// Later calls return the same engine, which this object keeps; callers must not delete it.
AgentEngine* RootState::engine()
{
    if (m_engine)
        return m_engine.get();
    m_engine = m_factory();
    Q_ASSERT(m_engine);
    if (qGuiApp) {
        AgentEngine* agent = m_engine.get();
        // The signal reports only later changes, so the current state is handed over first.
        agent->setAppActive(QGuiApplication::applicationState() == Qt::ApplicationActive);
        // With the engine as context, the connection ends when the engine is destroyed, so the
        // captured pointer is not used after that.
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, agent,
                [agent](Qt::ApplicationState state) { agent->setAppActive(state == Qt::ApplicationActive); });
    }
    return m_engine.get();
}
