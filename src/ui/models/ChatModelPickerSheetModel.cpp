/*
 * Turns the engine's providers and models into the sections and rows of a picker, and carries the
 * user's choice back to the engine. Changes of query, filter, expansion or engine state lead to
 * refresh(), which rebuilds the sections and syncs them into m_sections. A choice goes through
 * selectOrConfigure(): a ready provider is switched to at once, while one that needs a key leaves
 * the choice in m_pending until its configuration ends. Seeding the expansion and fetching models
 * happen once, when both an engine and appeared() have arrived.
 */
#include "ui/models/ChatModelPickerSheetModel.h"
#include "ui/models/ProviderManagementModel.h"

#include "chat/ChatRole.h"
#include "chat/ProviderBrand.h"
#include "engine/ModelMemoryStore.h"
#include "routing/ReliabilityStore.h"
#include "routing/RoutingObservationStore.h"
#include "routing/RoutingPreferenceStore.h"
#include "ui/models/ModelCatalogPresentation.h"
#include "ui/models/ModelRecentsStore.h"
#include "ui/models/ProviderPrivacy.h"
#include "ui/models/ProviderReadiness.h"
#include "ui/models/RoutingProfileTexts.h"
#include "ui/models/SmartRouteReadiness.h"

#include <QCollator>
#include <QCoro/QCoroTask>
#include <algorithm>

namespace {
const QString pccID = QStringLiteral("apple-pcc");

// Stored with an expansion change for the view to read; the first seeding uses 0 instead.
constexpr int toggleDuration = 180;
constexpr int filterExpansionDuration = 160;

// The refresh outlives nothing: once the sheet is gone, the end of the fetch writes nothing.
QCoro::Task<void> refreshAll(QPointer<ChatModelPickerSheetModel> sheet, AgentEngine* engine,
                             std::function<void(ChatModelPickerSheetModel*)> finished)
{
    // What is needed after this suspension is passed by value and so lives in the coroutine's
    // frame. The sheet is a QPointer because it may be deleted while the fetch runs.
    co_await engine->refreshModels(std::nullopt);
    if (sheet)
        finished(sheet.data());
}
} // namespace

// Recents and model memory are shared stores that can change outside this sheet, so both lead to
// refresh(). The engine's signals are joined later, in setEngine().
ChatModelPickerSheetModel::ChatModelPickerSheetModel(QObject* parent)
    : QObject(parent), m_recents(ModelRecentsStore::shared())
{
    connect(m_recents, &ModelRecentsStore::recentChanged, this, &ChatModelPickerSheetModel::refresh);
    connect(ModelMemoryStore::shared(), &ModelMemoryStore::revisionChanged, this, &ChatModelPickerSheetModel::refresh);
}

ChatModelPickerSheetModel::~ChatModelPickerSheetModel() = default;

void ChatModelPickerSheetModel::setEngine(AgentEngine* engine)
{
    // The listed signals cover engine state that the sections and the derived texts read, so a
    // change rebuilds them without the view asking.
    const bool changed = m_engine.follow(
        engine, this,
        {&AgentEngine::fetchedModelsChanged, &AgentEngine::connectedProviderIDsChanged,
         &AgentEngine::activeProviderIDChanged, &AgentEngine::activeModelIDChanged,
         &AgentEngine::smartRoutingEnabledChanged, &AgentEngine::routingStrategyRawChanged,
         &AgentEngine::customBaseURLChanged, &AgentEngine::customModelChanged, &AgentEngine::selectedModelChanged},
        [this] { refresh(); });
    if (!changed)
        return;
    emit engineChanged();
    refresh();
    // appeared() may have come first, with no engine to fetch from; this call then starts the work
    // it had to leave.
    startAppearanceTask();
}

RecentModelList* ChatModelPickerSheetModel::recents() const
{
    return m_recents ? m_recents->recentModel() : nullptr;
}

// ---- State ----

void ChatModelPickerSheetModel::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    // Must run before the expansion below, which opens the providers it finds in the freshly
    // filtered m_sections.
    refresh();
    // Clearing the search opens nothing and closes nothing.
    if (!normalizedQuery().isEmpty())
        expandProvidersMatchingFilter();
}

