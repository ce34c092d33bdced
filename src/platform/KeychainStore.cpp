/*
 * Keeps secrets by service and account, either in the desktop's secret service through libsecret
 * or in memory with failures that can be switched on. The libsecret calls share one pattern: fetch
 * the lazily opened function table, give up with Failure when there is none, make a blocking call,
 * then turn its GError into a status and a message. An item that does not exist is reported as
 * NotFound, apart from Failure, so callers can tell an empty keyring from a broken one. The
 * availability probe asks only the bus and needs neither the library nor a stored item.
 */
#include "platform/KeychainStore.h"

#include "platform/LibraryFunctions.h"
#include "platform/Logging.h"

#include <QAtomicInteger>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QMutexLocker>

// GLib headers use "signals" as a struct member; Qt defines it as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

QUOR_LOGGING_CATEGORY(lcKeyring, "Keychain")

namespace {
std::atomic<KeychainStore*> installedKeychain{nullptr};

// With SECRET_SCHEMA_NONE the schema's name takes part in matching along with the attributes.
// Changing the name or either attribute key would therefore leave items stored earlier unfound.
// The null entry ends the attribute list.
const SecretSchema* schema()
{
    static const SecretSchema value = {
        QUORSPAN_APP_ID ".Secret",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &value;
}

// The secret service's client library (with GIO and the libraries behind it) is opened on the
// first keyring call; these are the functions the store calls, each bound by its own name.
#define QUORSPAN_SECRET_FUNCTIONS(X) \
    X(secret_password_lookup_binary_sync) \
    X(secret_value_get) \
    X(secret_value_unref) \
    X(secret_value_new) \
    X(secret_password_store_binary_sync) \
    X(secret_password_clear_sync) \
    X(secret_password_search_sync) \
    X(secret_retrievable_get_attributes) \
    X(g_object_unref)

// Holds one pointer per listed function, typed from the header's own declaration, so a call with
// wrong arguments still fails to compile. The leading "::" is needed because the member takes the
// same name as the function.
struct Secret {
#define QUORSPAN_SECRET_MEMBER(name) decltype(&::name) name = nullptr;
    QUORSPAN_SECRET_FUNCTIONS(QUORSPAN_SECRET_MEMBER)
#undef QUORSPAN_SECRET_MEMBER
};

// The library's functions; none when it or one of them is missing.
const Secret* secret()
{
    // Runs once, and a failure is remembered too: the warning appears a single time, and a library
    // installed later is picked up only after a restart.
    static const Secret* const loaded = [] {
        const Secret* functions =
            LibraryFunctions::open<Secret>("libsecret-1.so.0", [](Secret& library, const auto& bind) {
#define QUORSPAN_SECRET_BIND(name) bind(library.name, #name);
                QUORSPAN_SECRET_FUNCTIONS(QUORSPAN_SECRET_BIND)
#undef QUORSPAN_SECRET_BIND
            });
        if (!functions)
            qCWarning(lcKeyring, "the secret service's client library cannot be opened");
        return functions;
    }();
    return loaded;
}

QString unavailable() { return QStringLiteral("keyring unavailable"); }

// Turns the error into text, then frees it and nulls the caller's pointer, so the caller must not
// free it again. A call that failed without setting an error gets the general message.
QString takeError(GError*& error)
{
    if (!error)
        return unavailable();
    QString message = QString::fromUtf8(error->message);
    g_clear_error(&error);
    return message;
}
}

KeychainStore* KeychainStore::shared()
{
    if (KeychainStore* store = installedKeychain.load())
        return store;
    static SecretServiceKeychainStore desktop;
    return &desktop;
}

// Stores the bare pointer, so the store must outlive every use made through shared().
void KeychainStore::install(KeychainStore* store) { installedKeychain.store(store); }

KeychainStore::ReadResult SecretServiceKeychainStore::read(const QString& service, const QString& account)
{
    const Secret* api = secret();
    if (!api)
        return {Status::Failure, {}, unavailable()};
    GError* error = nullptr;
    // Named locals keep the UTF-8 bytes alive through the call, which receives only raw pointers.
    // The attribute pairs are variadic and must end with a null.
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    SecretValue* value = api->secret_password_lookup_binary_sync(schema(), nullptr, &error,
                                                           "service", s.constData(),
                                                           "account", a.constData(), nullptr);
    // Checked before the value, because a null value means "no such item" only when no error was
    // set.
    if (error) {
        ReadResult result{Status::Failure, {}, takeError(error)};
        qCWarning(lcKeyring, "read failed: %s", qPrintable(result.error));
        return result;
    }
    if (!value)
        return {Status::NotFound, {}, {}};
    gsize length = 0;
    const gchar* bytes = api->secret_value_get(value, &length);
    // The bytes belong to `value`, so they are copied before the reference is dropped. The
    // explicit length keeps data with zero bytes whole.
    QByteArray data(bytes, static_cast<qsizetype>(length));
    api->secret_value_unref(value);
    return {Status::Success, data, {}};
}

KeychainStore::WriteResult SecretServiceKeychainStore::write(const QString& service, const QString& account,
                                                              const QByteArray& data)
{
    const Secret* api = secret();
    if (!api)
        return {Status::Failure, unavailable()};
    GError* error = nullptr;
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    // For display in keyring tools, such as "chat/main" for service "chat" and account "main";
    // lookups go by the attributes instead.
    const QByteArray label = (service + QLatin1Char('/') + account).toUtf8();
    SecretValue* value = api->secret_value_new(data.constData(), data.size(), "text/plain");
    // Storing under the same attributes replaces the existing item's secret in place.
    const gboolean ok = api->secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                          value, nullptr, &error,
                                                          "service", s.constData(),
                                                          "account", a.constData(), nullptr);
    // Dropped before the result is examined, so success and failure release it alike.
    api->secret_value_unref(value);
    if (!ok || error) {
        WriteResult result{Status::Failure, takeError(error)};
        qCWarning(lcKeyring, "write failed: %s", qPrintable(result.error));
        return result;
    }
    return {Status::Success, {}};
}

