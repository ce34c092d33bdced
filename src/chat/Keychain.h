#pragma once

#include "platform/KeychainStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The user's provider API keys in the desktop keyring: one item per key, all under the service
// "<app id>.secrets", the key name (for example "llm_key_openai") as the account. Stateless and
// synchronous; callable from any thread, never while the caller holds one of its own locks.
class Keychain final {
public:
    using Status = KeychainStore::Status;

    // Every item is local to this device; there is no synchronised scope.
    enum class SyncScope { Local };

    // What a key text entered by the user means for storage.
    class CommitAction {
    public:
        enum class Kind { Delete, Unchanged, Store };

        static CommitAction remove() { return CommitAction(Kind::Delete, {}); }
        static CommitAction unchanged() { return CommitAction(Kind::Unchanged, {}); }
        static CommitAction store(const QString& trimmedValue) { return CommitAction(Kind::Store, trimmedValue); }

        Kind kind() const { return m_kind; }
        // The trimmed, non-empty key for Store; empty otherwise.
        const QString& value() const { return m_value; }

        bool operator==(const CommitAction&) const = default;

    private:
        CommitAction(Kind kind, const QString& value) : m_kind(kind), m_value(value) {}
        Kind m_kind;
        QString m_value;
    };

    Keychain() = delete;

    // "<app id>.secrets".
    static QString service();

    // No value deletes the item (nothing stored counts as deleted); a blank value changes
    // nothing and succeeds; otherwise the trimmed value replaces the stored one in place, so a
    // failed write keeps the old key.
    static bool set(const std::optional<QString>& value, const QString& name);
    static CommitAction commitAction(const std::optional<QString>& value);

    // The stored text, untrimmed; absent when there is no item, the keyring fails or the bytes
    // are not UTF-8. `status`, when given, receives the keyring's answer, so a caller can tell
    // "nothing stored" from "the keyring could not be asked".
    static std::optional<QString> copyString(const QString& name, SyncScope scope = SyncScope::Local,
                                             Status* status = nullptr);
    // Account names under the service, in the keyring's order, without reading any secret and
    // without prompting. Empty on any failure; `status` as for copyString.
    static QStringList copyAccounts(SyncScope scope = SyncScope::Local, Status* status = nullptr);

    // Whether the installed keyring answers at all (see KeychainStore::isAvailable).
    static bool isAvailable();

private:
    struct Query {
        QString service;
        QString account;
    };

    static Query baseQuery(const QString& name);
    static KeychainStore::WriteResult deleteItems(const QString& name, SyncScope scope);
    static KeychainStore::WriteResult replace(const QByteArray& data, const QString& name, SyncScope scope);
};
