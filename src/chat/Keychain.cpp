/*
 * Stores, reads, lists and deletes named secrets through the shared KeychainStore. Single-item
 * calls turn the name into a service and account pair with baseQuery, while the listing needs only
 * the service. A write is first classified by commitAction, and set then removes the item, does
 * nothing or hands the UTF-8 bytes to replace. Reads pass the store's status out before looking at
 * the data, so callers get it on failure too.
 */
#include "chat/Keychain.h"

#include "platform/AppInfo.h"
#include "platform/Logging.h"

#include <QStringDecoder>

QUOR_LOGGING_CATEGORY(lcKeychain, "Keychain")

namespace {
const char* statusName(Keychain::Status status)
{
    switch (status) {
    case Keychain::Status::Success:
        return "success";
    case Keychain::Status::NotFound:
        return "item not found";
    case Keychain::Status::Failure:
        break;
    }
    return "failure";
}

std::optional<QString> decodeUtf8(const QByteArray& data)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call. ConvertInitialBom keeps a leading byte order mark as a character, where the
    // decoder would otherwise drop it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
}

QString Keychain::service() { return AppInfo::appId() + QStringLiteral(".secrets"); }

Keychain::Query Keychain::baseQuery(const QString& name) { return {service(), name}; }

Keychain::CommitAction Keychain::commitAction(const std::optional<QString>& value)
{
    // No value and a blank one differ: nullopt deletes, "  " leaves the stored item alone, and "
    // abc " stores "abc".
    if (!value)
        return CommitAction::remove();
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty())
        return CommitAction::unchanged();
    return CommitAction::store(trimmed);
}

bool Keychain::set(const std::optional<QString>& value, const QString& name)
{
    const CommitAction action = commitAction(value);
    switch (action.kind()) {
    case CommitAction::Kind::Delete: {
        const auto result = deleteItems(name, SyncScope::Local);
        // NotFound passes as success because the item is gone either way, so deleting twice gives
        // true both times.
        return result.status != Status::Failure;
    }
    case CommitAction::Kind::Unchanged:
        return true;
    case CommitAction::Kind::Store:
        break;
    }
    // commitAction has already ruled out empty text, so an empty secret is never written from
    // here.
    const auto result = replace(action.value().toUtf8(), name, SyncScope::Local);
    if (result.status == Status::Success)
        return true;
    // The keyring's own error text describes the keyring, never the value written.
    qCCritical(lcKeychain, "Local Keychain write failed for %s: %s (%s)", qPrintable(name),
               statusName(result.status), qPrintable(result.error));
    return false;
}

std::optional<QString> Keychain::copyString(const QString& name, SyncScope, Status* status)
{
    const Query query = baseQuery(name);
    const auto result = KeychainStore::shared()->read(query.service, query.account);
    if (status)
        *status = result.status;
    if (result.status != Status::Success)
        return std::nullopt;
    // Bytes that are not UTF-8 give nullopt although `status` already says Success, so the two
    // results have to be read together.
    return decodeUtf8(result.data);
}

bool Keychain::isAvailable() { return KeychainStore::shared()->isAvailable(); }

QStringList Keychain::copyAccounts(SyncScope, Status* status)
{
    // The platform listing reads attributes only and never unlocks, so it cannot prompt.
    const auto result = KeychainStore::shared()->accounts(service());
    if (status)
        *status = result.status;
    if (result.status != Status::Success)
        return {};
    QStringList accounts;
    // Items with an empty account name are skipped, so the list can be shorter than the store's
    // answer, or empty with a Success status.
    for (const QString& account : result.accounts)
        if (!account.isEmpty())
            accounts.append(account);
    return accounts;
}

KeychainStore::WriteResult Keychain::deleteItems(const QString& name, SyncScope)
{
    const Query query = baseQuery(name);
    return KeychainStore::shared()->remove(query.service, query.account);
}

KeychainStore::WriteResult Keychain::replace(const QByteArray& data, const QString& name, SyncScope)
{
    // One in-place write: deleting first would lose the stored key whenever the add then failed.
    const Query query = baseQuery(name);
    return KeychainStore::shared()->write(query.service, query.account, data);
}
