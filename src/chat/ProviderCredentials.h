#pragma once

#include "chat/Keychain.h"
#include "chat/ResolvedAuth.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// Whether the user has a key for each provider, and the key itself, cached for the process so
// that start-up needs one keyring listing and each request no keyring read. Both caches are
// guarded by one lock, each touched in its own short critical section; the keyring is never
// called while the lock is held.
class ProviderCredentials final {
public:
    ProviderCredentials() = delete;

    // Fills the status cache of every id that needs a key, and whose status is not known yet,
    // from one account listing; reads no key. Meant for a background thread at start-up.
    static void warmKnownProviders();

    // The trimmed key, from memory when it was read or set before. Never fails: no key, a blank
    // one or a keyring error gives nothing. Completes without suspending.
    static QCoro::Task<std::optional<ResolvedAuth>> resolve(QString id);

    // Whether a non-empty key is stored; answered from the status cache when it has the id.
    static bool hasKey(const QString& id);

    // Brings the caches in line with a change the caller has already written to the keyring.
    static void recordKeyChange(const Keychain::CommitAction& action, const QString& id);

    // For tests: what the caches hold (ids only for the keys), and a way back to empty caches.
    static QHash<QString, bool> cachedStatuses();
    static QStringList cachedKeyIDs();
    static void resetCachesForTesting();
};
