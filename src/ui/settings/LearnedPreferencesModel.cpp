/*
 * Presents three learning stores as one settings page. Any store's change signal runs a full
 * refresh, which rebuilds the rule and insight rows, syncs them into the two list models and then
 * announces the change. Setters and removals write to a store and keep no copy here, so the page
 * moves only when the store reports back. The stores are held by guarded pointers, and a vanished
 * one reads as off, zero or not enough data. Each reset takes two steps, a request that opens its
 * dialog and an answer that closes it.
 */
#include "ui/settings/LearnedPreferencesModel.h"

#include "routing/ReliabilityStore.h"
#include "routing/RoutingEngine.h"
#include "routing/RoutingObservationStore.h"
#include "routing/RoutingPreferenceStore.h"
#include "routing/SmartRoutePolicyManifest.h"
#include "ui/settings/DisplayFormat.h"
#include "ui/settings/RoutingReleaseStamp.h"

namespace {
const QString notEnoughData = QStringLiteral("Not enough data");
const QString separator = QStringLiteral(" \u00B7 ");

// The entry with the greatest count; among equal counts the first in the tally's order.
std::optional<std::pair<QString, qint64>> topEntry(const RoutingObservationStore::Counts& tally)
{
    std::optional<std::pair<QString, qint64>> top;
    for (auto it = tally.begin(); it != tally.end(); ++it)
        if (!top || it.value() > top->second)
            top = std::make_pair(it.key(), it.value());
    return top;
}

// An empty tally adds no row at all; a top entry "x" counted 12 times reads "x (12)".
void appendTop(QList<LabeledRow>& rows, const QString& label, const RoutingObservationStore::Counts& tally)
{
    if (const auto top = topEntry(tally))
        rows.append({label, top->first + QStringLiteral(" (") + QString::number(top->second) + QLatin1Char(')')});
}
}

LearnedPreferencesModel::LearnedPreferencesModel(QObject* parent)
    : QObject(parent),
      m_preferences(RoutingPreferenceStore::shared()),
      m_reliability(ReliabilityStore::shared()),
      m_observation(RoutingObservationStore::shared()),
      m_appVersion(SmartRoutePolicyManifest::appMarketingVersion()),
      m_appBuild(SmartRoutePolicyManifest::appBuild())
{
    connect(m_preferences, &RoutingPreferenceStore::changed, this, &LearnedPreferencesModel::refresh);
    connect(m_reliability, &ReliabilityStore::changed, this, &LearnedPreferencesModel::refresh);
    connect(m_observation, &RoutingObservationStore::changed, this, &LearnedPreferencesModel::refresh);
    // The stores may already hold data, and no signal announces that, so the first fill is done by
    // hand.
    refresh();
}

void LearnedPreferencesModel::refresh()
{
    m_rules.sync([this] {
        QList<LearnedRuleRow> rows;
        if (m_preferences)
            for (const auto& rule : m_preferences->rules())
                rows.append({rule});
        return rows;
    }());
    m_insights.sync(insightRows());
    // Sent after both syncs, because hasRules() reads the row count of the rules model.
    emit changed();
}

bool LearnedPreferencesModel::learningEnabled() const { return m_preferences && m_preferences->learningEnabled(); }
void LearnedPreferencesModel::setLearningEnabled(bool on)
{
    // Writing only a real difference keeps a switch that echoes its own value from causing another
    // store write. The other two setters follow the same pattern.
    if (m_preferences && on != learningEnabled())
        m_preferences->setLearningEnabled(on);
}

bool LearnedPreferencesModel::keepContinuityDuringFollowUps() const
{
    return m_preferences && m_preferences->keepContinuityDuringFollowUps();
}
void LearnedPreferencesModel::setKeepContinuityDuringFollowUps(bool on)
{
    if (m_preferences && on != keepContinuityDuringFollowUps())
        m_preferences->setKeepContinuityDuringFollowUps(on);
}

bool LearnedPreferencesModel::preferFasterForShortQuestions() const
{
    return m_preferences && m_preferences->preferFasterForShortQuestions();
}
void LearnedPreferencesModel::setPreferFasterForShortQuestions(bool on)
{
    if (m_preferences && on != preferFasterForShortQuestions())
        m_preferences->setPreferFasterForShortQuestions(on);
}

QString LearnedPreferencesModel::insightsFooter()
{
    return QStringLiteral("Local counters only \u2014 route categories, timings, and actions. Decision stability compares "
                          "winners for the same request class (mode, task, capabilities, connected providers)\u2014never "
                          "message text. Policy ")
        + RoutingEngine::policyVersion + QStringLiteral(" is frozen.");
}

void LearnedPreferencesModel::setAppVersion(const QString& version)
{
    if (version == m_appVersion)
        return;
    m_appVersion = version;
    // The version is part of the insight rows, so they have to be rebuilt; refresh() also sends
    // the property's change signal.
    refresh();
}