// Unlike clearing the query, going back to `all` also opens sections: those of the providers that
// list a model under the new filter.
void ChatModelPickerSheetModel::setFilter(ModelCapabilityFilter filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    emit filterChanged();
    refresh();
    expandProvidersMatchingFilter();
}

QString ChatModelPickerSheetModel::filterRaw() const { return rawValue(m_filter); }

// An unknown raw value leaves the current filter in place.
void ChatModelPickerSheetModel::setFilterRaw(const QString& raw)
{
    if (const std::optional<ModelCapabilityFilter> filter = modelCapabilityFilterFromRawValue(raw))
        setFilter(*filter);
}

QStringList ChatModelPickerSheetModel::expandedProviderIDList() const
{
    // A QSet has no stable order, so the ids are sorted to give QML the same list for the same
    // set.
    QStringList ids(m_expanded.begin(), m_expanded.end());
    ids.sort();
    return ids;
}

void ChatModelPickerSheetModel::setConfigureProviderID(const QString& providerID)
{
    // An empty id means that no provider is being configured. A repeated value returns early, so
    // closing twice runs the step below once.
    const std::optional<QString> next = providerID.isEmpty() ? std::nullopt : std::optional<QString>(providerID);
    if (m_configureProviderID == next)
        return;
    m_configureProviderID = next;
    emit configureProviderIDChanged();
    // However the configuration sheet closed, the waiting choice is settled exactly once here.
    if (!next)
        applyPendingSelectionIfReady();
}

void ChatModelPickerSheetModel::setPending(std::optional<PendingModelSelection> pending)
{
    if (m_pending == pending)
        return;
    m_pending = std::move(pending);
    emit pendingSelectionChanged();
}

// The sections do not depend on this flag, so contentChanged is sent without rebuilding them.
void ChatModelPickerSheetModel::setIsRefreshing(bool value)
{
    if (m_isRefreshing == value)
        return;
    m_isRefreshing = value;
    emit isRefreshingChanged();
    emit contentChanged();
}

void ChatModelPickerSheetModel::setExpanded(QSet<QString> ids, int duration)
{
    if (ids == m_expanded)
        return;
    m_expanded = std::move(ids);
    // Stored before the signal, so a handler reads the duration that belongs to this change. The
    // refresh is needed because closed sections carry no rows: opening one has to build them.
    m_expansionDuration = duration;
    emit expansionChanged();
    refresh();
}

// ---- Derived texts ----

bool ChatModelPickerSheetModel::smartRoutingEnabled() const { return engine() && engine()->smartRoutingEnabled(); }

QString ChatModelPickerSheetModel::readinessLabel() const
{
    return engine() ? SmartRouteReadiness::resolve(*engine()).label() : QString();
}

int ChatModelPickerSheetModel::profileIndex() const
{
    return engine() ? RoutingProfileTexts::storedIndex(engine()->routingStrategyRaw()) : 0;
}

QString ChatModelPickerSheetModel::profileDescription() const
{
    return engine() ? RoutingProfileTexts::storedDescription(engine()->routingStrategyRaw()) : QString();
}

// Recents are offered only while models are picked by hand and nothing is being searched for.
bool ChatModelPickerSheetModel::showsRecent() const
{
    return engine() && !engine()->smartRoutingEnabled() && m_recents && !m_recents->recent().isEmpty()
        && normalizedQuery().isEmpty();
}

// Texts are lowered before they are compared with this, so matching ignores case. "  Fast "
// becomes "fast", and a query of spaces alone becomes empty, which counts as no search.
QString ChatModelPickerSheetModel::normalizedQuery() const { return m_query.trimmed().toLower(); }

