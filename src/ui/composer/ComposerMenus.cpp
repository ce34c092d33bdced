#include "ui/composer/ComposerMenus.h"

#include "chat/ModelDisplayName.h"
#include "chat/providers/AnthropicProvider.h"
#include "engine/AgentEngine.h"
#include "platform/Haptics.h"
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

void ComposerMenus::setEngine(AgentEngine* engine)
{
    const bool followed = m_follower.follow(
        engine, this,
        {&AgentEngine::activeProviderIDChanged, &AgentEngine::activeModelIDChanged,
         &AgentEngine::smartRoutingEnabledChanged, &AgentEngine::routingStrategyRawChanged,
         &AgentEngine::toolsEnabledChanged, &AgentEngine::connectedProviderIDsChanged,
         &AgentEngine::selectedModelChanged, &AgentEngine::fetchedModelsChanged, &AgentEngine::customBaseURLChanged,
         &AgentEngine::customModelChanged},
        [this] { emit changed(); });
    if (!followed)
        return;
    emit engineChanged();
    emit changed();
}

ModelRecentsStore* ComposerMenus::modelRecents() const
{
    return m_recents ? m_recents.data() : ModelRecentsStore::shared();
}

void ComposerMenus::setModelRecents(ModelRecentsStore* store)
{
    if (m_recents == store)
        return;
    m_recents = store;
    emit modelRecentsChanged();
}

void ComposerMenus::setIsLandscape(bool landscape)
{
    if (m_isLandscape == landscape)
        return;
    m_isLandscape = landscape;
    emit isLandscapeChanged();
    emit changed();
}

Haptics* ComposerMenus::haptics() const
{
    return m_haptics ? m_haptics : Haptics::shared();
}

// Each counter change plays its feedback once, before the action it stands for runs.
void ComposerMenus::raiseAttachTick()
{
    ++m_attachHapticTick;
    emit attachHapticTickChanged();
    haptics()->perform(Haptics::Pattern::Selection);
}

void ComposerMenus::raiseModelTick()
{
    ++m_modelHapticTick;
    emit modelHapticTickChanged();
    haptics()->perform(Haptics::Pattern::Selection);
}

// ---- Engine reads ----

std::shared_ptr<LLMProvider> ComposerMenus::activeProvider() const
{
    if (AgentEngine* agent = engine())
        if (auto provider = agent->provider(agent->activeProviderID()))
            return provider;
    return std::make_shared<AnthropicProvider>();
}

QString ComposerMenus::storedActiveProviderID() const
{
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
    return activeProvider()->capabilities(selectedModel()).supportsTools;
}

bool ComposerMenus::toolsEnabled() const
{
    return engine() && engine()->toolsEnabled();
}

void ComposerMenus::setToolsEnabled(bool enabled)
{
    if (engine())
        engine()->setToolsEnabled(enabled);
}

QString ComposerMenus::toolsAccessibilityValue() const
{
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
    if (!smartRoutingEnabled())
        return entries;
    entries.append({Kind::Section, QStringLiteral("Vidod Urara"), {}, false, {}});
    const RoutingStrategy current = storedStrategy();
    for (RoutingStrategy strategy : RawValueCases<RoutingStrategy>::all())
        entries.append({Kind::Strategy, chipTitle(strategy), QStringLiteral("checkmark"), strategy == current,
                        rawValue(strategy)});
    return entries;
}

QVariantList ComposerMenus::attachMenu() const
{
    QVariantList list;
    for (const AttachEntry& entry : attachEntries())
        list.append(QVariantMap{{QStringLiteral("kind"), attachKindName(entry.kind)},
                                {QStringLiteral("title"), entry.title},
                                {QStringLiteral("symbol"), entry.symbol},
                                {QStringLiteral("checked"), entry.checked},
                                {QStringLiteral("value"), entry.value}});
    return list;
}

void ComposerMenus::attachPhoto()
{
    raiseAttachTick();
    emit attachPhotoRequested();
}

void ComposerMenus::attachFile()
{
    raiseAttachTick();
    emit attachFileRequested();
}

void ComposerMenus::chooseStrategy(const QString& storedValue)
{
    if (engine())
        engine()->setRoutingStrategyRaw(rawValue(RoutingStrategies::fromStored(storedValue)));
}

// ---- The model chip ----

bool ComposerMenus::modelReady() const
{
    if (!engine())
        return false;
    return engine()->smartRoutingEnabled() || ProviderReadiness::isConnected(engine()->activeProviderID(), *engine());
}

QString ComposerMenus::modelControlTitle() const
{
    if (smartRoutingEnabled())
        return chipTitle(storedStrategy());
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
    if (level.isEmpty())
        return std::nullopt;
    return level;
}

QString ComposerMenus::appleProviderShortName() const
{
    const QString name = activeProvider()->displayName();
    const QString privateCloud = QStringLiteral("Private Cloud");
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
        if (choices.size() == recentLimit)
            break;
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
    m_recentChoices.setChoices(quickRecentModels());
    m_activeProviderTitle = activeProvider()->displayName();
    m_providerChoices.setChoices(activeProviderQuickModels());
    emit quickMenuRebuilt();
}

void ComposerMenus::selectQuickRoute(RoutingStrategy strategy)
{
    raiseModelTick();
    if (!engine())
        return;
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
    if (!ProviderReadiness::isReady(provider->id(), *agent)) {
        emit modelPickerRequested();
        return;
    }
    raiseModelTick();
    agent->setSmartRoutingEnabled(false);
    agent->setActiveProviderID(provider->id());
    agent->setActiveModelID(choice.modelID);
    modelRecents()->record(provider->id(), choice.modelID);
}

void ComposerMenus::selectQuickModel(const QString& providerID, const QString& modelID)
{
    selectQuickModel(QuickModelChoice{providerID, modelID, false});
}

void ComposerMenus::browseAllModels()
{
    raiseModelTick();
    emit modelPickerRequested();
}
