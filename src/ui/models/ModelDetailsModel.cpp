/*
 * Turns a provider, a model id and two flags into the names, availability text and capability rows
 * of a model's page. The provider is either held directly or looked up by id through the engine,
 * and a held one wins. Each setter ends in the shared inputsChanged signal, on which the readable
 * properties depend, and the getters work their answers out from the current inputs, so there is
 * no cached result to refresh.
 */
#include "ui/models/ModelDetailsModel.h"

#include "chat/LLMProvider.h"
#include "chat/ModelDisplayName.h"
#include "chat/ProviderBrand.h"
#include "engine/AgentEngine.h"

#include <QVariantMap>

ModelDetailsModel::ModelDetailsModel(QObject* parent) : QObject(parent) {}

void ModelDetailsModel::setProvider(std::shared_ptr<const LLMProvider> provider)
{
    m_provider = std::move(provider);
    // The id follows the held provider so that the brand names match it; passing null clears the
    // id too.
    m_providerID = m_provider ? m_provider->id() : QString();
    emit inputsChanged();
}

void ModelDetailsModel::setEngine(AgentEngine* engine)
{
    if (m_engine == engine)
        return;
    m_engine = engine;
    emit inputsChanged();
}

QString ModelDetailsModel::providerID() const { return m_providerID; }

void ModelDetailsModel::setProviderID(const QString& providerID)
{
    // An equal id is ignored only when no provider is held. Otherwise the call must go on, to drop
    // the held provider and return to the engine look-up.
    if (m_providerID == providerID && !m_provider)
        return;
    m_provider.reset();
    m_providerID = providerID;
    emit inputsChanged();
}

void ModelDetailsModel::setModelID(const QString& modelID)
{
    m_modelID = modelID;
    emit inputsChanged();
}

void ModelDetailsModel::setFlags(bool isReady, bool needsKey)
{
    m_isReady = isReady;
    m_needsKey = needsKey;
    emit inputsChanged();
}

std::shared_ptr<const LLMProvider> ModelDetailsModel::provider() const
{
    if (m_provider)
        return m_provider;
    // The engine pointer is a QPointer and turns null when the engine is destroyed, so callers
    // must expect a null provider.
    return m_engine ? m_engine->provider(m_providerID) : nullptr;
}

QString ModelDetailsModel::modelName() const { return ModelDisplayName::friendly(m_modelID); }

QString ModelDetailsModel::providerName() const { return ProviderBrand::identity(m_providerID).friendlyName; }

QString ModelDetailsModel::providerRowValue() const
{
    const ProviderBrand::Identity identity = ProviderBrand::identity(m_providerID);
    return identity.companyName.value_or(identity.friendlyName);
}

QString ModelDetailsModel::availability() const
{
    if (m_needsKey)
        return QStringLiteral("API key required");
    return m_isReady ? QStringLiteral("Ready") : QStringLiteral("Unavailable");
}

QList<ModelDetailsModel::CapabilityRow> ModelDetailsModel::capabilities() const
{
    const std::shared_ptr<const LLMProvider> source = provider();
    // With no provider, default capabilities fill the same five rows.
    const ModelCapabilities caps = source ? source->capabilities(m_modelID) : ModelCapabilities();
    return {
        {QStringLiteral("Tools"), caps.supportsTools},
        {QStringLiteral("Vision"), caps.inputModalities.contains(ModelInputModality::Image)},
        {QStringLiteral("Reasoning summary"), caps.supportsReasoningSummary},
        {QStringLiteral("Forced tool choice"), caps.supportsForcedToolChoice},
        {QStringLiteral("Parallel tool calls"), caps.supportsParallelToolCalls},
    };
}

QVariantList ModelDetailsModel::capabilityRows() const
{
    QVariantList rows;
    for (const CapabilityRow& row : capabilities())
        rows.append(QVariantMap{{QStringLiteral("title"), row.title}, {QStringLiteral("supported"), row.supported}});
    return rows;
}
