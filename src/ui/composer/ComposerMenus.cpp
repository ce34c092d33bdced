/*
 * Answers what the composer's menus and model chip show, and carries the user's choices back to
 * the engine. setComposer() and the composer's engineChanged both lead to followEngine(), which
 * folds the engine's many signals into the single changed() that most properties notify with.
 * Getters read the engine afresh and have a fallback for when there is none. The quick menu
 * differs: its lists stay as they were until rebuildQuickMenu() fills them again. Choices go
 * through the engine's setters, whose signals come back as changed().
 */
#include "ui/composer/ComposerMenus.h"

#include "chat/ModelDisplayName.h"
#include "chat/providers/AnthropicProvider.h"
#include "engine/AgentEngine.h"
#include "ui/models/ModelRecentsStore.h"
#include "ui/models/ProviderReadiness.h"
#include "ui/models/SelectionSummaryModel.h"

#include <QVariantMap>

namespace {
const QString smartTitle = QStringLiteral("Smart");
const QString titleSeparator = QStringLiteral(" \u00b7 ");

QString attachKindName(ComposerMenus::AttachEntry::Kind kind)
{
    using Kind = ComposerMenus::AttachEntry::Kind;
    // The names are the "kind" values of attachMenu(), so the view that reads them must use the
    // same spelling. There is no default case, which lets a compiler with switch warnings point
    // out a kind that has no name here.
    switch (kind) {
    case Kind::Action: return QStringLiteral("action");
    case Kind::Divider: return QStringLiteral("divider");
    case Kind::Toggle: return QStringLiteral("toggle");
    case Kind::Label: return QStringLiteral("label");
    case Kind::Section: return QStringLiteral("section");
    case Kind::Strategy: return QStringLiteral("strategy");
    }
    return {};
}
}

ComposerMenus::ComposerMenus(QObject* parent) : QObject(parent) {}

QString ComposerMenus::chipTitle(RoutingStrategy strategy)
{
    switch (strategy) {
    case RoutingStrategy::Balanced: return smartTitle;
    case RoutingStrategy::Fastest: return smartTitle + titleSeparator + QStringLiteral("Fast");
    case RoutingStrategy::LowestCost: return smartTitle + titleSeparator + QStringLiteral("Budget");
    case RoutingStrategy::HighestQuality: return smartTitle + titleSeparator + QStringLiteral("Best");
    case RoutingStrategy::Coding: return smartTitle + titleSeparator + QStringLiteral("Coding");
    case RoutingStrategy::PrivateFirst: return smartTitle + titleSeparator + QStringLiteral("Private");
    }
    return smartTitle;
}

QString ComposerMenus::quickMenuTitle(RoutingStrategy strategy)
{
    return SelectionSummaryModel::profileShortName(rawValue(strategy));
}

void ComposerMenus::setComposer(ChatCommandComposer* composer)
{
    if (m_composer == composer)
        return;
    // Without this, an earlier composer would go on triggering followEngine() when its engine
    // changes.
    QObject::disconnect(m_composerEngine);
    m_composer = composer;
    if (composer)
        m_composerEngine = connect(composer, &ChatCommandComposer::engineChanged, this, &ComposerMenus::followEngine);
    followEngine();
    emit composerChanged();
    emit changed();
}

void ComposerMenus::followEngine()
{
    // Getters here are refreshed only by the signals in this list. One that reads a further engine
    // setting needs its signal added, or bindings to it keep the old value.
    m_follower.follow(m_composer ? m_composer->engine() : nullptr, this,
                      {&AgentEngine::activeProviderIDChanged, &AgentEngine::activeModelIDChanged,
                       &AgentEngine::smartRoutingEnabledChanged, &AgentEngine::routingStrategyRawChanged,
                       &AgentEngine::toolsEnabledChanged, &AgentEngine::connectedProviderIDsChanged,
                       &AgentEngine::selectedModelChanged, &AgentEngine::fetchedModelsChanged,
                       &AgentEngine::customBaseURLChanged, &AgentEngine::customModelChanged},
                      [this] { emit changed(); });
    // A different engine can change every value without any of its own signals firing, so the
    // switch itself is announced.
    emit changed();
}

ModelRecentsStore* ComposerMenus::modelRecents() const
{
    ModelRecentsStore* store = m_composer ? m_composer->modelRecents() : nullptr;
    return store ? store : ModelRecentsStore::shared();
}

