#include "engine/ConversationStore.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"
#include "platform/PreferenceStore.h"
#include "platform/SyncFolder.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cerrno>

QUOR_LOGGING_CATEGORY(lcConversationStore, "ConversationStore")

namespace {
ConversationStore* installedStore = nullptr;

const QString Extension = QStringLiteral(".json");

// Gives files that carry no id of their own a stable one, so that reading one twice does not
// make two conversations of it.
const QUuid FileNameNamespace = QUuid::fromString(QStringLiteral("6f1c2a9e-5d4b-4e83-9a57-3c0d8b2e71f4"));

QUuid idFromFileName(const QString& name)
{
    const QUuid id = QUuid::fromString(QStringView(name).chopped(Extension.size()));
    return id.isNull() ? QUuid::createUuidV5(FileNameNamespace, name) : id;
}

// The names this store writes, "<UPPER-CASE UUID>.json", and nothing else.
bool isOwnFileName(QStringView name)
{
    if (!name.endsWith(Extension))
        return false;
    const QUuid id = QUuid::fromString(name.chopped(Extension.size()));
    return !id.isNull() && ConversationStore::fileName(id) == name;
}

QByteArray encoded(const SavedConversation& record)
{
    return QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
}

template <typename Keep>
QList<SavedConversation> keptWhere(const QList<SavedConversation>& records, Keep keep)
{
    QList<SavedConversation> out;
    std::copy_if(records.begin(), records.end(), std::back_inserter(out), keep);
    return out;
}

QDateTime pinKey(const SavedConversation& record) { return record.pinnedAt.value_or(record.date); }

bool comesBefore(const SavedConversation& a, const SavedConversation& b)
{
    if (a.isArchived != b.isArchived)
        return !a.isArchived;
    if (a.isPinned != b.isPinned)
        return a.isPinned;
    if (a.isPinned) {
        const QDateTime keyA = pinKey(a);
        const QDateTime keyB = pinKey(b);
        if (keyA != keyB)
            return keyA > keyB;
    }
    return a.date > b.date;
}
}

ConversationStore::ConversationStore(QObject* parent)
    : ConversationStore(defaultLocalFolder(), PreferenceStore::shared(), SyncFolder::shared(), parent)
{
}

ConversationStore::ConversationStore(QString localFolder, PreferenceStore* preferences, SyncFolder* syncFolder,
                                     QObject* parent)
    : QObject(parent)
    , m_localFolder(std::move(localFolder))
    , m_preferences(preferences ? preferences : PreferenceStore::shared())
    , m_sync(syncFolder ? syncFolder : SyncFolder::shared())
{
    AtomicFile::removeLeftovers(m_localFolder, isOwnFileName);
    loadAll();
    connect(m_preferences, &PreferenceStore::changed, this, [this](const QString& key) {
        if (key == SyncPreferenceKey)
            emit iCloudChatSyncEnabledChanged();
    });
    connect(m_sync, &SyncFolder::changed, this, [this] { refreshUbiquityOffMain(); });
    refreshUbiquityOffMain();
}

QString ConversationStore::defaultLocalFolder()
{
    return QDir(AppPaths::documents()).filePath(QStringLiteral("Mirelo_Chats"));
}

QString ConversationStore::fileName(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper() + Extension;
}

ConversationStore* ConversationStore::shared()
{
    if (!installedStore)
        installedStore = new ConversationStore();
    return installedStore;
}

void ConversationStore::install(ConversationStore* store) { installedStore = store; }

QList<SavedConversation> ConversationStore::pinnedConversations() const
{
    return keptWhere(m_saved, [](const SavedConversation& c) { return c.isPinned && !c.isArchived; });
}

QList<SavedConversation> ConversationStore::recentConversations() const
{
    return keptWhere(m_saved, [](const SavedConversation& c) { return !c.isPinned && !c.isArchived; });
}

QList<SavedConversation> ConversationStore::archivedConversations() const
{
    return keptWhere(m_saved, [](const SavedConversation& c) { return c.isArchived; });
}

std::optional<SavedConversation> ConversationStore::conversation(const QUuid& id) const
{
    for (const SavedConversation& record : m_saved) {
        if (record.id == id)
            return record;
    }
    return std::nullopt;
}

