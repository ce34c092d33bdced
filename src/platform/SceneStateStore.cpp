/*
 * Holds values in memory and, in the JSON subclass, carries them to disk after a delay.
 * setString() updates the map, marks it dirty and calls schedulePersist(), which restarts a
 * single-shot timer; its timeout runs flush(), which hands the map to persist(). In the base class
 * both hooks do nothing, so the same path ends in memory.
 */
#include "platform/SceneStateStore.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>

QUOR_LOGGING_CATEGORY(lcScene, "SceneStateStore")

namespace {
SceneStateStore*& installedSceneStateStore()
{
    static SceneStateStore* store = nullptr;
    return store;
}
}

SceneStateStore::SceneStateStore(QObject* parent)
    : QObject(parent)
{
}

SceneStateStore::~SceneStateStore()
{
    // Without this, shared() would go on returning a destroyed store; cleared, it turns to the
    // fallback.
    if (installedSceneStateStore() == this)
        installedSceneStateStore() = nullptr;
}

SceneStateStore* SceneStateStore::shared()
{
    if (!installedSceneStateStore()) {
        static SceneStateStore fallback;
        installedSceneStateStore() = &fallback;
    }
    return installedSceneStateStore();
}

void SceneStateStore::install(SceneStateStore* store) { installedSceneStateStore() = store; }

QString SceneStateStore::string(const QString& key) const
{
    const QVariant value = m_values.value(key);
    // The type check keeps QVariant from converting: a stored number 5 reads as "", not "5".
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void SceneStateStore::setString(const QString& key, const QString& value)
{
    const QVariant stored = m_values.value(key);
    // An absent key has no string type, so setting it to "" still counts as a change.
    if (stored.typeId() == QMetaType::QString && stored.toString() == value)
        return;
    m_values.insert(key, value);
    m_dirty = true;
    schedulePersist();
    emit changed(key);
}

void SceneStateStore::flush()
{
    if (!m_dirty)
        return;
    // Cleared before persist(), so isWritePending() tells of changes not yet handed over, not of a
    // successful write.
    m_dirty = false;
    persist(m_values);
}

// Leaves m_dirty alone, so loading by itself causes no write.
void SceneStateStore::replaceAll(const QVariantMap& values) { m_values = values; }

void SceneStateStore::persist(const QVariantMap&) {}

JsonSceneStateStore::JsonSceneStateStore(QString filePath, int delayMs, QObject* parent)
    : SceneStateStore(parent), m_path(std::move(filePath))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &SceneStateStore::flush);

    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcScene, "load failed: %s", qPrintable(file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QStringList dropped;
    if (auto values = PreferenceStore::fromJson(bytes, &dropped)) {
        replaceAll(*values);
        // The values that do not decode are left out; the file as it was is kept before the next
        // write goes over it.
        if (!dropped.isEmpty())
            qCWarning(lcScene, "load: values that do not decode were left out; the file is kept as %s",
                      qPrintable(AtomicFile::keepCopy(m_path, bytes)));
        return;
    }
    const QString aside = AtomicFile::moveAside(m_path);
    qCWarning(lcScene, "load failed: the state file does not decode; kept aside as %s", qPrintable(aside));
}

JsonSceneStateStore::~JsonSceneStateStore()
{
    m_timer.stop();
    // Must happen here: in the base destructor persist() would resolve to the empty base version.
    flush();
}

QString JsonSceneStateStore::defaultPath()
{
    return QDir(AppPaths::state()).filePath(QStringLiteral("scene-state.json"));
}

// Starting a running timer restarts it: with 500 ms, changes at 0, 300 and 600 give one write at
// 1100.
void JsonSceneStateStore::schedulePersist() { m_timer.start(); }

void JsonSceneStateStore::persist(const QVariantMap& snapshot)
{
    // A direct flush() may come while the timer still runs.
    m_timer.stop();
    ++m_writes;
    QString error;
    if (AtomicFile::write(m_path, PreferenceStore::toJson(snapshot), &error)) {
        m_lastWriteError.clear();
        return;
    }
    m_lastWriteError = error;
    qCWarning(lcScene, "save failed: %s", qPrintable(error));
}