void ComposerMenus::setIsLandscape(bool landscape)
{
    if (m_isLandscape == landscape)
        return;
    m_isLandscape = landscape;
    emit isLandscapeChanged();
    // The chip's subtitle, compact form and padding depend on the orientation but notify through
    // changed(), not isLandscapeChanged().
    emit changed();
}

// ---- Engine reads ----

std::shared_ptr<LLMProvider> ComposerMenus::activeProvider() const
{
    // Without an engine each call builds a new provider, so the chip and the quick menu still have
    // a name and a default model to show.
    return engine() ? engine()->activeProvider() : std::make_shared<AnthropicProvider>();
}

QString ComposerMenus::storedActiveProviderID() const
{
    // This is the id as stored, which may name a provider that is not offered. It can therefore
    // differ from activeProvider()->id().
    return engine() ? engine()->activeProviderID() : QString();
}

QString ComposerMenus::selectedModel() const
{
    return engine() ? engine()->selectedModel() : activeProvider()->defaultModel();
}

RoutingStrategy ComposerMenus::storedStrategy() const
{
    return RoutingStrategies::fromStored(engine() ? engine()->routingStrategyRaw() : QString());
}

bool ComposerMenus::smartRoutingEnabled() const
{
    return engine() && engine()->smartRoutingEnabled();
}

// ---- The attach-and-tools menu ----

bool ComposerMenus::toolsSupported() const
{
    return m_composer && m_composer->toolsSupported();
}

bool ComposerMenus::toolsEnabled() const
{
    return engine() && engine()->toolsEnabled();
}

void ComposerMenus::setToolsEnabled(bool enabled)
{
    // Nothing is emitted here: the engine's toolsEnabledChanged, followed in followEngine(),
    // refreshes the menu.
    if (engine())
        engine()->setToolsEnabled(enabled);
}

QString ComposerMenus::toolsAccessibilityValue() const
{
    // Support is tested first, so a setting left on reads as unavailable while the model cannot
    // use tools.
    if (!toolsSupported())
        return QStringLiteral("Tools unavailable");
    return toolsEnabled() ? QStringLiteral("Tools on") : QStringLiteral("Tools off");
}

QList<ComposerMenus::AttachEntry> ComposerMenus::attachEntries() const
{
    using Kind = AttachEntry::Kind;
    const QString tools = QStringLiteral("wrench.and.screwdriver");
    QList<AttachEntry> entries{
        {Kind::Action, QStringLiteral("Photo Library"), QStringLiteral("photo.on.rectangle"), false, QStringLiteral("photo")},
        {Kind::Action, QStringLiteral("Choose File"), QStringLiteral("doc"), false, QStringLiteral("file")},
        {Kind::Divider, {}, {}, false, {}},
        toolsSupported() ? AttachEntry{Kind::Toggle, QStringLiteral("Tools"), tools, toolsEnabled(), {}}
                         : AttachEntry{Kind::Label, QStringLiteral("Tools unavailable for this model"), tools, false, {}},
    };
    // With smart routing off the menu ends after its four fixed lines. With it on, a section title
    // and one line for each strategy follow.
    if (!smartRoutingEnabled())
        return entries;
    entries.append({Kind::Section, QStringLiteral("Vidod Urara"), {}, false, {}});
    const RoutingStrategy current = storedStrategy();
    // Each strategy line carries the checkmark symbol, and the checked flag tells which one is
    // current. The value is the raw string that chooseStrategy() takes back.
    for (RoutingStrategy strategy : RawValueCases<RoutingStrategy>::all())
        entries.append({Kind::Strategy, chipTitle(strategy), QStringLiteral("checkmark"), strategy == current,
                        rawValue(strategy)});
    return entries;
}

QVariantList ComposerMenus::attachMenu() const
{
    QVariantList list;
    // AttachEntry is a plain struct without Qt meta-object data, so QML gets maps it can read by
    // key.
    for (const AttachEntry& entry : attachEntries())
        list.append(QVariantMap{{QStringLiteral("kind"), attachKindName(entry.kind)},
                                {QStringLiteral("title"), entry.title},
                                {QStringLiteral("symbol"), entry.symbol},
                                {QStringLiteral("checked"), entry.checked},
                                {QStringLiteral("value"), entry.value}});
    return list;
}

