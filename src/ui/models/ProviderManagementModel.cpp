/*
 * Backs a list of provider rows with inline key editing, plus a separate custom endpoint with its
 * own address and model. Keys and custom settings are stored through the engine; this object holds
 * only the unsaved drafts, the id of the one expanded row and the last key error. Engine signals
 * come back through the callback set up in setEngine(), which announces the custom settings and
 * then the rows. An edit runs from setDraft() through submit() to commitKey(), which clears the
 * draft and collapses the row only after the engine has accepted the key. Without an engine, the
 * getters fall back to empty values and the setters do nothing.
 */
#include "ProviderManagementModel.h"

#include "ProviderKeyTexts.h"
#include "ProviderPrivacy.h"
#include "ProviderReadiness.h"

#include "chat/ProviderBrand.h"
#include "chat/ProviderCredentials.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "platform/Haptics.h"

#include <QUrl>

ProviderManagementModel::ProviderManagementModel(QObject* parent) : QObject(parent) {}

void ProviderManagementModel::setEngine(AgentEngine* engine)
{
    // When follow() returns false nothing is announced. Otherwise the signals below are sent by
    // hand, because the callback runs only on later changes in the engine.
    if (!m_engine.follow(engine, this,
                         {&AgentEngine::connectedProviderIDsChanged, &AgentEngine::customBaseURLChanged,
                          &AgentEngine::customModelChanged},
                         [this] {
                             emit customChanged();
                             touch();
                         }))
        return;
    emit engineChanged();
    emit customChanged();
    touch();
}

// row() returns a snapshot map, so a change to anything it reads has to be announced here, or rows
// already handed out stay stale.
void ProviderManagementModel::touch()
{
    ++m_revision;
    emit rowsChanged();
}

// Keeps the engine's order.
QStringList ProviderManagementModel::providerIDs() const
{
    QStringList ids;
    if (!engine())
        return ids;
    // The engine already leaves out "custom" and the on-device ids; the check keeps the custom
    // endpoint to its own section whatever the engine offers.
    for (const auto& provider : engine()->connectableProviders())
        if (provider->id() != customID && !ProviderReadiness::isAppleProvider(provider->id()))
            ids.append(provider->id());
    return ids;
}

QString ProviderManagementModel::customBaseURL() const { return engine() ? engine()->customBaseURL() : QString(); }

// Sends no signal of its own: customChanged follows from the engine's customBaseURLChanged,
// through the callback in setEngine(). Equal text is not written again.
void ProviderManagementModel::setCustomBaseURL(const QString& value)
{
    if (engine() && engine()->customBaseURL() != value)
        engine()->setCustomBaseURL(value);
}

QString ProviderManagementModel::customModel() const { return engine() ? engine()->customModel() : QString(); }

void ProviderManagementModel::setCustomModel(const QString& value)
{
    if (engine() && engine()->customModel() != value)
        engine()->setCustomModel(value);
}

// Shows the stored text, so an empty address reads "Currently not set" even though
// customProvider() then falls back to the default address.
QString ProviderManagementModel::customFooter() const
{
    const QString base = customBaseURL();
    return QStringLiteral("Currently ") + (base.isEmpty() ? QStringLiteral("not set") : base);
}

QString ProviderManagementModel::customBaseURLProblem() const
{
    // The text is stored as typed whatever it is; this only tells the user it will not work.
    return engine() ? engine()->customBaseURLProblem() : QString();
}

// Built anew on each call from the current settings, so it must not be kept across an edit. An
// address that customEndpointURL() cannot turn into a URL is replaced by the default one. The
// model list has exactly one entry, an empty string when no model is set.
std::shared_ptr<OpenAICompatibleProvider> ProviderManagementModel::customProvider() const
{
    const QString model = customModel();
    const QUrl base = AgentEngine::customEndpointURL(customBaseURL()).value_or(QUrl(AgentEngine::defaultCustomBaseURL()));
    return std::make_shared<OpenAICompatibleProvider>(customID, QStringLiteral("Custom"), QStringList{model}, model,
                                                      base, true);
}

