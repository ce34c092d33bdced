/*
 * Keeps the engine's observable state, provider list, routing input and system message. Stored
 * settings have no copy here: getters read the preference store, setters write to it, and the
 * store's changed signal comes back through onPreferenceChanged, which emits the property signals.
 * Keys and the custom address decide the connected set, and makeRoutingInput combines that set
 * with the allow list. Model fetches are coroutines that may outlive the engine, so they hold it
 * through a QPointer and test it after each wait.
 */
#include "engine/AgentEngine.h"

#include "chat/GraphemeText.h"
#include "chat/Keychain.h"
#include "chat/LLMError.h"
#include "chat/ProviderCredentials.h"
#include "chat/ProviderID.h"
#include "chat/providers/TransportError.h"
#include "engine/ModelMemoryStore.h"
#include "engine/SystemPrompt.h"
#include "engine/TokenAccounting.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "routing/RoutingPreferenceStore.h"
#include "routing/RoutingStrategy.h"
#include "routing/SmartRouteMode.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>

namespace {
PreferenceStore& prefs() { return *PreferenceStore::shared(); }

// The fallback is used only when the store answers with no value; an empty text it does return is
// kept.
QString stringSetting(const QString& key, const QString& fallback)
{
    return prefs().stringValue(key).value_or(fallback);
}

bool boolSetting(const QString& key, bool fallback) { return prefs().boolValue(key).value_or(fallback); }

QString statusText(AgentState state)
{
    switch (state) {
    case AgentState::Idle: return QStringLiteral("Ready");
    case AgentState::Preparing: return QStringLiteral("Preparing\u2026");
    case AgentState::RequestingModel: return QStringLiteral("Thinking\u2026");
    case AgentState::ReceivingModel: return QStringLiteral("Working\u2026");
    case AgentState::ExecutingTool: return QStringLiteral("Running tool\u2026");
    case AgentState::Completed: return QStringLiteral("Done");
    case AgentState::Failed: return QStringLiteral("Failed");
    case AgentState::Cancelled: return QStringLiteral("Cancelled");
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks enum switches can point out a state added without a text.
    return {};
}

// Idle, Completed, Failed and Cancelled count as not running. A new busy state has to be added
// here as well, or isRunning stays false during it.
bool isRunningState(AgentState state)
{
    return state == AgentState::Preparing || state == AgentState::RequestingModel
        || state == AgentState::ReceivingModel || state == AgentState::ExecutingTool;
}

// A prefix test, so every id that begins with "apple" matches. Such ids need no stored key: they
// stay out of the connected set, yet they are refreshed and offered to routing all the same.
bool isAppleID(const QString& id) { return id.startsWith(QLatin1String("apple")); }

SmartRouteMode modeFor(RoutingStrategy strategy)
{
    switch (strategy) {
    case RoutingStrategy::Balanced: return SmartRouteMode::Balanced;
    case RoutingStrategy::Fastest: return SmartRouteMode::Fast;
    case RoutingStrategy::LowestCost: return SmartRouteMode::Budget;
    case RoutingStrategy::HighestQuality: return SmartRouteMode::Best;
    case RoutingStrategy::Coding: return SmartRouteMode::Coding;
    case RoutingStrategy::PrivateFirst: return SmartRouteMode::PrivateMode;
    }
    return SmartRouteMode::Balanced;
}
}

// An empty factory is replaced by buildProviders, so m_providerFactory can be called later without
// a check.
AgentEngine::AgentEngine(QObject* parent, ProviderFactory factory)
    : QObject(parent), m_providerFactory(factory ? std::move(factory) : ProviderFactory(&AgentEngine::buildProviders))
{
    // Written directly, not through setState: m_state already starts as Idle, and nothing can be
    // connected to this object's signals yet.
    m_statusMessage = statusText(AgentState::Idle);
    m_statusChangedAt = Clock::shared()->now();
    connect(PreferenceStore::shared(), &PreferenceStore::changed, this, &AgentEngine::onPreferenceChanged);

    // Warm the credential caches off the main thread (one keyring listing), then work out the
    // connected providers back here.
    QPointer<AgentEngine> self(this);
    // The worker only carries the weak pointer and does not look through it. The test and the use
    // both happen on the main thread, where the engine is confined, so it cannot be destroyed
    // between them.
    QThreadPool::globalInstance()->start([self] {
        ProviderCredentials::warmKnownProviders();
        // Posted to the application object because the engine may be gone by the time the warm-up
        // ends.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self] {
            if (!self)
                return;
            // From here on, a change of the custom base URL recomputes the connected set in
            // onPreferenceChanged.
            self->m_didWarmCredentials = true;
            self->refreshConnectedProviders();
        }, Qt::QueuedConnection);
    });
}

