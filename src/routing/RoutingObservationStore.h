#pragma once

#include "routing/ContextRoutingStrategy.h"
#include "routing/RouteCapability.h"
#include "routing/RoutingTask.h"
#include "routing/SmartRouteMode.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

// On-device counters of how Vidod Urara is used and how stable its decisions are. They hold no
// message text and never leave the device. Main thread only; every change is written to the
// preference store at once, under "smartRoute.observe.v1." and a fixed suffix.
class RoutingObservationStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 explainOpenCount READ explainOpenCount NOTIFY changed)
    Q_PROPERTY(qint64 avoidModelCount READ avoidModelCount NOTIFY changed)
    Q_PROPERTY(qint64 preferenceCreateCount READ preferenceCreateCount NOTIFY changed)
    Q_PROPERTY(qint64 preferenceRemoveCount READ preferenceRemoveCount NOTIFY changed)
    Q_PROPERTY(qint64 regenerateAfterSmartCount READ regenerateAfterSmartCount NOTIFY changed)
    Q_PROPERTY(qint64 rerouteSuccessCount READ rerouteSuccessCount NOTIFY changed)
    Q_PROPERTY(qint64 rerouteAttemptCount READ rerouteAttemptCount NOTIFY changed)
    Q_PROPERTY(qint64 decisionStableCount READ decisionStableCount NOTIFY changed)
    Q_PROPERTY(qint64 decisionChangedCount READ decisionChangedCount NOTIFY changed)
public:
    using Counts = QMap<QString, qint64>;

    static inline const QString prefix = QStringLiteral("smartRoute.observe.v1.");

    explicit RoutingObservationStore(QObject* parent = nullptr);

    static RoutingObservationStore* shared();
    static void install(RoutingObservationStore* store); // not owned

    qint64 explainOpenCount() const { return m_explainOpen; }
    qint64 avoidModelCount() const { return m_avoidModel; }
    qint64 preferenceCreateCount() const { return m_prefCreate; }
    qint64 preferenceRemoveCount() const { return m_prefRemove; }
    qint64 regenerateAfterSmartCount() const { return m_regenSmart; }
    qint64 rerouteSuccessCount() const { return m_rerouteSuccess; }
    qint64 rerouteAttemptCount() const { return m_rerouteAttempt; }
    qint64 decisionStableCount() const { return m_decisionStable; }
    qint64 decisionChangedCount() const { return m_decisionChanged; }
    Counts modeUsage() const { return m_modeUsage; }
    Counts contextPlanUsage() const { return m_contextPlanUsage; }
    Counts taskOverrideCounts() const { return m_taskOverride; }

    std::optional<double> rerouteSuccessRate() const;    // none before the first attempt
    std::optional<double> decisionStabilityRate() const; // none before the first repeat

    void recordExplainOpen();
    void recordAvoidModel();
    void recordPreferenceCreated();
    void recordPreferenceRemoved();
    void recordRegenerateAfterSmart();
    void recordRerouteAttempt();
    void recordRerouteSuccess();
    void recordMode(SmartRouteMode mode);
    void recordContextPlan(ContextRoutingStrategy strategy);
    void recordOverride(RoutingTask task, SmartRouteMode mode);
    // Compares the winner with the last winner of the same decision class: the mode, the task,
    // the required capabilities and the provider ids, the last two sorted, so order never matters.
    void recordDecisionStability(SmartRouteMode mode, RoutingTask task, const RouteCapabilitySet& requiredCapabilities,
                                 const QSet<QString>& connectedProviderIDs, const QString& winnerProviderID,
                                 const QString& winnerModelID);

    void resetAll();

signals:
    void changed();

private:
    void increment(qint64& counter, const char* suffix);
    void incrementEntry(Counts& counts, const QString& entry, const char* suffix);

    qint64 m_explainOpen = 0;
    qint64 m_avoidModel = 0;
    qint64 m_prefCreate = 0;
    qint64 m_prefRemove = 0;
    qint64 m_regenSmart = 0;
    qint64 m_rerouteSuccess = 0;
    qint64 m_rerouteAttempt = 0;
    qint64 m_decisionStable = 0;
    qint64 m_decisionChanged = 0;
    Counts m_modeUsage;
    Counts m_contextPlanUsage;
    Counts m_taskOverride;
    QMap<QString, QString> m_lastWinnerByClass;
};
