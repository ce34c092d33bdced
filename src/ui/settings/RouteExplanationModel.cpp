/*
 * Holds one routing decision and spreads it over plain properties and four list models. setEngine
 * passes the engine's last decision to setDecision, which fills the lists before it announces the
 * change, so a handler finds the properties and the lists in step. Until a decision arrives the
 * text properties are empty.
 */
#include "ui/settings/RouteExplanationModel.h"

#include "engine/AgentEngine.h"
#include "routing/UsdAmountFormat.h"
#include "ui/models/ProviderPrivacy.h"
#include "ui/models/RouteBannerText.h"

RouteExplanationModel::RouteExplanationModel(QObject* parent) : QObject(parent) {}

void RouteExplanationModel::setEngine(AgentEngine* engine)
{
    // The first engine stays for as long as it lives; a null or a second one is ignored.
    if (m_engine || !engine)
        return;
    m_engine = engine;
    // The engine may have no decision yet; the model then stays empty, and nothing here listens
    // for a later one.
    if (const auto& decision = engine->lastRoutingDecision())
        setDecision(*decision);
    // Announces the engine itself, so a decision taken just above leads to two signals.
    emit changed();
}

void RouteExplanationModel::setDecision(const RoutingDecision& decision)
{
    // Keeps the first decision even if setEngine comes later with another.
    if (m_decision)
        return;
    m_decision = decision;
    m_bullets.setBullets(decision.explanation.bullets);
    m_timeline.setSteps(decision.explanation.timeline);
    m_details.sync(detailRows(decision));
    m_candidates.setCandidates(decision.candidateSummaries);
    emit changed();
}

QString RouteExplanationModel::providerID() const { return m_decision ? m_decision->providerID : QString(); }

QString RouteExplanationModel::providerName() const
{
    return m_decision ? RouteBannerText::providerName(*m_decision) : QString();
}

QString RouteExplanationModel::modelName() const { return m_decision ? RouteBannerText::modelName(*m_decision) : QString(); }

QString RouteExplanationModel::modeChip() const
{
    return m_decision ? RouteBannerText::modeLabel(m_decision->mode) : QString();
}

QString RouteExplanationModel::summary() const { return m_decision ? m_decision->explanation.summary : QString(); }

QString RouteExplanationModel::summaryAccessibilityLabel() const
{
    if (!m_decision)
        return {};
    return RouteBannerText::accessibilityLabel(*m_decision) + QStringLiteral(". ") + m_decision->explanation.summary;
}

LabeledRow RouteExplanationModel::costRow(const RoutingDecision& decision)
{
    const QString label = QStringLiteral("Estimated cost");
    // Two things can be absent, the estimate and its likely amount; either leaves this empty.
    const std::optional<double> amount = decision.estimatedCost ? decision.estimatedCost->likelyUSD : std::nullopt;
    // Zero counts as no estimate: an amount of 0.0 gives the pending text, not a formatted zero.
    if (amount && *amount > 0)
        return {label, UsdAmountFormat::format(*amount), QStringLiteral("amount")};
    return {label, QStringLiteral("After usage metadata"), QStringLiteral("pending")};
}

QList<LabeledRow> RouteExplanationModel::detailRows(const RoutingDecision& decision)
{
    // Seven rows are always present; context, speed and preference add up to three more, each in
    // its fixed place, so the list has seven to ten rows.
    QList<LabeledRow> rows{
        {QStringLiteral("Mode"), userLabel(decision.mode)},
        {QStringLiteral("Task"), userLabel(decision.primaryTask)},
        {QStringLiteral("Strategy"), userLabel(decision.responseStrategy)},
    };
    if (decision.contextPlan)
        rows.append({QStringLiteral("Context"), userLabel(decision.contextPlan->strategy)});
    rows.append({QStringLiteral("Privacy path"), ProviderPrivacy::destinationHost(decision.providerID)});
    rows.append(costRow(decision));
    if (decision.expectedLatency)
        rows.append({QStringLiteral("Expected speed"), decision.expectedLatency->classLabel});
    if (decision.preferenceInfluence)
        rows.append({QStringLiteral("Your preference"), *decision.preferenceInfluence, QStringLiteral("caption")});
    rows.append({QStringLiteral("Policy"), decision.policyVersion, QStringLiteral("monospaced")});
    rows.append({QStringLiteral("Catalog"), decision.catalogVersion, QStringLiteral("monospaced")});
    return rows;
}