AgentEngine::~AgentEngine()
{
    // Runs and title requests hold the engine weakly; stop their network work with the engine.
    if (m_runTask)
        m_runTask->cancel();
    if (m_titleTask)
        m_titleTask->cancel();
}

// ---------------------------------------------------------------------------------------------
// Static services

QString AgentEngine::systemPrompt(const QStringList& toolNames) { return SystemPrompt::make(toolNames); }

double AgentEngine::costUSD(const QString& providerID, qint64 prompt, qint64 completion)
{
    return TokenAccounting::costUSD(providerID, prompt, completion);
}

void AgentEngine::recordTokenUsage(const QString& providerID, qint64 prompt, qint64 completion)
{
    TokenAccounting::recordTokenUsage(providerID, prompt, completion);
}

// ---------------------------------------------------------------------------------------------
// Published state

void AgentEngine::setState(AgentState state)
{
    // The new state is stored before its signal, but a slot called directly by stateChanged still
    // sees the earlier isRunning and status text, which are updated further down.
    m_state = state;
    emit stateChanged();
    // Announced on every assignment, even when the flag keeps its value.
    m_isRunning = isRunningState(state);
    emit isRunningChanged();
    const QString text = statusText(state);
    // The time moves only with the text, so statusChangedAt tells since when the present text has
    // been shown. Going from RequestingModel to RequestingModel again keeps the first time.
    if (text != m_statusMessage) {
        m_statusMessage = text;
        m_statusChangedAt = Clock::shared()->now();
        emit statusMessageChanged();
    }
}

void AgentEngine::setLastError(const std::optional<QString>& error)
{
    // No error and an empty error text count as different here, although lastErrorText gives ""
    // for both.
    if (m_lastError == error)
        return;
    m_lastError = error;
    emit lastErrorChanged();
}

void AgentEngine::setLastRoutingDecision(const std::optional<RoutingDecision>& decision)
{
    // Stored and announced without a comparison, so an equal decision set twice emits twice.
    m_lastRoutingDecision = decision;
    emit lastRoutingDecisionChanged();
}

void AgentEngine::setLiveRerouteNotice(const std::optional<QString>& notice)
{
    if (m_liveRerouteNotice == notice)
        return;
    m_liveRerouteNotice = notice;
    emit liveRerouteNoticeChanged();
}