// Each choice raises the composer's counter (one feedback) before its request goes out.
void ComposerMenus::attachPhoto()
{
    if (!m_composer)
        return;
    m_composer->noteAttachChoice();
    emit m_composer->attachPhotoRequested();
}

void ComposerMenus::attachFile()
{
    if (!m_composer)
        return;
    m_composer->noteAttachChoice();
    emit m_composer->attachFileRequested();
}

void ComposerMenus::chooseStrategy(const QString& storedValue)
{
    // The round trip through the enum means that only the raw value of a strategy is stored, never
    // the caller's string as it came.
    if (engine())
        engine()->setRoutingStrategyRaw(rawValue(RoutingStrategies::fromStored(storedValue)));
}

// ---- The model chip ----

bool ComposerMenus::modelReady() const
{
    return m_composer && m_composer->modelReady();
}

QString ComposerMenus::modelControlTitle() const
{
    if (smartRoutingEnabled())
        return chipTitle(storedStrategy());
    // Smart routing has been ruled out above, so this compares the stored id. The selected model
    // is a reasoning level for this provider, and the title names the provider instead.
    if (storedActiveProviderID() == applePrivateCloudID)
        return appleProviderShortName();
    return ModelDisplayName::friendly(selectedModel());
}

// With the Private Cloud provider the selected "model" is a reasoning level, shown beside the title.
std::optional<QString> ComposerMenus::reasoningSuffix() const
{
    if (smartRoutingEnabled() || storedActiveProviderID() != applePrivateCloudID)
        return std::nullopt;
    const QString level = selectedModel().trimmed();
    // A level of blanks counts as none, so no empty subtitle or dangling ", reasoning " appears.
    if (level.isEmpty())
        return std::nullopt;
    return level;
}

QString ComposerMenus::appleProviderShortName() const
{
    const QString name = activeProvider()->displayName();
    const QString privateCloud = QStringLiteral("Private Cloud");
    // The match ignores case but the result has one fixed spelling: "Apple private cloud" becomes
    // "Private Cloud". Other names are shortened by ModelDisplayName.
    if (name.contains(privateCloud, Qt::CaseInsensitive))
        return privateCloud;
    return ModelDisplayName::shortFriendly(name);
}

QString ComposerMenus::chipSubtitle() const
{
    return m_isLandscape ? QString() : reasoningSuffixText();
}

bool ComposerMenus::chipCompact() const
{
    return m_isLandscape && smartRoutingEnabled();
}

double ComposerMenus::chipHorizontalPadding() const
{
    if (!smartRoutingEnabled())
        return 4;
    // The compact form needs smart routing as well as landscape, so the widths are 4 for a manual
    // model, 10 for smart routing and 8 for smart routing in landscape.
    return chipCompact() ? 8 : 10;
}

double ComposerMenus::chipVerticalPadding() const
{
    return smartRoutingEnabled() ? 6 : 0;
}

// The provider is named as offered, or by the stored id itself: no fallback provider here.
QString ComposerMenus::modelAccessibilityLabel() const
{
    QString providerName = storedActiveProviderID();
    if (AgentEngine* agent = engine())
        if (auto provider = agent->provider(providerName))
            providerName = provider->displayName();
    if (smartRoutingEnabled())
        return providerName + QStringLiteral(", ") + chipTitle(storedStrategy());
    if (const auto suffix = reasoningSuffix())
        return providerName + QStringLiteral(", reasoning ") + *suffix;
    return providerName + QStringLiteral(", ") + selectedModel();
}

QString ComposerMenus::modelAccessibilityValue() const
{
    if (smartRoutingEnabled())
        return chipTitle(storedStrategy());
    const QString model = selectedModel();
    // Missing setup outranks the reasoning level: the value is then the raw model id with the
    // notice, and the suffix is left out.
    if (!modelReady())
        return model + QStringLiteral(", setup required");
    if (const auto suffix = reasoningSuffix())
        return ModelDisplayName::friendly(model) + QStringLiteral(", ") + *suffix;
    return model;
}

// ---- The quick model menu ----