bool ConversationStore::syncWanted() const
{
    return m_preferences && m_preferences->boolValue(SyncPreferenceKey).value_or(false);
}

bool ConversationStore::iCloudChatSyncEnabled() const { return syncWanted() && m_iCloudAvailable; }

bool ConversationStore::shouldMirror() const { return iCloudChatSyncEnabled() && !m_ubiquityDirectory.isEmpty(); }

void ConversationStore::setICloudChatSyncEnabled(bool on) { switchChatSync(on); }

QCoro::Task<void> ConversationStore::switchChatSync(bool on)
{
    QPointer<ConversationStore> self(this);
    if (!m_preferences)
        co_return;
    m_preferences->setValue(SyncPreferenceKey, on);
    emit iCloudChatSyncEnabledChanged();
    if (!on)
        co_return; // both folders keep what they hold
    co_await refreshUbiquityOffMain();
    if (!self)
        co_return;
    if (!m_iCloudAvailable && m_preferences) {
        m_preferences->setValue(SyncPreferenceKey, false);
        emit iCloudChatSyncEnabledChanged();
        co_return;
    }
    mirrorAllLocalToUbiquity();
    if (shouldMirror())
        loadAll();
}

QCoro::Task<void> ConversationStore::refreshUbiquityOffMain()
{
    QPointer<ConversationStore> self(this);
    m_lookupWanted = true;
    if (m_lookupRunning) {
        // One lookup at a time, so an older answer can never land after a newer one; the
        // running one looks again for us.
        co_await qCoro(this, &ConversationStore::ubiquityLookupFinished);
        co_return;
    }
    m_lookupRunning = true;
    while (m_lookupWanted) {
        m_lookupWanted = false;
        const QString configured = m_sync ? m_sync->configuredPath() : QString();
        const QString root = co_await SyncFolder::locate(configured);
        if (!self)
            co_return;
        applyUbiquityRoot(root);
    }
    m_lookupRunning = false;
    emit ubiquityLookupFinished();
    if (iCloudChatSyncEnabled() && shouldMirror())
        loadAll();
}

void ConversationStore::applyUbiquityRoot(const QString& root)
{
    if (root.isEmpty()) {
        m_ubiquityDirectory.clear();
        m_iCloudAvailable = false;
    } else {
        const QString folder = QDir(root).filePath(QStringLiteral("Documents/Mirelo_Chats"));
        if (folder != m_ubiquityDirectory)
            AtomicFile::removeLeftovers(folder, isOwnFileName); // before this process mirrors there
        m_ubiquityDirectory = folder;
        AppPaths::ensurePrivateDir(m_ubiquityDirectory);
        m_iCloudAvailable = true;
    }
    emit iCloudAvailableChanged();
    emit iCloudChatSyncEnabledChanged();
}

void ConversationStore::mirrorAllLocalToUbiquity()
{
    if (!shouldMirror())
        return;
    for (const SavedConversation& record : decodeConversations(m_localFolder))
        write(record.id, encoded(record), m_ubiquityDirectory);
}

void ConversationStore::ensureLocalDirectory() { AppPaths::ensurePrivateDir(m_localFolder); }

bool ConversationStore::write(const QUuid& id, const QByteArray& bytes, const QString& folder)
{
    if (!AppPaths::ensurePrivateDir(folder)) {
        const QString reason = qt_error_string(errno);
        qCCritical(lcConversationStore, "createDirectory failed: %s", qUtf8Printable(reason));
        return false;
    }
    QString error;
    if (!AtomicFile::write(QDir(folder).filePath(fileName(id)), bytes, &error)) {
        qCCritical(lcConversationStore, "save failed: %s", qUtf8Printable(error));
        return false;
    }
    return true;
}

void ConversationStore::setLastError(const QString& text)
{
    if (m_lastError == text)
        return;
    m_lastError = text;
    emit lastErrorChanged();
}

void ConversationStore::publish(QList<SavedConversation> records)
{
    m_saved = sorted(std::move(records));
    emit savedConversationsChanged();
}

