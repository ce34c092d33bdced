/*
 * Keeps three counters in memory, loaded from the preference store at construction and written
 * back on each increment. The record methods all go through one helper, so the notification and
 * the write cannot drift apart between counters.
 */
#include "routing/ReliabilityStore.h"

#include "platform/PreferenceStore.h"
#include "routing/ProcessInstance.h"

#include <algorithm>

namespace {
// A key that has no readable value counts as zero, as on a first run.
qint64 stored(const QString& key) { return PreferenceStore::shared()->intValue(key).value_or(0); }
}

ReliabilityStore::ReliabilityStore(QObject* parent)
    : QObject(parent), m_autoRouted(stored(autoKey)), m_immediateOverrides(stored(overrideKey)),
      m_reroutes(stored(rerouteKey))
{
}

ReliabilityStore* ReliabilityStore::shared() { return ProcessInstance<ReliabilityStore>::shared(); }
void ReliabilityStore::install(ReliabilityStore* store) { ProcessInstance<ReliabilityStore>::install(store); }

void ReliabilityStore::increment(qint64& counter, const QString& key)
{
    ++counter;
    // Listeners connected directly run before the write below: the getters already give them the
    // new count, while the preference store still holds the old one.
    emit changed();
    PreferenceStore::shared()->setValue(key, counter);
}

void ReliabilityStore::recordAutoRoute() { increment(m_autoRouted, autoKey); }
void ReliabilityStore::recordImmediateOverride() { increment(m_immediateOverrides, overrideKey); }

void ReliabilityStore::recordReroute(const QString& from, const QString& to)
{
    Q_UNUSED(from)
    Q_UNUSED(to)
    increment(m_reroutes, rerouteKey);
}

std::optional<double> ReliabilityStore::acceptedRoutingRate() const
{
    if (m_autoRouted < 1)
        return std::nullopt;
    // With 10 automatic routes and 3 overrides the rate is 0.7. The clamp keeps it at 0 when
    // overrides outnumber automatic routes.
    return double(std::max<qint64>(0, m_autoRouted - m_immediateOverrides)) / double(m_autoRouted);
}
