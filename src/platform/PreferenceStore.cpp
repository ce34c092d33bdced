/*
 * Keeps typed preferences in a map in memory and, in the JSON store, mirrors the whole map to a
 * file after a change. A new value passes through normalized(), enters the map, goes to persist()
 * as part of a snapshot, and is announced by changed() last. encode() and decode() translate
 * between the stored types and tagged JSON and must stay in step. Two locks are taken in a fixed
 * order: persistMutex() around the change and its write, then m_mutex around the map alone, so
 * readers do not wait for the disk.
 */
#include "platform/PreferenceStore.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <atomic>
#include <cmath>

QUOR_LOGGING_CATEGORY(lcPrefs, "Preferences")

namespace {
std::atomic<PreferenceStore*> installedStore{nullptr};

// Serialises whole changes (value + file write) so the file always ends with the newest state.
QMutex& persistMutex()
{
    // One mutex for every store in the process. It is not recursive, so a persist() override that
    // called setValue() or remove() would deadlock.
    static QMutex mutex;
    return mutex;
}

// Wraps a value in an object whose single member is named after the type: the integer 5 becomes
// {"int": "5"}, the double 5.0 becomes {"double": 5}. decode() relies on exactly this shape.
QJsonValue encode(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return QJsonObject{{QStringLiteral("bool"), v.toBool()}};
    case QMetaType::LongLong:
        // As text: a double cannot carry every 64-bit integer.
        return QJsonObject{{QStringLiteral("int"), QString::number(v.toLongLong())}};
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d))
            return QJsonObject{{QStringLiteral("double"), d}};
        return QJsonObject{{QStringLiteral("double"), QString::number(d)}};
    }
    case QMetaType::QString:
        return QJsonObject{{QStringLiteral("string"), v.toString()}};
    case QMetaType::QByteArray:
        return QJsonObject{{QStringLiteral("bytes"), QString::fromLatin1(v.toByteArray().toBase64())}};
    case QMetaType::QVariantList: {
        QJsonArray items;
        for (const QVariant& item : v.toList())
            items.append(encode(item));
        return QJsonObject{{QStringLiteral("list"), items}};
    }
    case QMetaType::QVariantMap: {
        QJsonObject members;
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            members.insert(it.key(), encode(it.value()));
        return QJsonObject{{QStringLiteral("map"), members}};
    }
    default:
        // Null is not an object, so decode() would reject it; values that passed normalized() do
        // not get here.
        return QJsonValue();
    }
}

std::optional<QVariant> decode(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    // With two members the type would be ambiguous, so anything but a single tag counts as
    // undecodable.
    if (object.size() != 1)
        return std::nullopt;
    const QString tag = object.begin().key();
    const QJsonValue body = object.begin().value();
    if (tag == QLatin1String("bool") && body.isBool())
        return QVariant(body.toBool());
    if (tag == QLatin1String("int") && body.isString()) {
        bool ok = false;
        // Text outside the 64-bit range, such as "9223372036854775808", clears ok and is rejected
        // instead of being read as 0.
        const qint64 n = body.toString().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(n)) : std::nullopt;
    }
    if (tag == QLatin1String("double")) {
        if (body.isDouble())
            return QVariant(body.toDouble());
        if (body.isString()) {
            bool ok = false;
            const double d = body.toString().toDouble(&ok);
            return ok ? std::optional<QVariant>(QVariant(d)) : std::nullopt;
        }
        return std::nullopt;
    }
    if (tag == QLatin1String("string") && body.isString())
        return QVariant(body.toString());
    if (tag == QLatin1String("bytes") && body.isString()) {
        auto result = QByteArray::fromBase64Encoding(body.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return result ? std::optional<QVariant>(QVariant(*result)) : std::nullopt;
    }
    if (tag == QLatin1String("list") && body.isArray()) {
        QVariantList items;
        for (const QJsonValue& item : body.toArray()) {
            auto value = decode(item);
            // One bad item fails the list and, through the recursion, the top-level key above it,
            // so a list is not loaded with items missing and positions shifted.
            if (!value)
                return std::nullopt;
            items.append(*value);
        }
        return QVariant(items);
    }
    if (tag == QLatin1String("map") && body.isObject()) {
        QVariantMap map;
        const QJsonObject members = body.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            auto value = decode(it.value());
            if (!value)
                return std::nullopt;
            map.insert(it.key(), *value);
        }
        return QVariant(map);
    }
    return std::nullopt;
}
}

PreferenceStore::PreferenceStore(QObject* parent) : QObject(parent) {}

