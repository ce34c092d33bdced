/*
 * Turns the engine's routing and provider state into the texts of one summary row. The static
 * compute reads an engine afresh and fills a whole Summary, wording it from the smart routing
 * readiness or from the selected model and its provider's setup state. setEngine ties a set of
 * engine signals to refresh, which recomputes and notifies only when the result differs from
 * m_summary, the value the getters read.
 */
#include "ui/models/SelectionSummaryModel.h"

#include "ui/models/RoutingProfileTexts.h"

#include "chat/ModelDisplayName.h"
#include "chat/ProviderBrand.h"
#include "chat/providers/AnthropicProvider.h"
#include "engine/AgentEngine.h"
#include "routing/RoutingStrategy.h"
#include "ui/models/ProviderSetupStateResolver.h"
#include "ui/models/SmartRouteReadiness.h"

namespace {
const QString separator = QStringLiteral(" \u00b7 ");
}

SelectionSummaryModel::SelectionSummaryModel(QObject* parent) : QObject(parent) {}

// The summary is filled before the constructor returns. A null engine leaves it blank, since
// setEngine sees no change and returns.
SelectionSummaryModel::SelectionSummaryModel(AgentEngine* engine, QObject* parent) : QObject(parent)
{
    setEngine(engine);
}

QString SelectionSummaryModel::profileShortName(const QString& storedStrategy)
{
    return RoutingProfileTexts::storedTitle(storedStrategy);
}

SelectionSummaryModel::Summary SelectionSummaryModel::compute(AgentEngine& engine)
{
    Summary summary;
    summary.smartRouting = engine.smartRoutingEnabled();
    summary.providerID = engine.activeProviderID();
    if (summary.smartRouting) {
        summary.title = QStringLiteral("Vidod Urara");
        summary.secondaryLine = profileShortName(engine.routingStrategyRaw()) + separator + QStringLiteral("per message");
        const SmartRouteReadiness readiness = SmartRouteReadiness::resolve(engine);
        summary.connectionLabel = readiness.label();
        summary.connectionOk = readiness.kind() == SmartRouteReadiness::Kind::ready;
    } else {
        summary.title = ModelDisplayName::friendly(engine.selectedModel());
        // A stored id that names no available provider (a cleared custom endpoint) is named as
        // the default provider, while its logo and key state still follow the stored id.
        AgentEngine::ProviderPtr provider = engine.provider(summary.providerID);
        // The name below is read through this pointer, so it must not stay null.
        if (!provider)
            provider = std::make_shared<AnthropicProvider>();
        summary.secondaryLine = ProviderBrand::friendlyName(*provider) + separator + QStringLiteral("Manual");
        const ProviderSetupState state = ProviderSetupStateResolver::resolve(summary.providerID, engine);
        summary.connectionLabel = state.label();
        summary.connectionOk = state.kind() == ProviderSetupState::Kind::connected;
    }
    // Reads as one sentence, for example "Vidod Urara, Balanced · per message, 2 providers
    // available."
    summary.accessibleName = summary.title + QStringLiteral(", ") + summary.secondaryLine + QStringLiteral(", ")
                           + summary.connectionLabel + QLatin1Char('.');
    return summary;
}

void SelectionSummaryModel::setEngine(AgentEngine* engine)
{
    if (m_engine == engine)
        return;
    // The old engine may live on, so its connections are cut first; otherwise its changes would
    // still call refresh. as_const keeps the loop from detaching the list.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_engine = engine;
    if (engine) {
        // The braced list compiles only while the signals share one type, so a signal with other
        // parameters needs its own connect.
        for (auto signal : {&AgentEngine::smartRoutingEnabledChanged, &AgentEngine::activeProviderIDChanged,
                            &AgentEngine::activeModelIDChanged, &AgentEngine::routingStrategyRawChanged,
                            &AgentEngine::selectedModelChanged, &AgentEngine::connectedProviderIDsChanged,
                            &AgentEngine::customBaseURLChanged, &AgentEngine::customModelChanged,
                            &AgentEngine::fetchedModelsChanged})
            m_connections.append(connect(engine, signal, this, &SelectionSummaryModel::refresh));
    }
    emit engineChanged();
    refresh();
}

void SelectionSummaryModel::refresh()
{
    const Summary next = m_engine ? compute(*m_engine) : Summary();
    // If one change raises several of the connected signals, comparing all fields keeps the
    // repeats silent.
    if (next == m_summary)
        return;
    // Stored before the signal, so that bindings reading the getters see the new values.
    m_summary = next;
    emit summaryChanged();
}