void LearnedPreferencesModel::setAppBuild(const QString& build)
{
    if (build == m_appBuild)
        return;
    m_appBuild = build;
    refresh();
}

QString LearnedPreferencesModel::arrText() const
{
    const auto rate = m_reliability ? m_reliability->acceptedRoutingRate() : std::nullopt;
    // No rate is different from a rate of zero, which shows as a percentage.
    return rate ? DisplayFormat::percent(*rate) : notEnoughData;
}

QString LearnedPreferencesModel::stabilityText() const
{
    const auto rate = m_observation ? m_observation->decisionStabilityRate() : std::nullopt;
    if (!rate)
        return notEnoughData;
    const qint64 stable = m_observation->decisionStableCount();
    // With a rate of 0.9, 9 stable and 1 changed decision, an en_US locale reads "90% · 9/10".
    return DisplayFormat::percent(*rate) + separator + QString::number(stable) + QLatin1Char('/')
        + QString::number(stable + m_observation->decisionChangedCount());
}

QString LearnedPreferencesModel::rerouteText() const
{
    if (!m_observation)
        return QStringLiteral("0");
    const QString attempts = QString::number(m_observation->rerouteAttemptCount());
    const auto rate = m_observation->rerouteSuccessRate();
    // Four attempts at a rate of 0.75 read "4 · 75% recovered" in en_US; without a rate only the
    // attempts are shown.
    return rate ? attempts + separator + DisplayFormat::percent(*rate) + QStringLiteral(" recovered") : attempts;
}

QList<LabeledRow> LearnedPreferencesModel::insightRows() const
{
    // The release rows lead the list. Labels act as row keys in the insights model, so a new row
    // needs a label that none of these uses.
    QList<LabeledRow> rows = RoutingReleaseStamp(m_appVersion, m_appBuild).rows();
    const auto count = [](qint64 value) { return QString::number(value); };
    const RoutingObservationStore* observed = m_observation;
    const qint64 overrides = m_reliability ? m_reliability->immediateOverrideCount() : 0;
    rows.append({QStringLiteral("Accepted routing rate"), arrText()});
    rows.append({QStringLiteral("Decision stability"), stabilityText()});
    rows.append({QStringLiteral("Explain opens"), count(observed ? observed->explainOpenCount() : 0)});
    rows.append({QStringLiteral("Manual overrides"), count(overrides)});
    rows.append({QStringLiteral("Live reroutes"), rerouteText()});
    rows.append({QStringLiteral("Avoid model"), count(observed ? observed->avoidModelCount() : 0)});
    rows.append({QStringLiteral("Preference creates / removes"),
                 count(observed ? observed->preferenceCreateCount() : 0) + QStringLiteral(" / ")
                     + count(observed ? observed->preferenceRemoveCount() : 0)});
    rows.append({QStringLiteral("Regenerate after Smart"), count(observed ? observed->regenerateAfterSmartCount() : 0)});
    // The usage rows come last and may be absent, whereas the counters above stay in place and
    // show 0 without a store.
    if (observed) {
        appendTop(rows, QStringLiteral("Most-used mode"), observed->modeUsage());
        appendTop(rows, QStringLiteral("Most-used context plan"), observed->contextPlanUsage());
    }
    return rows;
}

void LearnedPreferencesModel::removeRule(const QString& id)
{
    if (!m_preferences)
        return;
    // The id is looked up in the rows now shown, since the store wants the whole rule. An id that
    // is no longer listed finds nothing and the store is not called.
    if (const auto rule = m_rules.rule(id))
        m_preferences->removeRule(*rule);
}

void LearnedPreferencesModel::requestReset()
{
    // A second request while the dialog is open changes nothing and sends no signal.
    if (m_confirmReset)
        return;
    m_confirmReset = true;
    emit confirmationsChanged();
}

void LearnedPreferencesModel::requestResetInsights()
{
    if (m_confirmResetInsights)
        return;
    m_confirmResetInsights = true;
    emit confirmationsChanged();
}

void LearnedPreferencesModel::answerReset(bool reset)
{
    if (!m_confirmReset)
        return;
    // The flag is cleared before the store is touched, so a repeated answer, even one arriving
    // during the reset, is turned away above.
    m_confirmReset = false;
    emit confirmationsChanged();
    if (reset && m_preferences)
        m_preferences->resetAll();
}

void LearnedPreferencesModel::answerResetInsights(bool reset)
{
    if (!m_confirmResetInsights)
        return;
    m_confirmResetInsights = false;
    emit confirmationsChanged();
    // This answer resets the observation store, while answerReset() resets the preference store;
    // each has its own flag, so confirming one leaves the other's dialog alone.
    if (reset && m_observation)
        m_observation->resetAll();
}
