/*
 * Turns the engine's providers into switchable rows and sends switch changes back to the engine.
 * Three followed engine signals lead to `refresh`, which builds the full list anew and hands it to
 * `sync`. `setAllowed` edits no row itself: it writes to the engine, and the row changes with the
 * next `refresh`.
 */
#include "ui/settings/AllowedProvidersModel.h"

#include "chat/ProviderBrand.h"
#include "ui/models/ProviderReadiness.h"

AllowedProvidersModel::AllowedProvidersModel(QObject* parent) : KeyedListModel(parent) {}

void AllowedProvidersModel::setEngine(AgentEngine* engine)
{
    const bool followed = m_engine.follow(engine, this,
                                          {&AgentEngine::connectedProviderIDsChanged, &AgentEngine::allowListRawChanged,
                                           &AgentEngine::customBaseURLChanged},
                                          [this] { refresh(); });
    if (!followed)
        return;
    // The rows are refreshed before `engineChanged`, so its handlers find the new engine's list.
    refresh();
    emit engineChanged();
}

void AllowedProvidersModel::refresh()
{
    QList<AllowedProviderRow> rows;
    // Without an engine the list stays empty, and syncing it removes the old rows.
    if (AgentEngine* engine = this->engine()) {
        const QSet<QString> allowList = engine->allowList();
        for (const AgentEngine::ProviderPtr& provider : engine->availableProviders()) {
            const QString id = provider->id();
            if (id == QLatin1String("custom"))
                continue;
            // An empty allow list means no restriction, so each row is on; once it holds only
            // "openai", that row alone is on.
            rows.append({id, ProviderBrand::friendlyName(*provider), ProviderReadiness::isConnected(id, *engine),
                         allowList.isEmpty() || allowList.contains(id)});
        }
    }
    sync(rows);
}

void AllowedProvidersModel::setAllowed(const QString& providerID, bool on)
{
    AgentEngine* engine = this->engine();
    if (!engine)
        return;
    // Searching the current rows means an unlisted id, the custom endpoint's included, ends
    // without a write.
    for (const AllowedProviderRow& row : items())
        if (row.providerID == providerID) {
            if (row.eligible)
                engine->setProviderAllowed(providerID, on);
            // Leaving at once matters: the engine call can lead to `refresh`, which may change the
            // rows this loop is walking.
            return;
        }
}

QVariant AllowedProvidersModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AllowedProviderRow& row = itemAt(index.row());
    switch (role) {
    case ProviderIDRole:
        return row.providerID;
    case NameRole:
    case Qt::DisplayRole:
        return row.name;
    case EligibleRole:
        return row.eligible;
    case AllowedRole:
        return row.allowed;
    case StatusRole:
        return row.eligible ? QStringLiteral("Connected") : QStringLiteral("Not configured");
    default:
        return {};
    }
}

QHash<int, QByteArray> AllowedProvidersModel::roleNames() const
{
    return {{ProviderIDRole, "providerID"},
            {NameRole, "name"},
            {EligibleRole, "eligible"},
            {AllowedRole, "allowed"},
            {StatusRole, "status"}};
}
