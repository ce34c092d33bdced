#include "chat/ProviderCredentials.h"

#include "chat/ProviderID.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {
struct Caches {
    QMutex lock;
    QHash<QString, bool> status;
    QHash<QString, QString> tokens;
};

Caches& caches()
{
    static Caches instance;
    return instance;
}

void setStatus(const QString& id, bool present)
{
    Caches& c = caches();
    QMutexLocker locker(&c.lock);
    c.status.insert(id, present);
}

template <typename Value>
std::optional<Value> lookup(const QHash<QString, Value> Caches::*cache, const QString& id)
{
    Caches& c = caches();
    QMutexLocker locker(&c.lock);
    const auto& map = c.*cache;
    const auto it = map.constFind(id);
    if (it == map.constEnd())
        return std::nullopt;
    return *it;
}

void setToken(const QString& id, const QString& key)
{
    Caches& c = caches();
    QMutexLocker locker(&c.lock);
    c.tokens.insert(id, key);
}

void dropToken(const QString& id)
{
    Caches& c = caches();
    QMutexLocker locker(&c.lock);
    c.tokens.remove(id);
}

// The trimmed stored key (possibly empty), or nothing when the keyring could not be asked.
// A keyring failure is not remembered as "no key": one transient error would otherwise hide a
// stored key for the rest of the process.
std::optional<QString> readTrimmedKey(const QString& id)
{
    Keychain::Status status = Keychain::Status::Failure;
    const auto text = Keychain::copyString(ProviderID::keyName(id), Keychain::SyncScope::Local, &status);
    if (status == Keychain::Status::Failure)
        return std::nullopt;
    return text.value_or(QString()).trimmed();
}
}

void ProviderCredentials::warmKnownProviders()
{
    Keychain::Status status = Keychain::Status::Failure;
    const QStringList accounts = Keychain::copyAccounts(Keychain::SyncScope::Local, &status);
    // Statuses learnt from a failed listing would all read "no key"; leaving them unknown lets
    // hasKey ask the keyring per id instead.
    if (status == Keychain::Status::Failure)
        return;
    const QSet<QString> present(accounts.cbegin(), accounts.cend());
    // The listing may be older than a status learnt meanwhile on the main thread (a key saved or
    // removed, a key read): that one is newer, and a stale "no key" would show a provider the
    // user just connected as disconnected. Only unknown statuses are filled.
    Caches& c = caches();
    QMutexLocker locker(&c.lock);
    for (const QString& id : ProviderID::allKnown()) {
        if (ProviderID::needsKey(id) && !c.status.contains(id))
            c.status.insert(id, present.contains(ProviderID::keyName(id)));
    }
}

QCoro::Task<std::optional<ResolvedAuth>> ProviderCredentials::resolve(QString id)
{
    if (const auto cached = lookup(&Caches::tokens, id)) {
        setStatus(id, true);
        co_return ResolvedAuth{*cached};
    }
    const auto key = readTrimmedKey(id);
    if (!key)
        co_return std::nullopt;
    if (!key->isEmpty()) {
        setToken(id, *key);
        setStatus(id, true);
        co_return ResolvedAuth{*key};
    }
    dropToken(id);
    setStatus(id, false);
    co_return std::nullopt;
}

bool ProviderCredentials::hasKey(const QString& id)
{
    if (const auto cached = lookup(&Caches::status, id))
        return *cached;
    const auto key = readTrimmedKey(id);
    if (!key)
        return false;
    const bool present = !key->isEmpty();
    setStatus(id, present);
    return present;
}

void ProviderCredentials::recordKeyChange(const Keychain::CommitAction& action, const QString& id)
{
    switch (action.kind()) {
    case Keychain::CommitAction::Kind::Delete:
        dropToken(id);
        setStatus(id, false);
        break;
    case Keychain::CommitAction::Kind::Store:
        setToken(id, action.value());
        setStatus(id, true);
        break;
    case Keychain::CommitAction::Kind::Unchanged:
        break;
    }
}

QHash<QString, bool> ProviderCredentials::cachedStatuses()
{
    Caches& c = caches();
    QMutexLocker locker(&c.lock);
    return c.status;
}

QStringList ProviderCredentials::cachedKeyIDs()
{
    Caches& c = caches();
    QMutexLocker locker(&c.lock);
    QStringList ids = c.tokens.keys();
    ids.sort();
    return ids;
}

void ProviderCredentials::resetCachesForTesting()
{
    Caches& c = caches();
    QMutexLocker locker(&c.lock);
    c.status.clear();
    c.tokens.clear();
}
