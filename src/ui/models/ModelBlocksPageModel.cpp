/*
 * Lists the engine's available providers as rows and builds each provider's model rows on request.
 * Engine signals arrive by two routes: a change of connected providers only refreshes three roles
 * of the existing rows, while a change of the custom endpoint settings resets the whole list. The
 * rows store provider ids, and data() reads titles and statuses live from the engine. modelRows()
 * stands outside the list model: it returns plain maps that combine engine state, catalogue texts
 * and the memory store.
 */
#include "ui/models/ModelBlocksPageModel.h"

#include "chat/ModelDisplayName.h"
#include "chat/ProviderBrand.h"
#include "engine/AgentEngine.h"
#include "engine/ModelMemoryStore.h"
#include "ui/models/ModelCatalogPresentation.h"
#include "ui/models/ProviderReadiness.h"

#include <QVariantMap>

ModelBlocksPageModel::ModelBlocksPageModel(QObject* parent) : QAbstractListModel(parent) {}

void ModelBlocksPageModel::setEngine(AgentEngine* engine)
{
    if (m_engine == engine)
        return;
    // Without this the previous engine, if still alive, would go on triggering refreshes of rows
    // that now belong to another one.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_engine = engine;
    if (engine) {
        // A key change leaves the set of rows alone, so it takes the light route that keeps a
        // view's delegates; the two settings below can change the list itself and need the reset.
        m_connections.append(connect(engine, &AgentEngine::connectedProviderIDsChanged, this,
                                     &ModelBlocksPageModel::statusesChanged));
        for (auto signal : {&AgentEngine::customBaseURLChanged, &AgentEngine::customModelChanged})
            m_connections.append(connect(engine, signal, this, &ModelBlocksPageModel::rebuild));
    }
    emit engineChanged();
    rebuild();
}

void ModelBlocksPageModel::rebuild()
{
    // The provider list itself changes only with the custom endpoint settings.
    beginResetModel();
    m_providerIDs.clear();
    if (m_engine) {
        for (const AgentEngine::ProviderPtr& provider : m_engine->availableProviders())
            m_providerIDs.append(provider->id());
    }
    endResetModel();
}

void ModelBlocksPageModel::statusesChanged()
{
    // With no rows the last index would be row -1, which is invalid, hence the check. With four
    // providers the range runs from row 0 to row 3.
    if (!m_providerIDs.isEmpty())
        emit dataChanged(index(0), index(int(m_providerIDs.size()) - 1), {StatusRole, IsReadyRole, NeedsKeyRole});
}

int ModelBlocksPageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_providerIDs.size());
}

QVariant ModelBlocksPageModel::data(const QModelIndex& index, int role) const
{
    // Besides rows out of range, checkIndex rejects an index that belongs to another model. The
    // engine is held weakly and can vanish while the rows remain, so it is tested as well.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_engine)
        return {};
    const QString& id = m_providerIDs.at(index.row());
    switch (role) {
    case ProviderIDRole: return id;
    case Qt::DisplayRole:
    case TitleRole: {
        const AgentEngine::ProviderPtr provider = m_engine->provider(id);
        return provider ? ProviderBrand::friendlyName(*provider) : ProviderBrand::friendlyNameForID(id);
    }
    case SubtitleRole: return ProviderBrand::description(id);
    // Decided by the connected set alone, while the two roles below ask ProviderReadiness.
    case StatusRole:
        return m_engine->connectedProviderIDs().contains(id) ? QStringLiteral("connected")
                                                             : QStringLiteral("setupRequired");
    case IsReadyRole: return ProviderReadiness::isReady(id, *m_engine);
    case NeedsKeyRole: return ProviderReadiness::needsKey(id, *m_engine);
    default: return {};
    }
}

QHash<int, QByteArray> ModelBlocksPageModel::roleNames() const
{
    // These names replace the default ones rather than extending them, so QML reads the text as
    // `title`; Qt::DisplayRole stays usable from C++.
    return {{ProviderIDRole, "providerID"}, {TitleRole, "title"},       {SubtitleRole, "subtitle"},
            {StatusRole, "status"},         {IsReadyRole, "isReady"},   {NeedsKeyRole, "needsKey"}};
}

// The result is a snapshot built anew on each call: the model's own signals do not update a list
// already handed out. An unknown provider or an absent engine gives an empty list.
QVariantList ModelBlocksPageModel::modelRows(const QString& providerID) const
{
    QVariantList rows;
    if (!m_engine)
        return rows;
    const AgentEngine::ProviderPtr provider = m_engine->provider(providerID);
    if (!provider)
        return rows;
    // While smart routing is on, no row is marked selected, even though the engine still has a
    // selected model.
    const bool manual = !m_engine->smartRoutingEnabled();
    // Two providers may offer the same model id, so the id alone cannot tell which row is
    // selected; the provider must be the active one too.
    const bool activeProvider = m_engine->activeProviderID() == providerID;
    const QString selectedModel = activeProvider ? m_engine->selectedModel() : QString();
    const bool ready = ProviderReadiness::isReady(providerID, *m_engine);
    for (const QString& modelID : m_engine->availableModels(*provider)) {
        const ModelCapabilities caps = provider->capabilities(modelID);
        // Badges travel as raw strings, the form CompactModelRowLayout takes for its `badges`
        // input: ModelCapability::onDevice becomes "onDevice".
        QStringList badges;
        for (ModelCapability badge : ModelCatalogPresentation::badges(providerID, modelID, caps))
            badges.append(rawValue(badge));
        rows.append(QVariantMap{
            {QStringLiteral("modelID"), modelID},
            {QStringLiteral("title"), ModelDisplayName::friendly(modelID)},
            {QStringLiteral("description"), ModelCatalogPresentation::shortDescription(providerID, modelID, caps)},
            {QStringLiteral("badges"), badges},
            {QStringLiteral("selected"), manual && activeProvider && modelID == selectedModel},
            {QStringLiteral("subdued"), !ready},
            {QStringLiteral("showsMemory"), ModelMemoryStore::shared()->hasMemory(providerID, modelID)},
        });
    }
    return rows;
}