KeychainStore::WriteResult SecretServiceKeychainStore::remove(const QString& service, const QString& account)
{
    const Secret* api = secret();
    if (!api)
        return {Status::Failure, unavailable()};
    GError* error = nullptr;
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    // False without an error means that nothing matched, which becomes NotFound below.
    const gboolean removed = api->secret_password_clear_sync(schema(), nullptr, &error,
                                                        "service", s.constData(),
                                                        "account", a.constData(), nullptr);
    if (error) {
        WriteResult result{Status::Failure, takeError(error)};
        qCWarning(lcKeyring, "delete failed: %s", qPrintable(result.error));
        return result;
    }
    return {removed ? Status::Success : Status::NotFound, {}};
}

KeychainStore::ListResult SecretServiceKeychainStore::accounts(const QString& service)
{
    const Secret* api = secret();
    if (!api)
        return {Status::Failure, {}, unavailable()};
    GError* error = nullptr;
    const QByteArray s = service.toUtf8();
    // No SECRET_SEARCH_UNLOCK: listing must never prompt the user.
    GList* items = api->secret_password_search_sync(schema(), SECRET_SEARCH_ALL, nullptr, &error,
                                               "service", s.constData(), nullptr);
    if (error) {
        ListResult result{Status::Failure, {}, takeError(error)};
        qCWarning(lcKeyring, "list failed: %s", qPrintable(result.error));
        return result;
    }
    // GLib represents an empty list as null, so a null here, with no error, means no item matched.
    ListResult result{items ? Status::Success : Status::NotFound, {}, {}};
    for (GList* node = items; node; node = node->next) {
        auto* retrievable = static_cast<SecretRetrievable*>(node->data);
        GHashTable* attributes = api->secret_retrievable_get_attributes(retrievable);
        if (attributes) {
            if (const auto* account = static_cast<const gchar*>(g_hash_table_lookup(attributes, "account")))
                result.accounts.append(QString::fromUtf8(account));
            // The account string belongs to this table, so the table is released only after the
            // text has been copied into the result.
            g_hash_table_unref(attributes);
        }
    }
    // Frees the list nodes and drops the reference held on each item, so it has to follow the
    // loop. The unref function comes from the same loaded table as the other calls.
    g_list_free_full(items, api->g_object_unref);
    return result;
}

