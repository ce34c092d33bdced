/*
 * Gives the routing settings page its values straight from the followed engine and writes the
 * user's choices back to it. The engine's signals for the settings read here all lead to the one
 * changed signal, so every property is read again together. Without an engine the getters fall
 * back to fixed values and the setters do nothing.
 */
#include "ui/settings/RoutingSettingsModel.h"

#include "chat/ModelDisplayName.h"
#include "routing/RoutingStrategy.h"
#include "ui/models/SmartRouteReadiness.h"

RoutingSettingsModel::RoutingSettingsModel(QObject* parent) : QObject(parent) {}

void RoutingSettingsModel::setEngine(AgentEngine* engine)
{
    // A getter that starts to read another engine value needs that value's signal in this list, or
    // the page would show it stale.
    const bool followed = m_engine.follow(engine, this,
                                          {&AgentEngine::smartRoutingEnabledChanged, &AgentEngine::routingStrategyRawChanged,
                                           &AgentEngine::connectedProviderIDsChanged, &AgentEngine::selectedModelChanged,
                                           &AgentEngine::customBaseURLChanged},
                                          [this] { emit changed(); });
    if (!followed)
        return;
    emit engineChanged();
    emit changed();
}

bool RoutingSettingsModel::smartRoutingEnabled() const { return engine() && engine()->smartRoutingEnabled(); }

void RoutingSettingsModel::setSmartRoutingEnabled(bool on)
{
    if (engine())
        engine()->setSmartRoutingEnabled(on);
}

QString RoutingSettingsModel::modelValue() const
{
    if (!engine())
        return {};
    if (engine()->smartRoutingEnabled())
        return smartRoutingTitle;
    return ModelDisplayName::shortFriendly(engine()->selectedModel());
}

QString RoutingSettingsModel::status() const
{
    return engine() ? SmartRouteReadiness::resolve(*engine()).label() : SmartRouteReadiness::disabled().label();
}

bool RoutingSettingsModel::statusReady() const
{
    return engine() && SmartRouteReadiness::resolve(*engine()).kind() == SmartRouteReadiness::Kind::ready;
}

QString RoutingSettingsModel::strategy() const
{
    // Without an engine the page shows Balanced as the chosen profile.
    const RoutingStrategy strategy =
        engine() ? RoutingStrategies::fromStored(engine()->routingStrategyRaw()) : RoutingStrategy::Balanced;
    return rawValue(strategy);
}

void RoutingSettingsModel::pickStrategy(const QString& raw)
{
    if (!engine())
        return;
    // Text that names no strategy yields an empty optional and is dropped; otherwise the
    // strategy's own raw value is stored.
    if (const auto strategy = fromRawValue<RoutingStrategy>(raw))
        engine()->setRoutingStrategyRaw(rawValue(*strategy));
}

QString RoutingSettingsModel::allowedProvidersSubtitle() const
{
    if (engine() && !engine()->connectedProviderIDs().isEmpty())
        return QStringLiteral("Choose which connected providers Vidod Urara may use.");
    return QStringLiteral("No providers connected");
}
