/*
 * Keeps usage counters in memory and mirrors them in the preference store. The constructor loads
 * each value from its prefixed key, the record methods count through increment() or
 * incrementEntry(), which change the member, signal and then write, and resetAll() clears both
 * copies. The suffix literals tie these steps together: the constructor, the writing call and
 * allSuffixes must spell a key alike, or a count is not reloaded or outlives a reset.
 */
#include "routing/RoutingObservationStore.h"

#include "platform/PreferenceStore.h"
#include "routing/ProcessInstance.h"
#include "routing/StoredValues.h"

#include <QStringList>

namespace {
// The shared preference store must exist before the constructor runs, since the constructor reads
// through this reference.
PreferenceStore& defaults() { return *PreferenceStore::shared(); }

QString keyFor(const char* suffix) { return RoutingObservationStore::prefix + QLatin1String(suffix); }

qint64 storedCount(const char* suffix) { return defaults().intValue(keyFor(suffix)).value_or(0); }

RoutingObservationStore::Counts storedCounts(const char* suffix)
{
    return StoredValues::counts(defaults(), keyFor(suffix)).value_or(RoutingObservationStore::Counts());
}

std::optional<double> ratio(qint64 part, qint64 whole)
{
    // With nothing counted yet the rate is absent, which callers can tell apart from a real rate
    // of 0.
    if (whole < 1)
        return std::nullopt;
    // Converted before dividing, since integer division would turn 3 of 4 into 0 instead of 0.75.
    return double(part) / double(whole);
}

// The stored keys in the order a reset removes them.
constexpr const char* allSuffixes[] = {
    "explainOpen", "avoidModel", "prefCreate",   "prefRemove",     "regenSmart",
    "rerouteSuccess", "rerouteAttempt", "modeUsage", "contextPlan", "taskOverride",
    "decisionStable", "decisionChanged", "lastWinnerByClass",
};
}

RoutingObservationStore::RoutingObservationStore(QObject* parent)
    : QObject(parent),
      m_explainOpen(storedCount("explainOpen")),
      m_avoidModel(storedCount("avoidModel")),
      m_prefCreate(storedCount("prefCreate")),
      m_prefRemove(storedCount("prefRemove")),
      m_regenSmart(storedCount("regenSmart")),
      m_rerouteSuccess(storedCount("rerouteSuccess")),
      m_rerouteAttempt(storedCount("rerouteAttempt")),
      m_decisionStable(storedCount("decisionStable")),
      m_decisionChanged(storedCount("decisionChanged")),
      m_modeUsage(storedCounts("modeUsage")),
      m_contextPlanUsage(storedCounts("contextPlan")),
      m_taskOverride(storedCounts("taskOverride")),
      m_lastWinnerByClass(StoredValues::texts(defaults(), keyFor("lastWinnerByClass")).value_or(QMap<QString, QString>()))
{
}

RoutingObservationStore* RoutingObservationStore::shared() { return ProcessInstance<RoutingObservationStore>::shared(); }
void RoutingObservationStore::install(RoutingObservationStore* store) { ProcessInstance<RoutingObservationStore>::install(store); }

std::optional<double> RoutingObservationStore::rerouteSuccessRate() const { return ratio(m_rerouteSuccess, m_rerouteAttempt); }

std::optional<double> RoutingObservationStore::decisionStabilityRate() const
{
    // The whole is the number of repeats, because the first decision of a class adds to neither
    // counter: 9 stable and 1 changed give 0.9.
    return ratio(m_decisionStable, m_decisionStable + m_decisionChanged);
}

// The reference and the suffix must belong together, or one count is stored under another's key.
// Directly connected listeners run before the write, so they should read the getters and not the
// preference store.
void RoutingObservationStore::increment(qint64& counter, const char* suffix)
{
    ++counter;
    emit changed();
    defaults().setValue(keyFor(suffix), counter);
}

