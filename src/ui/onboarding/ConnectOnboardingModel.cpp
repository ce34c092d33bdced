/*
 * Derives the connect page's texts from the engine on each read and keeps no copy of them.
 * setEngine forwards the engine's connected-providers signal as stateChanged, which makes bindings
 * call the getters again. The getters build on one another: the label wraps the names, and the
 * button text follows connected.
 */
#include "ui/onboarding/ConnectOnboardingModel.h"

#include "chat/ProviderBrand.h"
#include "engine/AgentEngine.h"

#include <QStringList>

ConnectOnboardingModel::ConnectOnboardingModel(QObject* parent) : QObject(parent) {}

QObject* ConnectOnboardingModel::engineObject() const { return m_engine.data(); }

// An object of another type casts to null and so clears the engine.
void ConnectOnboardingModel::setEngineObject(QObject* engine) { setEngine(qobject_cast<AgentEngine*>(engine)); }

void ConnectOnboardingModel::setEngine(AgentEngine* engine)
{
    if (m_engine == engine)
        return;
    disconnect(m_connection);
    m_engine = engine;
    if (engine)
        m_connection = connect(engine, &AgentEngine::connectedProviderIDsChanged, this, &ConnectOnboardingModel::stateChanged);
    emit engineChanged();
    emit stateChanged();
}

bool ConnectOnboardingModel::connected() const { return m_engine && !m_engine->connectedProviderIDs().isEmpty(); }

QString ConnectOnboardingModel::connectedProviderNames() const
{
    if (!m_engine)
        return {};
    QStringList names;
    const QSet<QString>& ids = m_engine->connectedProviderIDs();
    // Walks the provider list and not the set, because a QSet has no stable order.
    for (const AgentEngine::ProviderPtr& provider : m_engine->connectableProviders())
        if (ids.contains(provider->id()))
            names.append(ProviderBrand::friendlyName(*provider));
    return names.join(QStringLiteral(", "));
}

QString ConnectOnboardingModel::connectedLabel() const
{
    const QString names = connectedProviderNames();
    // connected accepts any id, the names only connectable ones, so the names can be empty while
    // connected is true.
    return tr("Connected: %1").arg(names.isEmpty() ? QStringLiteral("Provider ready") : names);
}

QString ConnectOnboardingModel::primaryLabel() const
{
    return connected() ? tr("Connect another provider") : tr("Choose a provider");
}