// A search takes precedence: with both a query and a filter set, the text speaks of the search.
std::pair<QString, QString> ChatModelPickerSheetModel::emptyTexts() const
{
    if (!normalizedQuery().isEmpty())
        return {QStringLiteral("No matching models"),
                QStringLiteral("Try another search, or clear filters to browse all providers.")};
    if (m_filter == ModelCapabilityFilter::connected)
        return {QStringLiteral("No connected providers"),
                QStringLiteral("Add an API key under a provider, then models appear here.")};
    return {QStringLiteral("No models in this filter"),
            QStringLiteral("Switch filters to explore Fast, Reasoning, Coding, or Vision models.")};
}

bool ChatModelPickerSheetModel::showsClearFilters() const
{
    return m_filter != ModelCapabilityFilter::all || !normalizedQuery().isEmpty();
}

// The target keeps ids rather than a provider, so it is resolved against the current engine on
// each read. No target or no engine gives false, here and in the two checks below.
bool ChatModelPickerSheetModel::detailsProviderAvailable() const
{
    return m_details && engine() && engine()->provider(m_details->providerID);
}

bool ChatModelPickerSheetModel::detailsIsReady() const
{
    return m_details && engine() && ProviderReadiness::isReady(m_details->providerID, *engine());
}

bool ChatModelPickerSheetModel::detailsNeedsKey() const
{
    return m_details && engine() && ProviderReadiness::needsKey(m_details->providerID, *engine());
}

// ---- Ordering and filtering ----

int ChatModelPickerSheetModel::providerPriority(const LLMProvider& provider, const QString& activeProviderID,
                                                const QSet<QString>& connectedProviderIDs)
{
    // The first match wins: the active provider leads even when it has no key, and the custom one
    // ranks 2 only while it counts as neither active nor connected.
    const QString id = provider.id();
    if (id == activeProviderID)
        return 0;
    if (ProviderReadiness::isConnected(id, connectedProviderIDs))
        return 1;
    if (id == ProviderManagementModel::customID)
        return 2;
    return 3;
}

QList<AgentEngine::ProviderPtr> ChatModelPickerSheetModel::sortedProviders() const
{
    if (!engine())
        return {};
    QList<AgentEngine::ProviderPtr> providers = engine()->availableProviders();
    const QString active = engine()->activeProviderID();
    const QSet<QString>& connected = engine()->connectedProviderIDs();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Priority decides first, then the display name without regard to case: with "beta" active and
    // "Gamma" and "alpha" connected, the order is beta, alpha, Gamma. The sort is stable, so
    // providers that tie on everything keep the engine's order.
    std::stable_sort(providers.begin(), providers.end(), [&](const auto& a, const auto& b) {
        const int pa = providerPriority(*a, active, connected);
        const int pb = providerPriority(*b, active, connected);
        if (pa != pb)
            return pa < pb;
        const bool aActive = a->id() == active;
        const bool bActive = b->id() == active;
        if (aActive != bActive)
            return aActive;
        return collator.compare(a->displayName(), b->displayName()) < 0;
    });
    return providers;
}