bool ConversationStore::save(const SavedConversation& record)
{
    ensureLocalDirectory();
    const QByteArray bytes = encoded(record);
    const bool written = write(record.id, bytes, m_localFolder);
    if (shouldMirror())
        write(record.id, bytes, m_ubiquityDirectory); // the local copy decides the outcome
    if (!written) {
        setLastError(SaveFailedText);
        return false;
    }
    QList<SavedConversation> records = m_saved;
    const auto existing = std::find_if(records.begin(), records.end(),
                                       [&](const SavedConversation& c) { return c.id == record.id; });
    if (existing != records.end())
        *existing = record;
    else
        records.prepend(record); // ties with a stored record put the new one first
    publish(std::move(records));
    if (m_backgroundRunning)
        m_writesDuringRead.insert(record.id, record);
    setLastError(QString());
    return true;
}

void ConversationStore::remove(const QUuid& id)
{
    QFile::remove(QDir(m_localFolder).filePath(fileName(id)));
    if (shouldMirror())
        QFile::remove(QDir(m_ubiquityDirectory).filePath(fileName(id)));
    if (m_backgroundRunning)
        m_writesDuringRead.insert(id, std::nullopt);
    const auto removed = m_saved.removeIf([&](const SavedConversation& c) { return c.id == id; });
    if (removed > 0)
        emit savedConversationsChanged();
}

void ConversationStore::loadAll()
{
    ensureLocalDirectory();
    ++m_foregroundLoads;
    const bool mirror = shouldMirror();
    applyLoaded(readMerged(m_localFolder, mirror ? m_ubiquityDirectory : QString(), true), mirror);
}

void ConversationStore::loadAllInBackground()
{
    if (m_backgroundRunning) {
        // The running read may have passed files written since; one more read after it covers
        // every caller that came in meanwhile.
        m_backgroundWanted = true;
        return;
    }
    startBackgroundRead();
}

void ConversationStore::startBackgroundRead()
{
    ensureLocalDirectory();
    m_backgroundRunning = true;
    m_backgroundWanted = false;
    m_writesDuringRead.clear();
    const bool mirror = shouldMirror();
    const quint64 foregroundLoads = m_foregroundLoads;
    QtConcurrent::run(QThreadPool::globalInstance(),
                      [local = m_localFolder, cloud = mirror ? m_ubiquityDirectory : QString(), hook = m_backgroundReadHook] {
                          // One thread reads, so the window keeps the other cores for the drawer's
                          // animation; nobody waits for this list.
                          QList<DecodedFile> table = readMerged(local, cloud, false);
                          if (hook)
                              hook();
                          return table;
                      })
        .then(this, [this, mirror, foregroundLoads](QList<DecodedFile> table) {
            // A read that finished before this continuation was attached would run it right here,
            // inside the caller's call; the list is always published from the event loop instead.
            QMetaObject::invokeMethod(
                this,
                [this, mirror, foregroundLoads, table = std::move(table)]() mutable {
                    finishBackgroundRead(std::move(table), mirror, foregroundLoads);
                },
                Qt::QueuedConnection);
        });
}

void ConversationStore::finishBackgroundRead(QList<DecodedFile> table, bool mirror, quint64 foregroundLoads)
{
    // A foreground load since the start read later than this one did; its list stands.
    if (foregroundLoads == m_foregroundLoads) {
        for (auto write = m_writesDuringRead.cbegin(); write != m_writesDuringRead.cend(); ++write) {
            const auto found = std::find_if(table.begin(), table.end(),
                                            [&](const DecodedFile& f) { return f.record.id == write.key(); });
            if (found != table.end())
                table.erase(found);
            if (write.value())
                table.append(DecodedFile{*write.value(), QByteArray()});
        }
        // Records written meanwhile are on disk as they are; the mirror pass skips them by
        // carrying their encoding as the file's bytes.
        for (DecodedFile& entry : table) {
            if (m_writesDuringRead.contains(entry.record.id))
                entry.bytes = encoded(entry.record);
        }
        applyLoaded(std::move(table), mirror);
    }
    m_writesDuringRead.clear();
    m_backgroundRunning = false;
    if (m_backgroundWanted)
        startBackgroundRead();
    else
        emit backgroundLoadFinished();
}