void AgentEngine::clearLiveRerouteNoticeText(const QString& text)
{
    // Views work with plain text, where "" stands for no notice; it becomes nullopt so that the
    // equality test in setLiveRerouteNotice sees a single form of "none". A non-empty text is
    // stored as the notice.
    setLiveRerouteNotice(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

void AgentEngine::setSessionCostUSD(double cost)
{
    if (m_sessionCostUSD == cost)
        return;
    m_sessionCostUSD = cost;
    emit sessionCostUSDChanged();
}

void AgentEngine::setConversationTitle(const QString& title)
{
    if (m_conversationTitle == title)
        return;
    m_conversationTitle = title;
    emit conversationTitleChanged();
}

void AgentEngine::setConnectedProviderIDs(const QSet<QString>& ids)
{
    if (m_connectedProviderIDs == ids)
        return;
    m_connectedProviderIDs = ids;
    emit connectedProviderIDsChanged();
}

QStringList AgentEngine::connectedProviderIDList() const
{
    QStringList ids(m_connectedProviderIDs.begin(), m_connectedProviderIDs.end());
    // QSet has no fixed iteration order; sorting gives views the same list for the same set.
    ids.sort();
    return ids;
}

QVariantMap AgentEngine::fetchedModelsMap() const
{
    QVariantMap map;
    for (auto it = m_fetchedModels.begin(); it != m_fetchedModels.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void AgentEngine::setFetchedModels(const QString& providerID, const QStringList& models)
{
    // Replaces the provider's earlier list as a whole. The selected model is announced too,
    // because a stored model id that no list contained may become valid now, and selectedModel
    // then stops falling back to the default.
    m_fetchedModels.insert(providerID, models);
    emit fetchedModelsChanged();
    emit selectedModelChanged();
}

void AgentEngine::setAppActive(bool active) { m_isAppActive = active; }

// ---------------------------------------------------------------------------------------------
// Stored settings

QString AgentEngine::defaultCustomBaseURL() { return QStringLiteral("https://api.openai.com/v1"); }

// Defaults in these getters are applied on reading and not written back, so changing one here
// changes the setting for everybody who has not stored a value. The setters emit nothing
// themselves; their signals come from onPreferenceChanged.
QString AgentEngine::activeProviderID() const { return stringSetting(Keys::activeProviderID, QStringLiteral("anthropic")); }
void AgentEngine::setActiveProviderID(const QString& value) { prefs().setValue(Keys::activeProviderID, value); }
QString AgentEngine::activeModelID() const { return stringSetting(Keys::activeModelID, QString()); }
void AgentEngine::setActiveModelID(const QString& value) { prefs().setValue(Keys::activeModelID, value); }
bool AgentEngine::smartRoutingEnabled() const { return boolSetting(Keys::smartRoutingEnabled, false); }
void AgentEngine::setSmartRoutingEnabled(bool value) { prefs().setValue(Keys::smartRoutingEnabled, value); }
QString AgentEngine::routingStrategyRaw() const { return stringSetting(Keys::routingStrategy, QStringLiteral("balanced")); }
void AgentEngine::setRoutingStrategyRaw(const QString& value) { prefs().setValue(Keys::routingStrategy, value); }
QString AgentEngine::allowListRaw() const { return stringSetting(Keys::allowList, QString()); }
void AgentEngine::setAllowListRaw(const QString& value) { prefs().setValue(Keys::allowList, value); }
QString AgentEngine::customBaseURL() const { return stringSetting(Keys::customBaseURL, QString()); }
void AgentEngine::setCustomBaseURL(const QString& value) { prefs().setValue(Keys::customBaseURL, value); }
QString AgentEngine::customModel() const { return stringSetting(Keys::customModel, QStringLiteral("gpt-4o-mini")); }
void AgentEngine::setCustomModel(const QString& value) { prefs().setValue(Keys::customModel, value); }
bool AgentEngine::toolsEnabled() const { return boolSetting(Keys::toolsEnabled, true); }
void AgentEngine::setToolsEnabled(bool value) { prefs().setValue(Keys::toolsEnabled, value); }
bool AgentEngine::currentTimeToolEnabled() const { return boolSetting(Keys::currentTimeTool, true); }
void AgentEngine::setCurrentTimeToolEnabled(bool value) { prefs().setValue(Keys::currentTimeTool, value); }
bool AgentEngine::calculatorToolEnabled() const { return boolSetting(Keys::calculatorTool, true); }
void AgentEngine::setCalculatorToolEnabled(bool value) { prefs().setValue(Keys::calculatorTool, value); }
bool AgentEngine::webSearchToolEnabled() const { return boolSetting(Keys::webSearchTool, true); }
void AgentEngine::setWebSearchToolEnabled(bool value) { prefs().setValue(Keys::webSearchTool, value); }
// Off unless it was switched on, unlike the time, calculator and web search tools, which default
// to on.
bool AgentEngine::urlReaderToolEnabled() const { return boolSetting(Keys::urlReaderTool, false); }
void AgentEngine::setUrlReaderToolEnabled(bool value) { prefs().setValue(Keys::urlReaderTool, value); }
// Only a missing value becomes 5.0. A stored 0 stays 0, which makeRoutingInput takes as no cost
// limit.
double AgentEngine::storedSpendCapUSD() const { return prefs().doubleValue(Keys::spendCap).value_or(5.0); }
void AgentEngine::setStoredSpendCapUSD(double value) { prefs().setValue(Keys::spendCap, value); }

void AgentEngine::onPreferenceChanged(const QString& key)
{
    using Signal = void (AgentEngine::*)();
    // Each stored setting needs a row here: a key without one is ignored below, and views bound to
    // its property would not hear of the change.
    static const QHash<QString, Signal> signalFor = {
        {Keys::activeProviderID, &AgentEngine::activeProviderIDChanged},
        {Keys::activeModelID, &AgentEngine::activeModelIDChanged},
        {Keys::smartRoutingEnabled, &AgentEngine::smartRoutingEnabledChanged},
        {Keys::routingStrategy, &AgentEngine::routingStrategyRawChanged},
        {Keys::allowList, &AgentEngine::allowListRawChanged},
        {Keys::customBaseURL, &AgentEngine::customBaseURLChanged},
        {Keys::customModel, &AgentEngine::customModelChanged},
        {Keys::toolsEnabled, &AgentEngine::toolsEnabledChanged},
        {Keys::currentTimeTool, &AgentEngine::currentTimeToolEnabledChanged},
        {Keys::calculatorTool, &AgentEngine::calculatorToolEnabledChanged},
        {Keys::webSearchTool, &AgentEngine::webSearchToolEnabledChanged},
        {Keys::urlReaderTool, &AgentEngine::urlReaderToolEnabledChanged},
        {Keys::spendCap, &AgentEngine::storedSpendCapUSDChanged},
    };
    const auto it = signalFor.find(key);
    if (it == signalFor.end())
        return;
    const Signal signal = it.value();
    (this->*signal)();
    // selectedModel is worked out from the active provider, the stored model id and the provider
    // list, and that list is rebuilt when either custom setting changes, so all four keys can
    // alter it.
    if (key == Keys::activeProviderID || key == Keys::activeModelID || key == Keys::customBaseURL
        || key == Keys::customModel)
        emit selectedModelChanged();
    // The custom endpoint joins or leaves the connected set as its address becomes usable or not;
    // before the start-up warm-up the set stays empty, as it always is then.
    if (key == Keys::customBaseURL && m_didWarmCredentials)
        refreshConnectedProviders();
}

// ---------------------------------------------------------------------------------------------
// Providers and models

const AgentEngine::ProviderList& AgentEngine::availableProviders()
{
    // The list is rebuilt only when the base URL or the model differs from the pair it was built
    // for, kept as "base|model". An empty list does not count as cached, so the factory is asked
    // again. The result refers to the member, whose content a later call may replace; code that
    // suspends must copy the pointers it needs.
    const QString base = customBaseURL();
    const QString model = customModel();
    const QString key = base + QLatin1Char('|') + model;
    if (m_cachedProvidersKey == key && !m_cachedProviders.isEmpty())
        return m_cachedProviders;
    m_cachedProviders = m_providerFactory(base, model);
    m_cachedProvidersKey = key;
    return m_cachedProviders;
}

AgentEngine::ProviderList AgentEngine::connectableProviders()
{
    ProviderList out;
    for (const ProviderPtr& p : availableProviders())
        if (!isAppleID(p->id()) && p->id() != QLatin1String("custom"))
            out.append(p);
    return out;
}

AgentEngine::ProviderPtr AgentEngine::provider(const QString& id)
{
    for (const ProviderPtr& p : availableProviders())
        if (p->id() == id)
            return p;
    return nullptr;
}

AgentEngine::ProviderPtr AgentEngine::activeProviderOrDefault()
{
    // The stored id can name a provider that is not in the list, for example a custom endpoint
    // whose address was cleared. selectedModel uses the result without a null check, so the
    // fallback must give a real provider.
    if (ProviderPtr p = provider(activeProviderID()))
        return p;
    return defaultAnthropicProvider();
}

QStringList AgentEngine::availableModels(const LLMProvider& provider) const
{
    QStringList models = m_fetchedModels.value(provider.id()) + provider.models();
    std::sort(models.begin(), models.end()); // QString compares by UTF-16 code units: capitals first
    // std::unique removes only neighbouring duplicates, so it depends on the sort above. Fetched
    // {b, a} and built-in {a, c} become a, b, c.
    models.erase(std::unique(models.begin(), models.end()), models.end());
    return models;
}

QStringList AgentEngine::availableModelsFor(const QString& providerID)
{
    const ProviderPtr p = provider(providerID);
    return p ? availableModels(*p) : QStringList();
}

QString AgentEngine::selectedModel()
{
    const ProviderPtr p = activeProviderOrDefault();
    const QString stored = activeModelID();
    // The stored id counts only while the active provider lists it. After a switch to a provider
    // without that model, the default is returned and the setting stays untouched, so switching
    // back restores the choice.
    if (!stored.isEmpty() && availableModels(*p).contains(stored))
        return stored;
    return p->defaultModel();
}

void AgentEngine::refreshConnectedProviders()
{
    // The set is collected in full before it is published, so observers get at most one signal and
    // no half-filled set.
    QSet<QString> ids;
    for (const QString& id : ProviderID::allKnown()) {
        if (isAppleID(id))
            continue;
        // The custom endpoint's key alone does not connect it: it needs an address to go to.
        if (id == QLatin1String("custom") && !customEndpointURL(customBaseURL()))
            continue;
        if (ProviderCredentials::hasKey(id))
            ids.insert(id);
    }
    setConnectedProviderIDs(ids);
}

bool AgentEngine::setProviderAPIKey(const std::optional<QString>& key, const QString& providerID)
{
    const Keychain::CommitAction action = Keychain::commitAction(key);
    // The keyring comes first: if it refuses, the credential cache and the connected set keep
    // matching what is stored. The cache is told before the refresh, because the refresh asks
    // ProviderCredentials which ids have keys.
    if (!Keychain::set(key, ProviderID::keyName(providerID)))
        return false;
    ProviderCredentials::recordKeyChange(action, providerID);
    refreshConnectedProviders();
    return true;
}

QCoro::Task<void> AgentEngine::refreshModels(std::optional<QString> providerID)
{
    QPointer<AgentEngine> self(this);
    // A copy of the pointers, since the cached list may be rebuilt while a fetch is awaited. The
    // shared pointers also keep each target alive until its turn.
    ProviderList targets;
    for (const ProviderPtr& p : availableProviders())
        if (!providerID || p->id() == *providerID)
            targets.append(p);
    for (const ProviderPtr& target : targets) {
        // Tested on each turn because the engine may have been destroyed during the previous
        // fetch.
        if (!self)
            co_return;
        co_await self->refreshOne(target);
    }
}

QCoro::Task<ModelListFetch> AgentEngine::refreshProviderModels(QString providerID)
{
    // An unknown id gives a null provider, which refreshOne answers with an empty fetch.
    co_return co_await refreshOne(provider(providerID));
}

QCoro::Task<ModelListFetch> AgentEngine::refreshOne(ProviderPtr target)
{
    if (!target)
        co_return ModelListFetch{};
    QPointer<AgentEngine> self(this);
    const QString id = target->id();
    // A provider without a connection is skipped before any request is made.
    if (!isAppleID(id) && !m_connectedProviderIDs.contains(id))
        co_return ModelListFetch{};
    ModelListFetch fetch;
    // A failed fetch keeps the earlier list; the built-in models still apply.
    try {
        fetch = co_await target->fetchModelList();
    } catch (const TransportError&) {
        co_return ModelListFetch{std::nullopt, -1};
    } catch (...) {
        co_return ModelListFetch{};
    }
    // The engine is tested first, before it is written to. A missing or empty list is not stored,
    // so the earlier one stays, but the status is passed on for the caller to tell why.
    if (!self || !fetch.models || fetch.models->isEmpty())
        co_return ModelListFetch{std::nullopt, fetch.status};
    self->setFetchedModels(id, *fetch.models);
    co_return fetch;
}

void AgentEngine::refreshModelsFor(const QString& providerID)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and carries on without
    // its handle, so this call returns at the first wait.
    refreshModels(providerID.isEmpty() ? std::nullopt : std::optional<QString>(providerID));
}

// ---------------------------------------------------------------------------------------------
// Routing input and allow list

QSet<QString> AgentEngine::allowList() const
{
    QSet<QString> ids;
    // Empty pieces are skipped here and pieces of blanks alone by the length test below, so
    // "openai,, gemini" gives {openai, gemini}. A setting of nothing but commas and blanks gives
    // an empty set, which admits every id.
    for (const QString& piece : allowListRaw().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Blanks and tabs only: an id with a stray line break stays unmatched, as stored.
        qsizetype start = 0;
        qsizetype end = piece.size();
        while (start < end && (piece[start] == QLatin1Char(' ') || piece[start] == QLatin1Char('\t')))
            ++start;
        while (end > start && (piece[end - 1] == QLatin1Char(' ') || piece[end - 1] == QLatin1Char('\t')))
            --end;
        if (end > start)
            ids.insert(piece.mid(start, end - start));
    }
    return ids;
}

bool AgentEngine::isAllowed(const QString& providerID) const
{
    const QSet<QString> allowed = allowList();
    return allowed.isEmpty() || allowed.contains(providerID);
}

void AgentEngine::setProviderAllowed(const QString& providerID, bool allowed)
{
    QSet<QString> ids = allowList();
    // An empty list means that all are allowed, so it is written out in full before one id is
    // taken away. With providers a, b and c and nothing stored, disallowing b stores "a,c";
    // removing b from the empty set would have changed nothing.
    if (ids.isEmpty())
        for (const ProviderPtr& p : availableProviders())
            ids.insert(p->id());
    if (allowed)
        ids.insert(providerID);
    else
        ids.remove(providerID);
    QStringList sorted(ids.begin(), ids.end());
    sorted.sort();
    setAllowListRaw(sorted.join(QLatin1Char(',')));
}

qint64 AgentEngine::estimatedPromptTokens(qsizetype characters)
{
    // A quarter of the characters, but at least 80. The two branches meet without a step: 323 / 4
    // is 80 in whole numbers and 324 / 4 is 81, while 1000 characters give 250.
    return characters > 323 ? characters / 4 : 80;
}

RoutingInput AgentEngine::makeRoutingInput()
{
    RoutingInput input;
    // Walks back from the end, so the newest user message supplies the prompt and the image flag.
    // Without one, both keep the defaults of RoutingInput.
    for (auto it = m_history.crbegin(); it != m_history.crend(); ++it) {
        if (it->role != QLatin1String("user"))
            continue;
        input.prompt = it->content.value_or(QString());
        input.hasImages = it->images && !it->images->isEmpty();
        break;
    }
    input.toolsEnabled = !enabledToolNames().isEmpty();
    // Read once for the whole loop; isAllowed would split the stored text again for each provider.
    const QSet<QString> allowed = allowList();
    const auto admits = [&allowed](const QString& id) { return allowed.isEmpty() || allowed.contains(id); };
    for (const ProviderPtr& p : availableProviders()) {
        const QString id = p->id();
        if ((isAppleID(id) || m_connectedProviderIDs.contains(id)) && admits(id))
            input.connectedProviderIDs.insert(id);
        // Only the allow list excludes a provider. One that merely lacks a key is missing from the
        // connected ids and is not listed as excluded.
        if (!admits(id))
            input.policy.excludedProviderIDs.insert(id);
    }
    input.customEndpointConfigured = !GraphemeText::trimmedWhitespaceAndNewlines(customBaseURL()).isEmpty()
        && input.connectedProviderIDs.contains(QStringLiteral("custom"));
    input.policy.mode = modeFor(RoutingStrategies::fromStored(routingStrategyRaw()));
    const double cap = storedSpendCapUSD();
    // Zero or a negative cap leaves the field unset, so no limit is passed to routing.
    if (cap > 0)
        input.policy.maxEstimatedCostUSD = cap;
    // Looked up by the prompt, so it has to come after the history walk that fills it.
    if (const auto preference = RoutingPreferenceStore::shared()->preferredProvider(input.prompt)) {
        input.policy.preferredProviderID = preference->providerID;
        input.policy.preferenceExplanation = preference->explanation;
    }
    if (m_lastRoutingDecision) {
        input.currentProviderID = m_lastRoutingDecision->providerID;
        input.currentModelID = m_lastRoutingDecision->modelID;
    }
    return input;
}

// ---------------------------------------------------------------------------------------------
// System prompt

void AgentEngine::ensureSystemPrompt(bool toolsEnabled, const std::optional<QString>& providerID,
                                     const std::optional<QString>& modelID)
{
    const QString providerIDValue = providerID.value_or(activeProviderID());
    const QString modelIDValue = modelID ? *modelID : selectedModel();
    QStringList names;
    if (toolsEnabled) {
        names = enabledToolNames();
        // Sorted so that the same set of tools gives the same prompt text, whatever order they are
        // listed in.
        names.sort();
    }
    QString text = systemPrompt(names);
    // Memory belongs to one provider and model pair, so the text has to be made again when either
    // changes.
    const QString memory = ModelMemoryStore::shared()->memory(providerIDValue, modelIDValue);
    if (!memory.isEmpty())
        text += QStringLiteral("\n\n## Persistent memory for this model\nThe user asked you to remember the following "
                               "across chats with this model. Honor it when relevant; do not invent extras.\n")
            + memory;
    LLMMessage system;
    system.role = QStringLiteral("system");
    system.content = text;
    // The system message stays first and single: an existing one is replaced whole, which also
    // drops tools since disabled and outdated memory, and only a history without one gets a new
    // entry in front.
    if (!m_history.isEmpty() && m_history.first().role == QLatin1String("system"))
        m_history[0] = system;
    else
        m_history.prepend(system);
}