// Title, subtitle and status are worked out in that order; a problem can arise only for the custom
// endpoint and then overrides the connected state everywhere in the map. With a key stored and a
// blank address, the subtitle is "Not connected: enter a base URL", isConnected is false and
// canClear is true.
QVariantMap ProviderManagementModel::row(const QString& providerID) const
{
    QString title;
    if (providerID == customID) {
        title = ProviderBrand::friendlyName(*customProvider());
    } else if (const auto provider = engine() ? engine()->provider(providerID) : nullptr) {
        title = ProviderBrand::friendlyName(*provider);
    } else {
        title = ProviderBrand::friendlyNameForID(providerID);
    }
    const bool connected = engine() && ProviderReadiness::isConnected(providerID, *engine());
    // A custom endpoint whose address cannot be used is not connected, key or not; its row says
    // why. A key with no address at all (the settings were reset, say) asks for one.
    const bool custom = providerID == customID;
    // Takes precedence over the missing address when the problem text is chosen below.
    const bool unusableAddress = custom && !customBaseURLProblem().isEmpty();
    const bool keyWithoutAddress = custom && customBaseURL().trimmed().isEmpty() && ProviderCredentials::hasKey(customID);
    const QString problem = unusableAddress     ? QStringLiteral("the base URL is not an http(s) address")
                          : keyWithoutAddress   ? QStringLiteral("enter a base URL")
                                                : QString();
    const QString status = !problem.isEmpty() ? QStringLiteral("not connected: ") + problem
                         : connected          ? QStringLiteral("connected")
                                              : QStringLiteral("API key required");
    return {
        {QStringLiteral("providerID"), providerID},
        {QStringLiteral("title"), title},
        {QStringLiteral("subtitle"), problem.isEmpty() ? ProviderPrivacy::shortHost(providerID)
                                                       : QStringLiteral("Not connected: ") + problem},
        {QStringLiteral("isConnected"), connected && problem.isEmpty()},
        {QStringLiteral("hasProblem"), !problem.isEmpty()},
        // A stored key can be cleared even while the address keeps the endpoint unconnected.
        {QStringLiteral("canClear"), custom && !problem.isEmpty() ? ProviderCredentials::hasKey(customID) : connected},
        {QStringLiteral("isExpanded"), m_expandedKeyID == providerID},
        {QStringLiteral("accessibleName"), ProviderBrand::definition(providerID).accessibilityLabel + QStringLiteral(", ") + status},
    };
}

// Only one id is held, so expanding a row collapses the one before it, and an empty id collapses
// them all.
void ProviderManagementModel::setExpanded(const QString& providerID)
{
    if (m_expandedKeyID == providerID)
        return;
    m_expandedKeyID = providerID;
    touch();
}

void ProviderManagementModel::toggle(const QString& providerID)
{
    setExpanded(m_expandedKeyID == providerID ? QString() : providerID);
}

void ProviderManagementModel::setDraft(const QString& providerID, const QString& text)
{
    // The contains() test tells a missing draft from an empty one: value() returns an empty string
    // for both, so a first empty draft is still stored and announced.
    if (m_drafts.contains(providerID) && m_drafts.value(providerID) == text)
        return;
    m_drafts.insert(providerID, text);
    ++m_draftRevision;
    emit draftsChanged();
}

// A draft of spaces alone cannot be saved.
bool ProviderManagementModel::canSave(const QString& providerID) const
{
    return !m_drafts.value(providerID).trimmed().isEmpty();
}

void ProviderManagementModel::submit(const QString& providerID)
{
    if (canSave(providerID))
        commitKey(providerID);
}

// Makes no check for a blank draft; submit() does that before calling it.
void ProviderManagementModel::commitKey(const QString& providerID)
{
    if (!engine())
        return;
    // The engine trims the key itself.
    if (!engine()->setProviderAPIKey(m_drafts.value(providerID), providerID)) {
        // The draft and the expanded row are left as they are, so the user can try again without
        // retyping the key. The signal is sent even when the text is the same as last time.
        m_keyError = ProviderKeyTexts::failedWrite();
        emit keyErrorChanged();
        return;
    }
    // Follows the successful write, as the draft is the only copy of the typed key held here.
    setDraft(providerID, QString());
    Haptics::shared()->perform(Haptics::Pattern::Generic);
    setExpanded(QString());
    engine()->refreshModels(providerID); // not awaited
}

// Passing std::nullopt in place of a key asks for its removal. The draft is emptied and the row
// collapsed even without an engine.
void ProviderManagementModel::clearKey(const QString& providerID)
{
    if (engine())
        engine()->setProviderAPIKey(std::nullopt, providerID);
    setDraft(providerID, QString());
    setExpanded(QString());
}

void ProviderManagementModel::dismissError()
{
    if (m_keyError.isEmpty())
        return;
    m_keyError.clear();
    emit keyErrorChanged();
}

// Names no provider in the refresh, whereas commitKey() asks only for the one whose key was just
// saved.
void ProviderManagementModel::appeared()
{
    if (engine())
        engine()->refreshModels(std::nullopt);
}
