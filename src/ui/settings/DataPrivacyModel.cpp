/*
 * Assembles the data privacy page's content: fixed statements, rows that depend on the
 * conversation store, and the destination of the active provider. Engine signals announce the
 * destination again and store changes announce the device rows; nothing is cached, so each read
 * reflects the current state. Rows stay typed within the C++ code and become maps only in the
 * `statements` and `deviceRows` getters.
 */
#include "ui/settings/DataPrivacyModel.h"

#include "ui/models/ProviderPrivacy.h"

namespace {
// The map keys are the names a view reads, so renaming one here means changing its readers too.
// Each map carries all four keys, even where a row sets only an icon and a title.
QVariantList toVariants(const QList<DataPrivacyModel::Row>& rows)
{
    QVariantList list;
    for (const DataPrivacyModel::Row& row : rows)
        list.append(QVariantMap{{QStringLiteral("systemImage"), row.systemImage},
                                {QStringLiteral("title"), row.title},
                                {QStringLiteral("detail"), row.detail},
                                {QStringLiteral("secondary"), row.secondary}});
    return list;
}
} // namespace

// The shared store is followed from construction, whereas the engine has to be set later.
DataPrivacyModel::DataPrivacyModel(QObject* parent) : QObject(parent) { setStore(ConversationStore::shared()); }

void DataPrivacyModel::setEngine(AgentEngine* engine)
{
    // The routing switch is followed too because `showsAutoRoutingNote` reads it;
    // `destinationChanged` serves for both values.
    if (!m_engine.follow(engine, this, {&AgentEngine::activeProviderIDChanged, &AgentEngine::smartRoutingEnabledChanged},
                         [this] { emit destinationChanged(); }))
        return;
    emit engineChanged();
    // The callback covers later signals from the engine; the move to a different engine is
    // announced here.
    emit destinationChanged();
}

void DataPrivacyModel::setStore(ConversationStore* store)
{
    if (m_sync.follow(store, this, [this] { emit deviceRowsChanged(); }))
        emit deviceRowsChanged();
}

QList<DataPrivacyModel::Row> DataPrivacyModel::statementRows()
{
    return {
        {QStringLiteral("key.fill"), QStringLiteral("API keys in the system keyring"),
         QStringLiteral("API keys stay in the system keyring on this computer. Quorspan does not operate a proxy or "
                        "account server for your chats.")},
        {QStringLiteral("arrow.up.forward.app"), QStringLiteral("Direct-to-provider routing"),
         QStringLiteral("Quorspan never proxies conversations. Your device calls the provider endpoint for each "
                        "request.")},
        // Attachments stay in the conversation and go out again with later requests, to whichever
        // provider answers each one; saying "only with the message" would be untrue here.
        {QStringLiteral("paperclip"), QStringLiteral("Attachments"),
         QStringLiteral("Images and files are sent with your conversation to the provider that answers each request. "
                        "They are not uploaded to Quorspan servers.")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("Custom endpoints"),
         QStringLiteral("OpenAI-compatible base URLs you configure receive your key and prompts. Only use hosts you "
                        "trust (local Ollama/LM Studio, private relays).")},
    };
}

QList<DataPrivacyModel::Row> DataPrivacyModel::deviceRowList() const
{
    // Sync being on and a folder being available are separate questions. With sync on but no
    // folder, both the sync row and the unavailable row appear, four rows in all; with both true
    // there are three. Without a store both are false, so chats read as on-device and the
    // unavailable row is shown.
    const bool syncing = store() && store()->iCloudChatSyncEnabled();
    const bool available = store() && store()->iCloudAvailable();
    QList<Row> rows;
    if (syncing)
        rows.append({QStringLiteral("folder.badge.arrow.up"), QStringLiteral("Chats sync to the sync folder when available")});
    else
        rows.append({QStringLiteral("lock.doc"), QStringLiteral("Chats stay on-device (file-protected)")});
    // The preference mirror writes only the local settings file; nothing goes to a cloud store.
    rows.append({QStringLiteral("gearshape"), QStringLiteral("Preferences stay in a settings file on this computer")});
    rows.append({QStringLiteral("eye.slash"), QStringLiteral("Secrets redacted before chat save and when copying/sharing")});
    // The empty `{}` fills the detail's place so that `true` reaches the flag after it.
    if (!available)
        rows.append({QStringLiteral("folder.badge.xmark"),
                     QStringLiteral("Sync folder chat mirror unavailable: no sync folder is set"), {}, true});
    return rows;
}

QVariantList DataPrivacyModel::statements() const { return toVariants(statementRows()); }

QVariantList DataPrivacyModel::deviceRows() const { return toVariants(deviceRowList()); }

QString DataPrivacyModel::activePath() const
{
    // Without an engine the lookup uses "anthropic", so it still has a provider to work with.
    return ProviderPrivacy::destinationHost(engine() ? engine()->activeProviderID() : QStringLiteral("anthropic"));
}

// False without an engine, so the note needs both an engine and routing switched on.
bool DataPrivacyModel::showsAutoRoutingNote() const { return engine() && engine()->smartRoutingEnabled(); }
