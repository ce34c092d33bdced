#include "platform/KeychainStore.h"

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

QString takeError(GError*& error)
{
    if (!error)
        return QStringLiteral("keyring unavailable");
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

void KeychainStore::install(KeychainStore* store) { installedKeychain.store(store); }

KeychainStore::ReadResult SecretServiceKeychainStore::read(const QString& service, const QString& account)
{
    GError* error = nullptr;
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    SecretValue* value = secret_password_lookup_binary_sync(schema(), nullptr, &error,
                                                           "service", s.constData(),
                                                           "account", a.constData(), nullptr);
    if (error) {
        ReadResult result{Status::Failure, {}, takeError(error)};
        qCWarning(lcKeyring, "read failed: %s", qPrintable(result.error));
        return result;
    }
    if (!value)
        return {Status::NotFound, {}, {}};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    QByteArray data(bytes, static_cast<qsizetype>(length));
    secret_value_unref(value);
    return {Status::Success, data, {}};
}

KeychainStore::WriteResult SecretServiceKeychainStore::write(const QString& service, const QString& account,
                                                              const QByteArray& data)
{
    GError* error = nullptr;
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    const QByteArray label = (service + QLatin1Char('/') + account).toUtf8();
    SecretValue* value = secret_value_new(data.constData(), data.size(), "text/plain");
    // Storing under the same attributes replaces the existing item's secret in place.
    const gboolean ok = secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                          value, nullptr, &error,
                                                          "service", s.constData(),
                                                          "account", a.constData(), nullptr);
    secret_value_unref(value);
    if (!ok || error) {
        WriteResult result{Status::Failure, takeError(error)};
        qCWarning(lcKeyring, "write failed: %s", qPrintable(result.error));
        return result;
    }
    return {Status::Success, {}};
}

KeychainStore::WriteResult SecretServiceKeychainStore::remove(const QString& service, const QString& account)
{
    GError* error = nullptr;
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    const gboolean removed = secret_password_clear_sync(schema(), nullptr, &error,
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
    GError* error = nullptr;
    const QByteArray s = service.toUtf8();
    // No SECRET_SEARCH_UNLOCK: listing must never prompt the user.
    GList* items = secret_password_search_sync(schema(), SECRET_SEARCH_ALL, nullptr, &error,
                                               "service", s.constData(), nullptr);
    if (error) {
        ListResult result{Status::Failure, {}, takeError(error)};
        qCWarning(lcKeyring, "list failed: %s", qPrintable(result.error));
        return result;
    }
    ListResult result{items ? Status::Success : Status::NotFound, {}, {}};
    for (GList* node = items; node; node = node->next) {
        auto* retrievable = static_cast<SecretRetrievable*>(node->data);
        GHashTable* attributes = secret_retrievable_get_attributes(retrievable);
        if (attributes) {
            if (const auto* account = static_cast<const gchar*>(g_hash_table_lookup(attributes, "account")))
                result.accounts.append(QString::fromUtf8(account));
            g_hash_table_unref(attributes);
        }
    }
    g_list_free_full(items, g_object_unref);
    return result;
}

bool SecretServiceKeychainStore::isAvailable()
{
    static const QString secrets = QStringLiteral("org.freedesktop.secrets");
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
    if (ownBus)
        QDBusConnection::disconnectFromBus(name);
    return available;
}

KeychainStore::ReadResult MemoryKeychainStore::read(const QString& service, const QString& account)
{
    if (unavailable)
        return {Status::Failure, {}, QStringLiteral("no keyring")};
    ++readCount;
    if (failReads)
        return {Status::Failure, {}, QStringLiteral("simulated keyring failure")};
    QMutexLocker lock(&m_mutex);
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
    auto& items = m_items[service];
    for (auto& item : items)
        if (item.first == account) {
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
    if (failWrites)
        return {Status::Failure, QStringLiteral("simulated keyring failure")};
    QMutexLocker lock(&m_mutex);
    auto& items = m_items[service];
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].first == account) {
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
    if (!result.accounts.isEmpty())
        result.status = Status::Success;
    return result;
}