void RoutingObservationStore::incrementEntry(Counts& counts, const QString& entry, const char* suffix)
{
    // A new entry starts from the 0 that QMap's operator[] inserts, so its first record gives 1.
    counts[entry] += 1;
    emit changed();
    defaults().setValue(keyFor(suffix), StoredValues::toVariant(counts));
}

void RoutingObservationStore::recordExplainOpen() { increment(m_explainOpen, "explainOpen"); }
void RoutingObservationStore::recordAvoidModel() { increment(m_avoidModel, "avoidModel"); }
void RoutingObservationStore::recordPreferenceCreated() { increment(m_prefCreate, "prefCreate"); }
void RoutingObservationStore::recordPreferenceRemoved() { increment(m_prefRemove, "prefRemove"); }
void RoutingObservationStore::recordRegenerateAfterSmart() { increment(m_regenSmart, "regenSmart"); }
void RoutingObservationStore::recordRerouteAttempt() { increment(m_rerouteAttempt, "rerouteAttempt"); }
void RoutingObservationStore::recordRerouteSuccess() { increment(m_rerouteSuccess, "rerouteSuccess"); }
void RoutingObservationStore::recordMode(SmartRouteMode mode) { incrementEntry(m_modeUsage, rawValue(mode), "modeUsage"); }

void RoutingObservationStore::recordContextPlan(ContextRoutingStrategy strategy)
{
    incrementEntry(m_contextPlanUsage, rawValue(strategy), "contextPlan");
}

void RoutingObservationStore::recordOverride(RoutingTask task, SmartRouteMode mode)
{
    incrementEntry(m_taskOverride, rawValue(task) + QLatin1Char('|') + rawValue(mode), "taskOverride");
}

void RoutingObservationStore::recordDecisionStability(SmartRouteMode mode, RoutingTask task,
                                                      const RouteCapabilitySet& requiredCapabilities,
                                                      const QSet<QString>& connectedProviderIDs,
                                                      const QString& winnerProviderID, const QString& winnerModelID)
{
    // A QSet has no fixed order. Unsorted, the same providers could give different class texts,
    // and a repeat would pass for a new class.
    QStringList providers(connectedProviderIDs.begin(), connectedProviderIDs.end());
    providers.sort();
    const QString decisionClass = QStringList{rawValue(mode), rawValue(task),
                                              sortedRawValues(requiredCapabilities).join(QLatin1Char(',')),
                                              providers.join(QLatin1Char(','))}
                                      .join(QLatin1Char('|'));
    const QString winner = winnerProviderID + QLatin1Char('|') + winnerModelID;

    // A class met for the first time counts as neither stable nor changed. Winners A, A, B, B in
    // one class give 2 stable and 1 changed.
    const auto last = m_lastWinnerByClass.constFind(decisionClass);
    if (last != m_lastWinnerByClass.cend()) {
        if (*last == winner)
            increment(m_decisionStable, "decisionStable");
        else
            increment(m_decisionChanged, "decisionChanged");
    }
    // Must follow the comparison, or each decision would be compared with itself and look stable.
    // The next one is held against this winner, not against the first.
    m_lastWinnerByClass.insert(decisionClass, winner);
    defaults().setValue(keyFor("lastWinnerByClass"), StoredValues::toVariant(m_lastWinnerByClass));
}

void RoutingObservationStore::resetAll()
{
    // Removing the keys is enough, as the constructor reads an absent counter as 0. A new counter
    // needs its suffix in allSuffixes and its member in the list below.
    for (const char* suffix : allSuffixes)
        defaults().remove(keyFor(suffix));
    for (qint64* counter : {&m_explainOpen, &m_avoidModel, &m_prefCreate, &m_prefRemove, &m_regenSmart,
                            &m_rerouteSuccess, &m_rerouteAttempt, &m_decisionStable, &m_decisionChanged})
        *counter = 0;
    m_modeUsage.clear();
    m_contextPlanUsage.clear();
    m_taskOverride.clear();
    m_lastWinnerByClass.clear();
    // Signalled once, after the last member is cleared, so listeners do not see a half-reset
    // state.
    emit changed();
}
