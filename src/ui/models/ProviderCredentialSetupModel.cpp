#include "ProviderCredentialSetupModel.h"

#include "ConnectProviderSheetModel.h"
#include "ProviderKeyTexts.h"
#include "ProviderPrivacy.h"
#include "ProviderReadiness.h"

#include "chat/ProviderBrand.h"
#include "engine/AgentEngine.h"
#include "platform/Haptics.h"

#include <QCoro/QCoroTask>
#include <functional>

namespace {
QString trimmedKey(const QString& draft) { return draft.trimmed(); }

// The save's steps after the key was accepted. Everything it touches is guarded: the page, the
// engine and the sheet may each be gone by the time the model list arrives.
QCoro::Task<void> verify(QPointer<ProviderCredentialSetupModel> page, QPointer<AgentEngine> engine,
                         QPointer<ConnectProviderSheetModel> sheet, QString providerID,
                         std::function<void(ProviderCredentialSetupModel*, int)> report)
{
    // Counting what this call fetched, not what is cached: a failed check must not report an
    // earlier key's list.
    const std::optional<QStringList> fetched = co_await engine->refreshProviderModels(providerID);
    const int count = fetched ? int(fetched->size()) : 0;
    if (page)
        report(page.data(), count);
    Haptics::shared()->perform(Haptics::Pattern::Generic);
    if (page)
        emit page->connected();
    if (sheet)
        sheet->providerConnected();
    if (page)
        report(page.data(), -1);
}
}

ProviderCredentialSetupModel::ProviderCredentialSetupModel(QObject* parent) : QObject(parent) {}

void ProviderCredentialSetupModel::setEngine(AgentEngine* engine)
{
    if (!m_engine.follow(engine, this, {&AgentEngine::connectedProviderIDsChanged},
                         [this] { emit providerChanged(); }))
        return;
    emit engineChanged();
    emit providerChanged();
}

void ProviderCredentialSetupModel::setProviderID(const QString& id)
{
    if (m_providerID == id)
        return;
    m_providerID = id;
    emit providerIDChanged();
    emit providerChanged();
}

ConnectProviderSheetModel* ProviderCredentialSetupModel::sheet() const
{
    return qobject_cast<ConnectProviderSheetModel*>(m_sheet.data());
}

void ProviderCredentialSetupModel::setSheet(ConnectProviderSheetModel* sheet)
{
    if (m_sheet == sheet)
        return;
    m_sheet = sheet;
    emit sheetChanged();
}

void ProviderCredentialSetupModel::setKeyDraft(const QString& draft)
{
    if (m_keyDraft == draft)
        return;
    const bool couldSave = canSave();
    m_keyDraft = draft;
    emit keyDraftChanged();
    if (couldSave != canSave())
        emit canSaveChanged();
}

void ProviderCredentialSetupModel::setConfirmClear(bool value)
{
    if (m_confirmClear == value)
        return;
    m_confirmClear = value;
    emit confirmClearChanged();
}

QString ProviderCredentialSetupModel::displayName() const
{
    if (engine()) {
        if (const auto provider = engine()->provider(m_providerID))
            return ProviderBrand::friendlyName(*provider);
    }
    return ProviderBrand::friendlyNameForID(m_providerID);
}

QString ProviderCredentialSetupModel::providerDescription() const { return ProviderBrand::description(m_providerID); }

QString ProviderCredentialSetupModel::keyURL() const
{
    const auto url = ProviderPrivacy::keyURL(m_providerID);
    return url ? url->toString() : QString();
}

bool ProviderCredentialSetupModel::isConnected() const
{
    return engine() && ProviderReadiness::isConnected(m_providerID, *engine());
}

bool ProviderCredentialSetupModel::canSave() const { return !m_isSaving && !trimmedKey(m_keyDraft).isEmpty(); }

QString ProviderCredentialSetupModel::saveTitle() const
{
    return isConnected() ? QStringLiteral("Update and Verify") : QStringLiteral("Save and Verify");
}

void ProviderCredentialSetupModel::setSaving(bool saving)
{
    if (m_isSaving == saving)
        return;
    const bool couldSave = canSave();
    m_isSaving = saving;
    emit isSavingChanged();
    if (couldSave != canSave())
        emit canSaveChanged();
}

void ProviderCredentialSetupModel::setStatus(const QString& message, bool isError)
{
    m_statusMessage = message;
    m_statusIsError = isError;
    emit statusChanged();
}

void ProviderCredentialSetupModel::save()
{
    const QString key = trimmedKey(m_keyDraft);
    if (key.isEmpty() || m_isSaving || !engine())
        return;
    setSaving(true);
    setStatus({}, m_statusIsError);
    if (!engine()->setProviderAPIKey(key, m_providerID)) {
        setStatus(ProviderKeyTexts::failedWrite(), true);
        setSaving(false);
        return;
    }
    setKeyDraft({});
    engine()->setActiveProviderID(m_providerID);
    engine()->setSmartRoutingEnabled(true);
    verify(this, engine(), sheet(), m_providerID, [](ProviderCredentialSetupModel* page, int count) {
        if (count < 0) {
            page->setSaving(false);
            return;
        }
        page->setStatus(count == 0 ? QStringLiteral("Key saved. You can start chatting.")
                                   : QStringLiteral("Connected. %1 models available.").arg(count),
                        false);
    });
}

void ProviderCredentialSetupModel::deleteKey()
{
    if (engine())
        engine()->setProviderAPIKey(std::nullopt, m_providerID);
    setKeyDraft({});
    setStatus({}, m_statusIsError);
}
