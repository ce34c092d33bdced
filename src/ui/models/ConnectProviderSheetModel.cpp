/*
 * Turns the engine's connectable providers into list rows narrowed by a search text, and keeps the
 * sheet's load state and navigation path beside them. A new engine, a followed engine signal, a
 * changed skip permission or a changed search text ends in rebuild(), which replaces the row ids
 * under a model reset and then announces the values derived from them. The rows store ids only, so
 * data() asks the engine and the provider helpers for the rest on each call. evaluate() sets the
 * load state apart from the rows, from the unfiltered provider list.
 */
#include "ConnectProviderSheetModel.h"

#include "ProviderPrivacy.h"
#include "ProviderReadiness.h"

#include "chat/ProviderBrand.h"
#include "engine/AgentEngine.h"

ConnectProviderSheetModel::ConnectProviderSheetModel(QObject* parent) : QAbstractListModel(parent) {}

void ConnectProviderSheetModel::setEngine(AgentEngine* engine)
{
    // The custom endpoint settings rebuild the provider list; the key set marks the rows.
    if (!m_engine.follow(engine, this,
                         {&AgentEngine::connectedProviderIDsChanged, &AgentEngine::customBaseURLChanged,
                          &AgentEngine::customModelChanged},
                         [this] { rebuild(); }))
        return;
    emit engineChanged();
    rebuild();
    // An evaluate() that ran without an engine is repeated now; if the new engine is null, it
    // simply stays pending.
    if (m_evaluationPending)
        evaluate();
}

void ConnectProviderSheetModel::setAllowsSkip(bool allowsSkip)
{
    if (m_allowsSkip == allowsSkip)
        return;
    m_allowsSkip = allowsSkip;
    emit allowsSkipChanged();
    // The rows do not depend on this flag; the rebuild is needed for its last step, which checks
    // interactiveDismissDisabled again.
    rebuild();
}

void ConnectProviderSheetModel::setSearchText(const QString& text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
    rebuild();
}

bool ConnectProviderSheetModel::showsSearch() const
{
    // Counts the whole catalogue, not the visible rows, so a query that leaves two rows does not
    // hide the field it was typed in. Seven providers give false, eight give true.
    return engine() && engine()->connectableProviders().size() > 7;
}

bool ConnectProviderSheetModel::interactiveDismissDisabled() const
{
    return !m_allowsSkip && (!engine() || engine()->connectedProviderIDs().isEmpty());
}

QString ConnectProviderSheetModel::leaveTitle() const
{
    return m_allowsSkip ? QStringLiteral("Not now") : QStringLiteral("Close");
}

void ConnectProviderSheetModel::rebuild()
{
    QStringList visible;
    if (engine()) {
        // A query of blanks alone trims to empty and keeps every provider; blanks between words
        // stay part of the text sought.
        const QString query = m_searchText.trimmed();
        for (const auto& provider : engine()->connectableProviders()) {
            const QString id = provider->id();
            if (query.isEmpty() || ProviderBrand::friendlyName(*provider).contains(query, Qt::CaseInsensitive)
                || ProviderBrand::description(id).contains(query, Qt::CaseInsensitive)
                || ProviderPrivacy::shortHost(id).contains(query, Qt::CaseInsensitive))
                visible.append(id);
        }
    }
    // A reset also redraws every row's connected mark.
    beginResetModel();
    m_visible = visible;
    endResetModel();
    emit catalogueChanged();
    // The property is computed on each read, so m_dismissDisabled remembers the last announced
    // value and the signal goes out only on a real change. It starts as true, which is also what
    // the getter gives with no engine and no skipping.
    const bool disabled = interactiveDismissDisabled();
    if (disabled != m_dismissDisabled) {
        m_dismissDisabled = disabled;
        emit interactiveDismissDisabledChanged();
    }
}

int ConnectProviderSheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

QVariant ConnectProviderSheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_visible.size() || !engine())
        return {};
    const QString id = m_visible.at(index.row());
    const bool connected = ProviderReadiness::isConnected(id, *engine());
    switch (role) {
    case ProviderIDRole:
        return id;
    case NameRole: {
        // The engine may no longer know an id that is still in the rows; the name is then derived
        // from the id alone.
        const auto provider = engine()->provider(id);
        return provider ? ProviderBrand::friendlyName(*provider) : ProviderBrand::friendlyNameForID(id);
    }
    case DescriptionRole:
        return ProviderBrand::description(id);
    case ShortHostRole:
        return ProviderPrivacy::shortHost(id);
    case IsConnectedRole:
        return connected;
    case AccessibleNameRole:
        return ProviderBrand::definition(id).accessibilityLabel
            + (connected ? QStringLiteral(", connected") : QStringLiteral(", not connected"));
    default:
        return {};
    }
}

QHash<int, QByteArray> ConnectProviderSheetModel::roleNames() const
{
    return {{ProviderIDRole, "providerID"}, {NameRole, "name"}, {DescriptionRole, "providerDescription"},
            {ShortHostRole, "shortHost"}, {IsConnectedRole, "isConnected"}, {AccessibleNameRole, "accessibleName"}};
}

void ConnectProviderSheetModel::setLoadState(LoadState state)
{
    if (m_loadState == state)
        return;
    m_loadState = state;
    emit loadStateChanged();
}

void ConnectProviderSheetModel::evaluate()
{
    // Passing through Loading makes a retry visible even when its result is the same: Loaded,
    // Loading, Loaded emits two changes.
    setLoadState(LoadState::Loading);
    // Hosts hand the engine over after the sheet is built and shown: without one yet the sheet
    // keeps loading and evaluates as soon as it arrives, so its first showing lists providers.
    m_evaluationPending = !engine();
    if (m_evaluationPending)
        return;
    // A search without matches does not count as Empty, since the search text plays no part here.
    setLoadState(engine()->connectableProviders().isEmpty() ? LoadState::Empty : LoadState::Loaded);
}

void ConnectProviderSheetModel::setPath(const QStringList& path)
{
    if (m_path == path)
        return;
    m_path = path;
    emit navigationPathChanged();
}

void ConnectProviderSheetModel::open(const QString& providerID) { setPath(m_path + QStringList{providerID}); }

void ConnectProviderSheetModel::back()
{
    if (!m_path.isEmpty())
        setPath(m_path.mid(0, m_path.size() - 1));
}

void ConnectProviderSheetModel::leave()
{
    emit skipped();
    emit closeRequested();
}

void ConnectProviderSheetModel::providerConnected()
{
    setPath({});
    emit connected();
}