// Keeps the engine's model order. An empty result removes the provider's whole section, as
// visibleProviderEntries() skips it.
QStringList ChatModelPickerSheetModel::filteredModels(const LLMProvider& provider) const
{
    if (!engine())
        return {};
    const QString providerID = provider.id();
    // This filter judges the provider and not its models, so it is settled once, before the loop.
    if (m_filter == ModelCapabilityFilter::connected && !ProviderReadiness::isReady(providerID, *engine()))
        return {};
    const QString query = normalizedQuery();
    // The provider's own names match every one of its models alike.
    const ProviderBrandDefinition brand = ProviderBrand::definition(providerID);
    // A hit on the display or company name keeps all the models that pass the filter, so searching
    // for a company finds its models even when their ids do not contain its name.
    const bool providerMatches = !query.isEmpty()
        && (provider.displayName().toLower().contains(query)
            || (brand.companyName && brand.companyName->toLower().contains(query)));

    QStringList kept;
    for (const QString& modelID : engine()->availableModels(provider)) {
        // The capabilities only matter to the capability filters; `all` and `connected` never
        // ask for them, which keeps a pass over hundreds of fetched ids cheap.
        switch (m_filter) {
        case ModelCapabilityFilter::all:
        case ModelCapabilityFilter::connected: break;
        case ModelCapabilityFilter::fast:
        case ModelCapabilityFilter::reasoning:
        case ModelCapabilityFilter::coding: {
            const ModelCapability wanted = m_filter == ModelCapabilityFilter::fast ? ModelCapability::fast
                                         : m_filter == ModelCapabilityFilter::reasoning ? ModelCapability::reasoning
                                                                                        : ModelCapability::coding;
            const ModelCapabilities caps = provider.capabilities(modelID);
            // The `continue` belongs to the loop over models, not to the switch: the model is
            // dropped and the query test below is skipped.
            if (!ModelCatalogPresentation::badges(providerID, modelID, caps).contains(wanted))
                continue;
            break;
        }
        case ModelCapabilityFilter::vision:
            if (provider.capabilities(modelID).inputModalities.count(ModelInputModality::Image) == 0)
                continue;
            break;
        }
        // A model matches by its raw id or by the friendly name shown for it, so either form can
        // be typed.
        if (!query.isEmpty() && !providerMatches && !modelID.toLower().contains(query)
            && !pickerFriendlyName(modelID).toLower().contains(query))
            continue;
        kept.append(modelID);
    }
    return kept;
}

ProviderConnectionStatus ChatModelPickerSheetModel::connectionStatus(const QString& providerID,
                                                                     const QSet<QString>& connectedProviderIDs)
{
    // The order matters: this id is settled before the general Apple test, which would otherwise
    // be able to report it as available. Likewise the custom provider says "manage" even if its id
    // is among the connected ones.
    if (providerID == QLatin1String("apple-ondevice"))
        return ProviderConnectionStatus::unavailable(QStringLiteral("Unavailable"));
    if (ProviderReadiness::isAppleProvider(providerID))
        return ProviderConnectionStatus::available();
    if (providerID == ProviderManagementModel::customID)
        return ProviderConnectionStatus::manage();
    if (connectedProviderIDs.contains(providerID))
        return ProviderConnectionStatus::connected();
    return ProviderConnectionStatus::setupRequired();
}

QString ChatModelPickerSheetModel::sectionTitle(const LLMProvider& provider)
{
    QString title = ProviderBrand::friendlyName(provider);
    if (provider.id() == pccID)
        title += QStringLiteral(" \u00B7 Reasoning");
    return title;
}

QString ChatModelPickerSheetModel::sectionSubtitle(const LLMProvider& provider, int modelCount)
{
    const ProviderBrandDefinition brand = ProviderBrand::definition(provider.id());
    const QString brandName = ProviderBrand::friendlyName(provider);
    const QString n = QString::number(modelCount);
    // The company is named only when it differs from the title, ignoring case. Twelve models then
    // read "Company · 12 models" and one reads "Company · 1 model"; a company equal to the title
    // leaves just "12 models".
    if (brand.companyName && brand.companyName->compare(brandName, Qt::CaseInsensitive) != 0) {
        if (ProviderReadiness::isAppleProvider(provider.id()))
            return modelCount == 1 ? QStringLiteral("1 on-device model") : n + QStringLiteral(" on-device models");
        return *brand.companyName + QStringLiteral(" \u00B7 ") + n + QStringLiteral(" model")
             + (modelCount == 1 ? QString() : QStringLiteral("s"));
    }
    return modelCount == 1 ? QStringLiteral("1 model") : n + QStringLiteral(" models");
}

QList<ChatModelPickerSheetModel::ProviderModelEntry> ChatModelPickerSheetModel::visibleProviderEntries() const
{
    QList<ProviderModelEntry> entries;
    if (!engine())
        return entries;
    for (const AgentEngine::ProviderPtr& provider : sortedProviders()) {
        QStringList models = filteredModels(*provider);
        if (models.isEmpty())
            continue;
        // Readiness is worked out once per provider here, and refresh() reuses it for the section
        // and each of its rows.
        entries.append({provider, std::move(models), ProviderReadiness::isReady(provider->id(), *engine())});
    }
    return entries;
}

