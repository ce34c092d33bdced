#pragma once

#include "routing/RoutingDecision.h"
#include "ui/settings/LabeledRowsModel.h"
#include "ui/settings/RouteBulletsModel.h"
#include "ui/settings/RouteCandidatesModel.h"
#include "ui/settings/RouteTimelineModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "engine/AgentEngine.h"

// One Vidod Urara decision in plain words: the summary, the reasons, the steps, the details and
// the candidates, exactly as routing made it. The decision is taken once, from the engine's last
// decision when the engine is given (a sheet is built anew for each opening), and never changes
// afterwards; nothing here stores or records anything.
class RouteExplanationModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY changed)
    Q_PROPERTY(bool hasDecision READ hasDecision NOTIFY changed)
    Q_PROPERTY(QString providerID READ providerID NOTIFY changed)
    Q_PROPERTY(QString providerName READ providerName NOTIFY changed)
    Q_PROPERTY(QString modelName READ modelName NOTIFY changed)
    Q_PROPERTY(QString modeChip READ modeChip NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString summaryAccessibilityLabel READ summaryAccessibilityLabel NOTIFY changed)
    Q_PROPERTY(RouteBulletsModel* bullets READ bullets CONSTANT)
    Q_PROPERTY(RouteTimelineModel* timeline READ timeline CONSTANT)
    Q_PROPERTY(LabeledRowsModel* details READ details CONSTANT)
    Q_PROPERTY(RouteCandidatesModel* candidates READ candidates CONSTANT)
    Q_PROPERTY(bool hasTimeline READ hasTimeline NOTIFY changed)
    Q_PROPERTY(bool hasCandidates READ hasCandidates NOTIFY changed)

public:
    explicit RouteExplanationModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine; }
    // Takes the engine's last decision, once: a later decision belongs to the next opening.
    void setEngine(AgentEngine* engine);
    // The decision to explain, for callers that hold it; only the first one counts.
    void setDecision(const RoutingDecision& decision);

    bool hasDecision() const { return m_decision.has_value(); }
    QString providerID() const;
    QString providerName() const;
    QString modelName() const;
    QString modeChip() const;
    QString summary() const;
    QString summaryAccessibilityLabel() const;
    RouteBulletsModel* bullets() { return &m_bullets; }
    RouteTimelineModel* timeline() { return &m_timeline; }
    LabeledRowsModel* details() { return &m_details; }
    RouteCandidatesModel* candidates() { return &m_candidates; }
    bool hasTimeline() const { return m_timeline.rowCount() > 0; }
    bool hasCandidates() const { return m_candidates.rowCount() > 0; }

    // "Mode", "Task", "Strategy", "Context" (with a context plan), "Privacy path", "Estimated
    // cost", "Expected speed" (with a latency estimate), "Your preference" (with an influence),
    // "Policy", "Catalog".
    static QList<LabeledRow> detailRows(const RoutingDecision& decision);
    // The likely amount (style "amount"), or "After usage metadata" (style "pending") when
    // there is no positive estimate.
    static LabeledRow costRow(const RoutingDecision& decision);

signals:
    void changed();

private:
    QPointer<AgentEngine> m_engine;
    std::optional<RoutingDecision> m_decision;
    RouteBulletsModel m_bullets;
    RouteTimelineModel m_timeline;
    LabeledRowsModel m_details;
    RouteCandidatesModel m_candidates;
};
