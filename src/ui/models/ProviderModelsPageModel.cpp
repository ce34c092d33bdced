/*
 * Turns a provider id and a list of model ids into picker rows and heading texts. An input setter
 * that sees a change stores it, emits inputsChanged and ends in refresh(), which also runs on the
 * followed engine signals and on the shared model memory's revision. The rows are rebuilt from the
 * current inputs each time, so no provider pointer outlives a call.
 */
#include "ui/models/ProviderModelsPageModel.h"

#include "chat/ProviderBrand.h"
#include "engine/AgentEngine.h"
#include "engine/ModelMemoryStore.h"
#include "ui/models/ProviderReadiness.h"

ProviderModelsPageModel::ProviderModelsPageModel(QObject* parent) : QObject(parent)
{
    // This does not depend on an engine: without one, refresh() finds no provider and syncs an
    // empty list.
    connect(ModelMemoryStore::shared(), &ModelMemoryStore::revisionChanged, this, &ProviderModelsPageModel::refresh);
}

void ProviderModelsPageModel::setEngine(AgentEngine* engine)
{
    // When follow() returns false, the setter stops without a signal or a rebuild.
    if (!m_engine.follow(engine, this,
                         {&AgentEngine::connectedProviderIDsChanged, &AgentEngine::activeProviderIDChanged,
                          &AgentEngine::activeModelIDChanged, &AgentEngine::smartRoutingEnabledChanged,
                          &AgentEngine::customBaseURLChanged, &AgentEngine::customModelChanged,
                          &AgentEngine::selectedModelChanged, &AgentEngine::fetchedModelsChanged},
                         [this] { refresh(); }))
        return;
    emit inputsChanged();
    refresh();
}

void ProviderModelsPageModel::setProviderID(const QString& providerID)
{
    if (m_providerID == providerID)
        return;
    m_providerID = providerID;
    emit inputsChanged();
    refresh();
}

void ProviderModelsPageModel::setModels(const QStringList& models)
{
    if (m_models == models)
        return;
    m_models = models;
    emit inputsChanged();
    refresh();
}

void ProviderModelsPageModel::refresh()
{
    AgentEngine* engine = this->engine();
    const AgentEngine::ProviderPtr provider = engine ? engine->provider(m_providerID) : nullptr;
    m_found = provider != nullptr;
    m_brandName = provider ? ProviderBrand::friendlyName(*provider) : QString();
    QList<ModelPickerRowEntry> rows;
    if (provider) {
        const bool needsKey = ProviderReadiness::needsKey(m_providerID, *engine);
        const bool isReady = ProviderReadiness::isReady(m_providerID, *engine);
        // Listed once each: a view cannot tell two rows of one id apart.
        QSet<QString> seen;
        for (const QString& modelID : m_models) {
            if (seen.contains(modelID))
                continue;
            seen.insert(modelID);
            // The key state and readiness belong to the provider, so both are worked out once
            // before the loop and shared by its rows. Ids a, b, a give rows a, b.
            ModelPickerRowEntry row = ModelPickerRowEntry::make(*engine, *provider, modelID, needsKey, isReady);
            // A missing key only dims the row here; the key flag and the hint that make() may have
            // set are cleared below.
            row.subdued = needsKey;
            row.needsKey = false; // the page's menu offers only the details
            row.hint.clear();
            rows.append(std::move(row));
        }
    }
    // This also runs with no provider, which empties the list. The list object itself stays the
    // same, as its property is constant.
    m_rows.sync(rows);
    emit contentChanged();
}