// Gives the full filtered list, without the inlineLimit cut that refresh() makes. An unknown
// provider or a missing engine gives an empty list.
QStringList ChatModelPickerSheetModel::sectionModels(const QString& providerID) const
{
    const AgentEngine::ProviderPtr provider = engine() ? engine()->provider(providerID) : nullptr;
    return provider ? filteredModels(*provider) : QStringList();
}

// Builds the whole list anew from the current state, so callers need not say what changed. Without
// an engine it syncs an empty list.
void ChatModelPickerSheetModel::refresh()
{
    QList<ModelPickerSectionEntry> sections;
    if (AgentEngine* engine = this->engine()) {
        const QSet<QString>& connected = engine->connectedProviderIDs();
        // Long lists are cut only while browsing with no search and no filter; otherwise an open
        // section shows all its matches.
        const bool inlineOnly = normalizedQuery().isEmpty() && m_filter == ModelCapabilityFilter::all;
        for (const ProviderModelEntry& entry : visibleProviderEntries()) {
            const LLMProvider& provider = *entry.provider;
            const QString id = provider.id();
            ModelPickerSectionEntry section;
            section.providerID = id;
            section.title = sectionTitle(provider);
            section.subtitle = sectionSubtitle(provider, int(entry.models.size()));
            const ProviderConnectionStatus status = connectionStatus(id, connected);
            section.status = rawValue(status.kind());
            section.statusReason = status.reason();
            section.isExpanded = m_expanded.contains(id);
            section.isReady = entry.isReady;
            section.needsKey = ProviderReadiness::needsKey(id, connected);
            section.hasAction = !ProviderReadiness::isAppleProvider(id);
            if (id == pccID && section.isExpanded)
                section.footer = QStringLiteral("Reasoning level is sent to Apple Private Cloud as ContextOptions.");
            // The full count, even when the section is closed or its rows are cut below.
            section.modelCount = int(entry.models.size());
            if (section.isExpanded) {
                const qsizetype shown = inlineOnly ? std::min<qsizetype>(inlineLimit, entry.models.size())
                                                   : entry.models.size();
                // Strictly greater: exactly inlineLimit models all fit, while one more gives
                // inlineLimit rows and the "see all" mark.
                section.showsSeeAll = inlineOnly && entry.models.size() > inlineLimit;
                for (qsizetype i = 0; i < shown; ++i)
                    section.rows.append(
                        ModelPickerRowEntry::make(*engine, provider, entry.models.at(i), section.needsKey, entry.isReady));
            }
            sections.append(std::move(section));
        }
    }
    // The list is synced before the signal, so a handler that reads the sections finds the new
    // ones.
    m_sections.sync(sections);
    emit contentChanged();
}

// ---- Expansion ----

void ChatModelPickerSheetModel::seedExpansionIfNeeded()
{
    // Without an engine the flag stays clear, so a later call can still seed; after one seeding,
    // the user's own opening and closing is not overwritten.
    if (m_didSeedExpansion || !engine())
        return;
    AgentEngine& engine = *this->engine();
    const QString active = engine.activeProviderID();
    QStringList candidates;
    for (const AgentEngine::ProviderPtr& provider : engine.availableProviders())
        if (ProviderReadiness::isReady(provider->id(), engine) || provider->id() == active)
            candidates.append(provider->id());
    QSet<QString> seeded;
    // Up to three candidates all open. Of five that include the active provider, it and the next
    // two in sorted order open: inserting the active id again does not enlarge the set, so it
    // takes up one place only.
    if (candidates.size() <= 3) {
        seeded = QSet<QString>(candidates.begin(), candidates.end());
    } else {
        if (candidates.contains(active))
            seeded.insert(active);
        for (const AgentEngine::ProviderPtr& provider : sortedProviders()) {
            if (seeded.size() >= 3)
                break;
            if (candidates.contains(provider->id()))
                seeded.insert(provider->id());
        }
    }
    m_didSeedExpansion = true;
    m_expansionDuration = 0;
    // setExpanded() says nothing for an equal set, but the duration has just been set to 0, so the
    // signal is sent here.
    if (seeded == m_expanded)
        emit expansionChanged();
    setExpanded(std::move(seeded), 0);
}

