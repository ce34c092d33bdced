/*
 * Drives the page on which a user enters, checks or deletes a provider's API key. save() stores
 * the key through the engine, makes the provider active and starts verify(), a coroutine that
 * fetches the model list and reports back after save() has returned. m_isSaving spans that whole
 * time and blocks a second save. The result goes to the status line, and success is also announced
 * to the page's listeners and the sheet.
 */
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
// Shared by canSave() and save(), so both agree that a draft of spaces is no key.
QString trimmedKey(const QString& draft) { return draft.trimmed(); }

struct CheckReport {
    QString message;
    bool isError = false;
};

// What the result line says of a saved key. The key is stored whatever the check found; only a
// fetched list confirms it, and a key the provider refused is reported as the failure it is.
CheckReport reportOf(const ModelListFetch& fetch, const QString& providerName)
{
    if (fetch.models)
        return {QStringLiteral("Connected. %1 models available.").arg(fetch.models->size()), false};
    if (fetch.keyRefused())
        return {QStringLiteral("Key saved, but %1 refused it. Check the key and save it again.").arg(providerName), true};
    if (fetch.unreachable())
        return {QStringLiteral("Key saved, but it could not be checked: %1 could not be reached.").arg(providerName),
                true};
    // What remains is a check that brought no list but was neither refused nor unreachable. It is
    // not an error, so verify() goes on to announce the connection.
    return {QStringLiteral("Key saved. You can start chatting."), false};
}

// The save's steps after the key was accepted. Everything it touches is guarded: the page, the
// engine and the sheet may each be gone by the time the model list arrives. A failed check
// keeps the page open on its result line: the sheet is not told of a connection.
QCoro::Task<void> verify(QPointer<ProviderCredentialSetupModel> page, QPointer<AgentEngine> engine,
                         QPointer<ConnectProviderSheetModel> sheet, QString providerID, QString providerName,
                         std::function<void(ProviderCredentialSetupModel*, const CheckReport*)> report)
{
    // Judging what this call fetched, not what is cached: a failed check must not report an
    // earlier key's list.
    const ModelListFetch fetched = co_await engine->refreshProviderModels(providerID);
    const CheckReport result = reportOf(fetched, providerName);
    // The guards are tested again before each use, since a handler run by the previous step may
    // have closed the page or the sheet.
    if (page)
        report(page.data(), &result);
    if (!result.isError) {
        Haptics::shared()->perform(Haptics::Pattern::Generic);
        if (page)
            emit page->connected();
        if (sheet)
            sheet->providerConnected();
    }
    // A null report means the work is over. It comes last, so saving ends only after the result is
    // shown and the connection announced, and it is sent for failures too.
    if (page)
        report(page.data(), nullptr);
}
}

ProviderCredentialSetupModel::ProviderCredentialSetupModel(QObject* parent) : QObject(parent) {}

void ProviderCredentialSetupModel::setEngine(AgentEngine* engine)
{
    // Besides switching engines, this passes on later changes of the engine's connected providers
    // as providerChanged. When follow() returns false neither signal below is sent.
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
    // canSave() is derived, so it is read before and after the change and signalled only when it
    // flips: from empty to "a" it does, from "a" to "ab" it does not.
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
    // The engine's own provider object gives the name when there is one; otherwise the id alone
    // must do.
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
    // m_isSaving is the other input of canSave(), so the same before-and-after test is needed
    // here.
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
    // The tests of canSave() are repeated because the call itself does not depend on it, and an
    // engine is required as well.
    if (key.isEmpty() || m_isSaving || !engine())
        return;
    setSaving(true);
    // Only the message is blanked; the error flag keeps its value until the next result sets both.
    setStatus({}, m_statusIsError);
    if (!engine()->setProviderAPIKey(key, m_providerID)) {
        // A failed write leaves the draft in place for another try and the active provider and
        // routing as they were. verify() never starts, so saving must be ended here.
        setStatus(ProviderKeyTexts::failedWrite(), true);
        setSaving(false);
        return;
    }
    // canSave() is already false while saving, so emptying the draft does not signal it. It also
    // stays false when saving ends, until a new key is typed.
    setKeyDraft({});
    // The provider becomes active and smart routing goes on before the check has run, and a failed
    // check does not undo either.
    engine()->setActiveProviderID(m_providerID);
    engine()->setSmartRoutingEnabled(true);
    // The arguments are taken by value because the coroutine outlives this call. The callback
    // captures nothing and is given the page each time, so it cannot hold a dangling pointer to
    // it.
    verify(this, engine(), sheet(), m_providerID, displayName(),
           [](ProviderCredentialSetupModel* page, const CheckReport* result) {
               if (result)
                   page->setStatus(result->message, result->isError);
               else
                   page->setSaving(false);
           });
}

void ProviderCredentialSetupModel::deleteKey()
{
    if (engine())
        engine()->setProviderAPIKey(std::nullopt, m_providerID);
    // The draft and the message are cleared even when there is no engine to remove a key from.
    setKeyDraft({});
    setStatus({}, m_statusIsError);
}