QList<ConversationStore::DecodedFile> ConversationStore::readMerged(const QString& localFolder, const QString& cloudFolder,
                                                                   bool parallel)
{
    const bool mirror = !cloudFolder.isEmpty();
    QList<DecodedFile> table = readFolder(localFolder, mirror, parallel);
    QHash<QUuid, qsizetype> index;
    index.reserve(table.size());
    qsizetype kept = 0;
    for (qsizetype i = 0; i < table.size(); ++i) {
        // A later file with an id already seen replaces the earlier one, in its place.
        const auto found = index.constFind(table[i].record.id);
        if (found != index.constEnd()) {
            table[*found] = std::move(table[i]);
            continue;
        }
        index.insert(table[i].record.id, kept);
        if (kept != i)
            table[kept] = std::move(table[i]);
        ++kept;
    }
    table.resize(kept);

    if (mirror) {
        for (DecodedFile& cloud : readFolder(cloudFolder, false, parallel)) {
            const auto found = index.constFind(cloud.record.id);
            if (found == index.constEnd()) {
                index.insert(cloud.record.id, table.size());
                table.append(std::move(cloud));
            } else if (cloud.record.date > table[*found].record.date) {
                table[*found] = std::move(cloud); // only a strictly later copy wins
            }
        }
    }
    return table;
}

void ConversationStore::applyLoaded(QList<DecodedFile> table, bool mirror)
{
    if (mirror) {
        for (const DecodedFile& entry : table) {
            // A file that already holds exactly this record needs no second write.
            const QByteArray bytes = encoded(entry.record);
            if (bytes != entry.bytes)
                write(entry.record.id, bytes, m_localFolder);
        }
    }
    QList<SavedConversation> records;
    records.reserve(table.size());
    for (DecodedFile& entry : table)
        records.append(std::move(entry.record));
    publish(std::move(records));
}

QList<SavedConversation> ConversationStore::sorted(QList<SavedConversation> records)
{
    std::stable_sort(records.begin(), records.end(), comesBefore);
    return records;
}

QList<SavedConversation> ConversationStore::decodeConversations(const QString& folder)
{
    QList<SavedConversation> records;
    for (DecodedFile& file : readFolder(folder, false))
        records.append(std::move(file.record));
    return records;
}

std::optional<ConversationStore::DecodedFile> ConversationStore::readFile(const QString& folder, const QString& name,
                                                                         bool keepBytes)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Files are replaced whole, never grown in place: one read of the size the open file has.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0)
        return std::nullopt;
    bytes.truncate(got);
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    std::optional<SavedConversation> record = SavedConversation::fromJson(object);
    if (!record)
        return std::nullopt;
    const QJsonValue id = object.value(QLatin1String("id"));
    if (id.isUndefined() || id.isNull())
        record->id = idFromFileName(name);
    const bool ownName = keepBytes && name == fileName(record->id);
    return DecodedFile{std::move(*record), ownName ? std::move(bytes) : QByteArray()};
}

QList<ConversationStore::DecodedFile> ConversationStore::readFolder(const QString& folder, bool keepBytes, bool parallel)
{
    QList<DecodedFile> out;
    if (folder.isEmpty())
        return out;
    // Only the exact lower-case extension is ours; "CHAT.JSON" is someone else's file.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf([](const QString& name) { return !name.endsWith(Extension) || name.size() == Extension.size(); });
    // Decoding dominates a load of many files; when someone waits it runs on every core while
    // this thread waits (and helps). The results keep the listing order.
    const auto read = [&folder, keepBytes](const QString& name) { return readFile(folder, name, keepBytes); };
    QList<std::optional<DecodedFile>> decoded;
    if (parallel) {
        decoded = QtConcurrent::blockingMapped<QList<std::optional<DecodedFile>>>(names, read);
    } else {
        decoded.reserve(names.size());
        for (const QString& name : names)
            decoded.append(read(name));
    }
    out.reserve(decoded.size());
    for (std::optional<DecodedFile>& file : decoded) {
        if (file)
            out.append(std::move(*file));
    }
    return out;
}