PreferenceStore* PreferenceStore::shared()
{
    if (PreferenceStore* store = installedStore.load())
        return store;
    // Built once, on the first call that finds nothing installed. The exchange succeeds only while
    // the slot is still null, so a store installed meanwhile by another thread wins.
    static PreferenceStore* fallback = [] {
        auto* store = new PreferenceStore();
        PreferenceStore* expected = nullptr;
        installedStore.compare_exchange_strong(expected, store);
        return store;
    }();
    PreferenceStore* store = installedStore.load();
    // After install(nullptr) the slot is empty although the static is already built; the fallback
    // is then returned directly, so the result is not null.
    return store ? store : fallback;
}

void PreferenceStore::install(PreferenceStore* store) { installedStore.store(store); }

// Reduces the input to the types that encode() handles and the typed getters compare against.
// Without it an int would be held as Int, and intValue(), which asks for LongLong, would report it
// absent.
QVariant PreferenceStore::normalized(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Float:
        return QVariant(static_cast<double>(value.toFloat()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        // qint64 ends at 9223372036854775807; a larger unsigned value would turn negative in the
        // cast, so it is refused.
        if (n > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return {};
        return QVariant(static_cast<qint64>(n));
    }
    case QMetaType::QStringList: {
        QVariantList items;
        for (const QString& s : value.toStringList())
            items.append(s);
        return QVariant(items);
    }
    case QMetaType::QVariantList: {
        QVariantList items;
        for (const QVariant& item : value.toList()) {
            QVariant n = normalized(item);
            // One unsupported item refuses the whole container, so setValue() stores it complete
            // or leaves the old value alone.
            if (!n.isValid())
                return {};
            items.append(n);
        }
        return QVariant(items);
    }
    case QMetaType::QVariantMap: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            QVariant n = normalized(it.value());
            if (!n.isValid())
                return {};
            map.insert(it.key(), n);
        }
        return QVariant(map);
    }
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash source = value.toHash();
        for (auto it = source.begin(); it != source.end(); ++it) {
            QVariant n = normalized(it.value());
            if (!n.isValid())
                return {};
            map.insert(it.key(), n);
        }
        return QVariant(map);
    }
    default:
        return {};
    }
}

QVariant PreferenceStore::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

bool PreferenceStore::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key);
}

QStringList PreferenceStore::keys() const
{
    QMutexLocker lock(&m_mutex);
    return m_values.keys();
}

bool PreferenceStore::setValue(const QString& key, const QVariant& value)
{
    QVariant stored = normalized(value);
    if (!stored.isValid()) {
        qCWarning(lcPrefs, "set refused: unsupported value type for %s", qPrintable(key));
        return false;
    }
    {
        // Held from the change until its write is done. Otherwise one thread could take a snapshot
        // with x = 1, another store and write x = 2, and the first then write its older state
        // last.
        QMutexLocker order(&persistMutex());
        QVariantMap snapshot;
        {
            QMutexLocker lock(&m_mutex);
            // The old value is not compared: setting an equal one still calls persist() and emits
            // changed().
            m_values.insert(key, stored);
            snapshot = m_values;
        }
        persist(snapshot);
    }
    // Emitted with both mutexes released, so a directly connected slot may read or change the
    // store without deadlocking.
    emit changed(key);
    return true;
}

void PreferenceStore::remove(const QString& key)
{
    {
        QMutexLocker order(&persistMutex());
        QVariantMap snapshot;
        {
            QMutexLocker lock(&m_mutex);
            // Removing an absent key ends here, with no write and no signal.
            if (!m_values.remove(key))
                return;
            snapshot = m_values;
        }
        persist(snapshot);
    }
    emit changed(key);
}

void PreferenceStore::persist(const QVariantMap&) {}

void PreferenceStore::replaceAll(const QVariantMap& values)
{
    QMutexLocker lock(&m_mutex);
    // Taken as they are, without normalized(), so the caller must pass the stored types, as
    // fromJson() returns them.
    m_values = values;
}

namespace {
// The stored value when it has exactly the given type.
template <typename T>
std::optional<T> typed(const QVariant& v, QMetaType::Type type)
{
    // The type id is compared because QVariant converts freely: value<bool>() on the integer 1
    // would give true although no bool was stored.
    if (v.metaType().id() == type)
        return v.value<T>();
    return std::nullopt;
}
}

std::optional<bool> PreferenceStore::boolValue(const QString& key) const { return typed<bool>(value(key), QMetaType::Bool); }
std::optional<qint64> PreferenceStore::intValue(const QString& key) const { return typed<qint64>(value(key), QMetaType::LongLong); }
std::optional<QString> PreferenceStore::stringValue(const QString& key) const { return typed<QString>(value(key), QMetaType::QString); }
std::optional<QByteArray> PreferenceStore::bytesValue(const QString& key) const { return typed<QByteArray>(value(key), QMetaType::QByteArray); }
std::optional<QVariantList> PreferenceStore::listValue(const QString& key) const { return typed<QVariantList>(value(key), QMetaType::QVariantList); }
std::optional<QVariantMap> PreferenceStore::mapValue(const QString& key) const { return typed<QVariantMap>(value(key), QMetaType::QVariantMap); }