QList<QuickModelChoice> ComposerMenus::quickRecentModels() const
{
    AgentEngine* agent = engine();
    if (!agent)
        return {};
    const bool manual = !agent->smartRoutingEnabled();
    const QString activeID = agent->activeProviderID();
    const QString selected = agent->selectedModel();
    QList<QuickModelChoice> choices;
    for (const RecentModel& recent : modelRecents()->recent()) {
        // Only accepted entries count towards the limit. Of seven recents with two disconnected,
        // the other five are all listed, in the store's order.
        if (choices.size() == recentLimit)
            break;
        // This asks for a connected provider, while selectQuickModel() asks for a ready one, so a
        // listed recent may still lead to the picker when chosen.
        if (!agent->provider(recent.providerID) || !ProviderReadiness::isConnected(recent.providerID, *agent))
            continue;
        choices.append({recent.providerID, recent.modelID,
                        manual && activeID == recent.providerID && selected == recent.modelID});
    }
    return choices;
}

QList<QuickModelChoice> ComposerMenus::activeProviderQuickModels() const
{
    const auto provider = activeProvider();
    const QString selected = selectedModel();
    const QStringList models = engine() ? engine()->availableModels(*provider) : provider->models();
    const bool manual = !smartRoutingEnabled();
    // The selected model comes first even if the provider's list lacks it, and it takes one of the
    // six places. With B selected out of A, B and C the order is B, A, C; with more models, at
    // most five others follow. It is checked only while smart routing is off.
    QList<QuickModelChoice> choices{{provider->id(), selected, manual}};
    for (const QString& model : models) {
        if (choices.size() == providerModelLimit)
            break;
        if (model != selected)
            choices.append({provider->id(), model, false});
    }
    return choices;
}

void ComposerMenus::rebuildQuickMenu()
{
    const bool smart = smartRoutingEnabled();
    const RoutingStrategy current = storedStrategy();
    m_quickRoutes.clear();
    for (RoutingStrategy strategy : RawValueCases<RoutingStrategy>::all())
        m_quickRoutes.append(QVariantMap{{QStringLiteral("title"), quickMenuTitle(strategy)},
                                         {QStringLiteral("value"), rawValue(strategy)},
                                         {QStringLiteral("checked"), smart && strategy == current}});
    // The two choice models are constant properties refilled in place, so QML keeps its pointers.
    // The routes and the provider title are announced by quickMenuRebuilt, which goes out last,
    // when all four parts belong to the same snapshot.
    m_recentChoices.setChoices(quickRecentModels());
    m_activeProviderTitle = activeProvider()->displayName();
    m_providerChoices.setChoices(activeProviderQuickModels());
    emit quickMenuRebuilt();
}

void ComposerMenus::selectQuickRoute(RoutingStrategy strategy)
{
    if (!engine())
        return;
    m_composer->noteModelChoice();
    // The strategy is stored before smart routing goes on, so whoever reacts to the switch already
    // reads the chosen one.
    engine()->setRoutingStrategyRaw(rawValue(strategy));
    engine()->setSmartRoutingEnabled(true);
}

void ComposerMenus::selectQuickRoute(const QString& storedValue)
{
    selectQuickRoute(RoutingStrategies::fromStored(storedValue));
}

void ComposerMenus::selectQuickModel(const QuickModelChoice& choice)
{
    AgentEngine* agent = engine();
    if (!agent)
        return;
    const auto provider = agent->provider(choice.providerID);
    if (!provider)
        return;
    // A provider that is not ready sends the user to the full picker. Settings, recents and the
    // choice counter stay untouched on this path.
    if (!ProviderReadiness::isReady(provider->id(), *agent)) {
        emit m_composer->modelPickerRequested();
        return;
    }
    m_composer->noteModelChoice();
    // Manual choice means smart routing off; left on, the chip would go on showing a strategy
    // instead of this model. Each setter may raise changed(), so views can read the state between
    // these steps.
    agent->setSmartRoutingEnabled(false);
    agent->setActiveProviderID(provider->id());
    agent->setActiveModelID(choice.modelID);
    // Recorded only here, after both checks, so a choice that was turned away does not enter the
    // recents.
    modelRecents()->record(provider->id(), choice.modelID);
}

void ComposerMenus::selectQuickModel(const QString& providerID, const QString& modelID)
{
    // The last field is the check mark, which the selection does not read, so false is enough.
    selectQuickModel(QuickModelChoice{providerID, modelID, false});
}

void ComposerMenus::browseAllModels()
{
    if (!m_composer)
        return;
    // Opening the picker counts as a choice here, unlike the detour to it in selectQuickModel().
    // Only the composer is needed, so this works without an engine.
    m_composer->noteModelChoice();
    emit m_composer->modelPickerRequested();
}
