/*
 * Keeps a table of texts in memory, keyed by provider and model, and mirrors it to one JSON object
 * of strings. Construction loads the file; from then on lookups touch only the table, while a
 * change goes into the table first and then rewrites the whole file. If an existing file could not
 * be loaded, a flag makes the next write move it aside before anything replaces it.
 */
#include "engine/ModelMemoryStore.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBoundaryFinder>

QUOR_LOGGING_CATEGORY(lcModelMemory, "ModelMemory")

namespace {
ModelMemoryStore* installedMemoryStore = nullptr;

// Counts grapheme clusters, so an emoji made of several UTF-16 units counts as one and is not cut
// in half. At the end of the 2000th cluster, position() is the number of UTF-16 units to keep; a
// shorter text runs out of boundaries first and comes back whole.
QString clipped(const QString& text)
{
    const QString trimmed = text.trimmed();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    int count = 0;
    while (graphemes.toNextBoundary() != -1) {
        if (++count == ModelMemoryStore::MaxCharacters)
            return trimmed.left(int(graphemes.position()));
    }
    return trimmed;
}
}

ModelMemoryStore::ModelMemoryStore(QString filePath, QObject* parent)
    : QObject(parent)
    , m_path(std::move(filePath))
{
    AtomicFile::removeLeftoversOf(m_path);
    load();
}

QString ModelMemoryStore::defaultPath()
{
    return QDir(AppPaths::documents()).filePath(QStringLiteral("Mirelo_ModelMemory.json"));
}

QString ModelMemoryStore::key(const QString& providerID, const QString& modelID)
{
    return providerID + QStringLiteral("::") + modelID;
}

ModelMemoryStore* ModelMemoryStore::shared()
{
    if (!installedMemoryStore)
        installedMemoryStore = new ModelMemoryStore();
    return installedMemoryStore;
}

void ModelMemoryStore::install(ModelMemoryStore* store) { installedMemoryStore = store; }

QString ModelMemoryStore::memory(const QString& providerID, const QString& modelID) const
{
    return m_cache.value(key(providerID, modelID));
}

bool ModelMemoryStore::hasMemory(const QString& providerID, const QString& modelID) const
{
    return !memory(providerID, modelID).isEmpty();
}

bool ModelMemoryStore::setMemory(const QString& text, const QString& providerID, const QString& modelID)
{
    const QString value = clipped(text);
    if (value.isEmpty())
        m_cache.remove(key(providerID, modelID));
    else
        m_cache.insert(key(providerID, modelID), value);
    // The revision moves only after the file is written, so a false return comes without a signal
    // although memory() already gives the new text.
    if (!persist())
        return false;
    ++m_revision;
    emit revisionChanged();
    return true;
}

void ModelMemoryStore::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    const bool opened = file.open(QIODevice::ReadOnly);
    const QJsonDocument document = opened ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
    QHash<QString, QString> table;
    bool readable = document.isObject();
    const QJsonObject object = document.object();
    // One value that is not a string rejects the whole file: the loop ends, the partly filled
    // table is dropped and m_cache stays empty.
    for (auto it = object.begin(); readable && it != object.end(); ++it) {
        readable = it.value().isString();
        table.insert(it.key(), it.value().toString());
    }
    if (readable)
        m_cache = std::move(table);
    else
        m_keepUnreadableFile = true;
}

bool ModelMemoryStore::persist()
{
    if (m_keepUnreadableFile) {
        // Whatever the unreadable file holds may be the only copy of the user's instructions.
        const QString kept = AtomicFile::moveAside(m_path);
        // An empty name with no file left means there is nothing to preserve, so the write goes
        // on. If the file is still there, the flag stays set and the next change tries the move
        // again.
        if (kept.isEmpty() && QFile::exists(m_path)) {
            qCCritical(lcModelMemory, "persist failed: %s", "the unreadable file could not be kept aside");
            return false;
        }
        if (!kept.isEmpty())
            qCWarning(lcModelMemory, "kept an unreadable instructions file as %s", qUtf8Printable(kept));
        m_keepUnreadableFile = false;
    }
    QJsonObject object;
    for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it)
        object.insert(it.key(), it.value());
    QString error;
    if (!AtomicFile::write(m_path, QJsonDocument(object).toJson(QJsonDocument::Compact), &error)) {
        qCCritical(lcModelMemory, "persist failed: %s", qUtf8Printable(error));
        return false;
    }
    return true;
}