std::optional<double> PreferenceStore::doubleValue(const QString& key) const
{
    const QVariant v = value(key);
    // The integer 3 reads as 3.0. Beyond 2^53 the conversion can round: 9007199254740993 becomes
    // 9007199254740992.
    if (auto integer = typed<qint64>(v, QMetaType::LongLong))
        return static_cast<double>(*integer);
    return typed<double>(v, QMetaType::Double);
}

std::optional<QStringList> PreferenceStore::stringListValue(const QString& key) const
{
    auto list = listValue(key);
    if (!list)
        return std::nullopt;
    QStringList out;
    // An empty list passes and gives an empty QStringList, which differs from absent.
    for (const QVariant& item : *list) {
        if (item.metaType().id() != QMetaType::QString)
            return std::nullopt;
        out.append(item.toString());
    }
    return out;
}

QByteArray PreferenceStore::toJson(const QVariantMap& values)
{
    QJsonObject members;
    for (auto it = values.begin(); it != values.end(); ++it)
        members.insert(it.key(), encode(it.value()));
    QJsonObject root{{QStringLiteral("format"), 1}, {QStringLiteral("values"), members}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QVariantMap> PreferenceStore::fromJson(const QByteArray& bytes, QStringList* dropped)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    // A missing format reads as 0 and is refused like any other number but 1, so this check and
    // the number in toJson() must change together.
    if (root.value(QStringLiteral("format")).toInt(0) != 1 || !root.value(QStringLiteral("values")).isObject())
        return std::nullopt;
    QVariantMap values;
    const QJsonObject members = root.value(QStringLiteral("values")).toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        // One value that does not decode costs that value alone, never every other setting.
        if (auto value = decode(it.value()))
            values.insert(it.key(), *value);
        else if (dropped)
            dropped->append(it.key());
    }
    return values;
}

JsonPreferenceStore::JsonPreferenceStore(QString filePath, QObject* parent)
    : PreferenceStore(parent), m_path(std::move(filePath))
{
    AtomicFile::removeLeftoversOf(m_path);
    QFile file(m_path);
    if (!file.exists())
        return;
    std::optional<QVariantMap> values;
    QStringList dropped;
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        file.close();
        values = fromJson(bytes, &dropped);
    } else {
        qCWarning(lcPrefs, "load failed: %s", qPrintable(file.errorString()));
    }
    if (!values) {
        // Moved, not left: the first change would otherwise write over what it held.
        const QString kept = AtomicFile::moveAside(m_path);
        qCWarning(lcPrefs, "load failed: the settings file does not decode; kept aside as %s", qPrintable(kept));
        setLoadLoss({true, {}, kept});
        return;
    }
    replaceAll(*values);
    if (dropped.isEmpty())
        return;
    // The file as it was keeps each dropped value with its key. Once that copy is safe the file
    // is written without them, so the next start reads it whole and keeps no second copy.
    const QString kept = AtomicFile::keepCopy(m_path, bytes);
    qCWarning(lcPrefs, "load: %lld values did not decode and were left out (%s); the file as it was is kept as %s",
              static_cast<long long>(dropped.size()), qPrintable(dropped.join(QStringLiteral(", "))), qPrintable(kept));
    // Without a copy the file is left alone here, as it is then the only holder of the dropped
    // values. The class is final, so this virtual call reaches its own override even inside the
    // constructor.
    if (!kept.isEmpty())
        persist(*values);
    setLoadLoss({false, dropped, kept});
}

QString JsonPreferenceStore::defaultPath()
{
    return QDir(AppPaths::config()).filePath(QStringLiteral("preferences.json"));
}

QString JsonPreferenceStore::lastWriteError() const
{
    QMutexLocker lock(&m_writeMutex);
    return m_lastWriteError;
}

void JsonPreferenceStore::persist(const QVariantMap& snapshot)
{
    QString error;
    const bool ok = AtomicFile::write(m_path, toJson(snapshot), &error);
    // Guards only the error text, so lastWriteError() does not wait for a write in progress.
    QMutexLocker lock(&m_writeMutex);
    // A failed save does not undo the change in memory. Each save holds the complete map, so the
    // next one that succeeds catches up and clears the error.
    m_lastWriteError = ok ? QString() : error;
    if (!ok)
        qCWarning(lcPrefs, "save failed: %s", qPrintable(error));
}