void ChatModelPickerSheetModel::expandProvidersMatchingFilter()
{
    // Starts from the open set and only adds to it. A section that no longer matches stays marked
    // as open and is open again when it returns.
    QSet<QString> ids = m_expanded;
    for (const ModelPickerSectionEntry& section : m_sections.items())
        ids.insert(section.providerID);
    setExpanded(std::move(ids), filterExpansionDuration);
}

void ChatModelPickerSheetModel::toggleExpanded(const QString& providerID)
{
    QSet<QString> ids = m_expanded;
    // QSet::remove() tells whether the id was there, so an open section is closed by the test
    // itself and a closed one is opened below.
    if (!ids.remove(providerID))
        ids.insert(providerID);
    setExpanded(std::move(ids), toggleDuration);
}

// ---- Choosing ----

void ChatModelPickerSheetModel::selectOrConfigure(const LLMProvider& provider, const QString& modelID, bool needsKey,
                                                  bool isReady)
{
    AgentEngine* engine = this->engine();
    if (!engine)
        return;
    const QString providerID = provider.id();
    if (needsKey) {
        // The choice is stored before the configuration opens, so it is already waiting however
        // soon that ends.
        setPending(PendingModelSelection{providerID, modelID});
        setConfigureProviderID(providerID);
        return;
    }
    // A provider that needs no key and still is not ready cannot be chosen; the sheet stays open
    // and no setting changes.
    if (!isReady)
        return;
    // Read before the settings change: nothing below may see a different decision.
    const std::optional<RoutingDecision> decision = engine->lastRoutingDecision();
    // Picking a model by hand ends smart routing; the provider is then set before the model that
    // belongs to it.
    engine->setSmartRoutingEnabled(false);
    engine->setActiveProviderID(providerID);
    engine->setActiveModelID(modelID);
    if (m_recents)
        m_recents->record(providerID, modelID);
    const QList<ChatMessage>& transcript = engine->transcript();
    // Walks back from the end to the newest user message, whose text is recorded with the chosen
    // provider. A transcript without a user message records no preference.
    for (auto it = transcript.crbegin(); it != transcript.crend(); ++it) {
        if (it->role == ChatRole::User) {
            RoutingPreferenceStore::shared()->recordOverride(it->text, providerID);
            break;
        }
    }
    // With no earlier routing decision there is nothing for this choice to override, so neither
    // store is told.
    if (decision) {
        ReliabilityStore::shared()->recordImmediateOverride();
        RoutingObservationStore::shared()->recordOverride(decision->primaryTask, decision->mode);
    }
    emit dismissRequested();
}

void ChatModelPickerSheetModel::chooseModel(const QString& providerID, const QString& modelID)
{
    selectFor(providerID, [&](AgentEngine&, const LLMProvider&) { return modelID; });
}

void ChatModelPickerSheetModel::selectRecent(const QString& providerID, const QString& modelID)
{
    // A recent model the provider no longer lists falls back to its default.
    selectFor(providerID, [&](AgentEngine& engine, const LLMProvider& provider) {
        return engine.availableModels(provider).contains(modelID) ? modelID : provider.defaultModel();
    });
}

// The common path of chooseModel() and selectRecent(). The callback is asked for the model id only
// once the provider is found, and key and readiness are read from the engine now, not from what a
// row showed earlier. An unknown provider does nothing.
void ChatModelPickerSheetModel::selectFor(const QString& providerID,
                                          const std::function<QString(AgentEngine&, const LLMProvider&)>& model)
{
    AgentEngine* engine = this->engine();
    if (!engine)
        return;
    const AgentEngine::ProviderPtr provider = engine->provider(providerID);
    if (!provider)
        return;
    selectOrConfigure(*provider, model(*engine, *provider), ProviderReadiness::needsKey(providerID, *engine),
                      ProviderReadiness::isReady(providerID, *engine));
}