// Finds out whether a secret service is running or could be started, without reading an item. With
// a bus address set, it opens a connection of its own for the probe; otherwise it uses the shared
// session bus.
bool SecretServiceKeychainStore::isAvailable()
{
    static const QString secrets = QStringLiteral("org.freedesktop.secrets");
    // Gives each probe its own connection name, "quorspan-keyring-probe-0", then "-1" and so on.
    // Qt hands back the existing connection for a name already in use, so overlapping probes would
    // otherwise share one, and the first to finish would disconnect it.
    static QAtomicInteger<int> counter;
    const bool ownBus = !m_busAddress.isEmpty();
    const QString name = QStringLiteral("quorspan-keyring-probe-%1").arg(counter.fetchAndAddRelaxed(1));
    QDBusConnection bus = ownBus ? QDBusConnection::connectToBus(m_busAddress, name) : QDBusConnection::sessionBus();
    bool available = false;
    if (bus.isConnected() && bus.interface()) {
        const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(secrets);
        available = registered.isValid() && registered.value();
        if (!available) {
            // A keyring the bus starts on first use counts as present.
            const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
            available = activatable.isValid() && activatable.value().contains(secrets);
        }
    }
    // Only the private connection is dropped; the session bus is shared with the rest of the
    // process.
    if (ownBus)
        QDBusConnection::disconnectFromBus(name);
    return available;
}

KeychainStore::ReadResult MemoryKeychainStore::read(const QString& service, const QString& account)
{
    if (unavailable)
        return {Status::Failure, {}, QStringLiteral("no keyring")};
    // Counted after the `unavailable` test and before the simulated failure: a read without a
    // keyring leaves the count alone, while a failing one adds to it.
    ++readCount;
    if (failReads)
        return {Status::Failure, {}, QStringLiteral("simulated keyring failure")};
    QMutexLocker lock(&m_mutex);
    // value() gives an empty list for an unknown service, so looking something up adds no entry.
    for (const auto& item : m_items.value(service))
        if (item.first == account)
            return {Status::Success, item.second, {}};
    return {Status::NotFound, {}, {}};
}

KeychainStore::WriteResult MemoryKeychainStore::write(const QString& service, const QString& account,
                                                       const QByteArray& data)
{
    if (unavailable)
        return {Status::Failure, QStringLiteral("no keyring")};
    if (failWrites)
        return {Status::Failure, QStringLiteral("simulated keyring failure")};
    QMutexLocker lock(&m_mutex);
    // A reference into the shared map, so the lock must be held until the last use of it.
    auto& items = m_items[service];
    for (auto& item : items)
        if (item.first == account) {
            // Overwriting in place keeps one entry per account and its position in the listing.
            item.second = data;
            return {Status::Success, {}};
        }
    items.append({account, data});
    return {Status::Success, {}};
}

KeychainStore::WriteResult MemoryKeychainStore::remove(const QString& service, const QString& account)
{
    if (unavailable)
        return {Status::Failure, QStringLiteral("no keyring")};
    // Removal has no switch of its own; it fails together with writes.
    if (failWrites)
        return {Status::Failure, QStringLiteral("simulated keyring failure")};
    QMutexLocker lock(&m_mutex);
    auto& items = m_items[service];
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].first == account) {
            // Removing shifts the later entries, so the loop ends here. write() keeps accounts
            // unique, so there is no second match to look for.
            items.removeAt(i);
            return {Status::Success, {}};
        }
    return {Status::NotFound, {}};
}

KeychainStore::ListResult MemoryKeychainStore::accounts(const QString& service)
{
    if (unavailable)
        return {Status::Failure, {}, QStringLiteral("no keyring")};
    ++listCount;
    if (failLists)
        return {Status::Failure, {}, QStringLiteral("simulated keyring failure")};
    QMutexLocker lock(&m_mutex);
    ListResult result{Status::NotFound, {}, {}};
    for (const auto& item : m_items.value(service))
        result.accounts.append(item.first);
    // Judged by the accounts collected: a service whose last account was removed still has an
    // empty list in the map and must read as NotFound.
    if (!result.accounts.isEmpty())
        result.status = Status::Success;
    return result;
}