void ChatModelPickerSheetModel::addKey(const QString& providerID, const QString& modelID)
{
    if (providerID.isEmpty())
        return;
    // With a model id, finishing the configuration also completes the choice. An empty one opens
    // the configuration without recording a choice.
    if (!modelID.isEmpty())
        setPending(PendingModelSelection{providerID, modelID});
    setConfigureProviderID(providerID);
}

void ChatModelPickerSheetModel::showDetails(const QString& providerID, const QString& modelID)
{
    const std::optional<ModelDetailsTarget> target = ModelDetailsTarget{providerID, modelID};
    // Showing the same model again emits nothing, so a repeated call does not disturb the view.
    if (m_details == target)
        return;
    m_details = target;
    emit detailsTargetChanged();
    emit contentChanged();
}

void ChatModelPickerSheetModel::closeDetails()
{
    if (!m_details)
        return;
    m_details.reset();
    emit detailsTargetChanged();
    emit contentChanged();
}

void ChatModelPickerSheetModel::configurationDone()
{
    // Settles the choice before closing. Closing runs the same step again, but m_pending is empty
    // by then, so the choice is applied once.
    applyPendingSelectionIfReady();
    setConfigureProviderID(QString());
}

void ChatModelPickerSheetModel::applyPendingSelectionIfReady()
{
    if (!m_pending)
        return;
    // Copied and cleared before anything else, so signals sent below cannot apply it a second
    // time. A provider that is still not ready loses the choice here, and it cannot take effect at
    // some later, unrelated close.
    const PendingModelSelection pending = *m_pending;
    setPending(std::nullopt);
    AgentEngine* engine = this->engine();
    if (!engine || !ProviderReadiness::isReady(pending.providerID, *engine))
        return;
    engine->setSmartRoutingEnabled(false);
    engine->setActiveProviderID(pending.providerID);
    engine->setActiveModelID(pending.modelID);
    if (m_recents)
        m_recents->record(pending.providerID, pending.modelID);
    emit dismissRequested();
}

// Each setter ignores an unchanged value, so nothing is rebuilt when both are already clear.
void ChatModelPickerSheetModel::clearFilters()
{
    setFilter(ModelCapabilityFilter::all);
    setQuery(QString());
}

void ChatModelPickerSheetModel::setSmartRouting(bool on)
{
    // No copy is kept here: the engine's own change signal leads back to refresh().
    if (engine())
        engine()->setSmartRoutingEnabled(on);
}

void ChatModelPickerSheetModel::setProfile(int index)
{
    const QList<RoutingProfileTexts::Entry>& profiles = RoutingProfileTexts::all();
    // An index outside the profile list is ignored, and the stored strategy stays.
    if (engine() && index >= 0 && index < profiles.size())
        engine()->setRoutingStrategyRaw(rawValue(profiles.at(index).strategy));
}

// ---- Appearance ----

void ChatModelPickerSheetModel::appeared()
{
    m_appeared = true;
    startAppearanceTask();
}

void ChatModelPickerSheetModel::startAppearanceTask()
{
    // appeared() and setEngine() may come in either order, and whichever completes the pair starts
    // the work. A later change of engine neither seeds nor fetches again.
    if (!m_appeared || m_taskStarted || !engine())
        return;
    m_taskStarted = true;
    seedExpansionIfNeeded();
    // Raised before the fetch: a QCoro task starts running as soon as it is called and might
    // finish within the call, and raising the flag afterwards would then leave it set.
    setIsRefreshing(true);
    // The returned task is not kept. A QCoro task runs on without it, and refreshAll() checks for
    // itself that the sheet still exists.
    refreshAll(this, engine(), [](ChatModelPickerSheetModel* sheet) { sheet->setIsRefreshing(false); });
}

QString ChatModelPickerSheetModel::modelName(const QString& modelID) { return pickerFriendlyName(modelID); }

QString ChatModelPickerSheetModel::destinationHost(const QString& providerID)
{
    return ProviderPrivacy::destinationHost(providerID);
}
