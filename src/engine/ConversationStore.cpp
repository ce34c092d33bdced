#include "engine/ConversationStore.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"
#include "platform/PreferenceStore.h"
#include "platform/SyncFolder.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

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
QList<ConversationSummaryRef> keptWhere(const QList<ConversationSummaryRef>& summaries, Keep keep)
{
    QList<ConversationSummaryRef> out;
    std::copy_if(summaries.begin(), summaries.end(), std::back_inserter(out),
                 [&keep](const ConversationSummaryRef& s) { return keep(*s); });
    return out;
}

// Records and summaries sort alike: both carry the same flags and dates.
template <typename Record>
QDateTime pinKey(const Record& record) { return record.pinnedAt.value_or(record.date); }

template <typename Record>
bool comesBefore(const Record& a, const Record& b)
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

QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }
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
    , m_writer([this] { QMetaObject::invokeMethod(this, [this] { takeOutcomes(); }, Qt::QueuedConnection); })
{
    AtomicFile::removeLeftovers(m_localFolder, isOwnFileName);
    // The first load reads in the background, so that making the store (for the window's first
    // frame, say) waits for nobody; the first read of the list waits for it instead.
    startBackgroundRead();
    connect(m_preferences, &PreferenceStore::changed, this, [this](const QString& key) {
        if (key == SyncPreferenceKey)
            emit iCloudChatSyncEnabledChanged();
    });
    connect(m_sync, &SyncFolder::changed, this, [this] { refreshUbiquityOffMain(); });
    refreshUbiquityOffMain();
}

ConversationStore::~ConversationStore()
{
    // Before any member goes: a write still running reports to this store.
    m_writer.waitForAll();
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

void ConversationStore::flushInstalled()
{
    if (installedStore)
        installedStore->flush();
}

const QList<ConversationSummaryRef>& ConversationStore::savedConversations()
{
    ensureLoaded();
    return m_saved;
}

QList<ConversationSummaryRef> ConversationStore::pinnedConversations()
{
    return keptWhere(savedConversations(), [](const ConversationSummary& c) { return c.isPinned && !c.isArchived; });
}

QList<ConversationSummaryRef> ConversationStore::recentConversations()
{
    return keptWhere(savedConversations(), [](const ConversationSummary& c) { return !c.isPinned && !c.isArchived; });
}

QList<ConversationSummaryRef> ConversationStore::archivedConversations()
{
    return keptWhere(savedConversations(), [](const ConversationSummary& c) { return c.isArchived; });
}

ConversationSummaryRef ConversationStore::summary(const QUuid& id)
{
    for (const ConversationSummaryRef& listed : savedConversations()) {
        if (listed->id == id)
            return listed;
    }
    return nullptr;
}

std::optional<SavedConversation> ConversationStore::conversation(const QUuid& id)
{
    if (!summary(id))
        return std::nullopt;
    // Its file may still hold the copy before: the save on its way is the conversation now.
    if (const auto unwritten = m_unwritten.constFind(id); unwritten != m_unwritten.cend())
        return unwritten->record;
    std::optional<SavedConversation> record = readWhole(m_pathOf.value(id));
    if (record && record->id == id)
        return record;
    forget(id); // what a load would have done with this file
    return std::nullopt;
}

void ConversationStore::forget(const QUuid& id)
{
    m_pathOf.remove(id);
    if (m_saved.removeIf([&](const ConversationSummaryRef& c) { return c->id == id; }) > 0)
        emit savedConversationsChanged();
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
        loadAllInBackground();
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
    flush(); // the local files as last saved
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

void ConversationStore::publish(QList<ConversationSummaryRef> summaries, bool isSorted)
{
    if (!isSorted)
        summaries = sorted(std::move(summaries));
    // A load that found nothing new hands back the very same summaries: nobody needs to hear.
    if (summaries == m_saved)
        return;
    m_saved = std::move(summaries);
    emit savedConversationsChanged();
}

void ConversationStore::save(const SavedConversation& record) { enqueueSave(record); }

bool ConversationStore::saveAndWait(const SavedConversation& record)
{
    const quint64 ticket = enqueueSave(record);
    m_writer.waitFor(record.id);
    return takeOutcomes(ticket).value_or(false);
}

quint64 ConversationStore::enqueueSave(const SavedConversation& record)
{
    ensureLoaded();
    const quint64 ticket = ++m_tickets;
    // Encoded on the writing thread as well: a long transcript takes a while to encode.
    m_writer.put(record.id, ticket,
                 [record, local = m_localFolder, mirror = shouldMirror() ? m_ubiquityDirectory : QString()] {
                     const QByteArray bytes = encoded(record);
                     const bool written = write(record.id, bytes, local);
                     if (!mirror.isEmpty())
                         write(record.id, bytes, mirror); // the local copy decides the outcome
                     return written;
                 });
    const auto summary = std::make_shared<const ConversationSummary>(ConversationSummary::of(record));
    m_unwritten.insert(record.id, Unwritten{record, summary, ticket});
    list(summary, QDir(m_localFolder).filePath(fileName(record.id)));
    return ticket;
}

void ConversationStore::list(const ConversationSummaryRef& summary, const QString& path)
{
    m_pathOf.insert(summary->id, path);
    QList<ConversationSummaryRef> summaries = m_saved;
    const auto existing = std::find_if(summaries.begin(), summaries.end(),
                                       [&](const ConversationSummaryRef& c) { return c->id == summary->id; });
    if (existing != summaries.end())
        *existing = summary;
    else
        summaries.prepend(summary); // ties with a stored record put the new one first
    publish(std::move(summaries));
    if (m_backgroundRunning)
        m_writesDuringRead.insert(summary->id, std::pair{summary, path});
}

std::optional<bool> ConversationStore::takeOutcomes(quint64 watched)
{
    std::optional<bool> watchedOutcome;
    for (const ConversationWriter::Outcome& outcome : m_writer.takeOutcomes()) {
        if (outcome.ticket == watched)
            watchedOutcome = outcome.written;
        const auto unwritten = m_unwritten.constFind(outcome.id);
        const bool latest = unwritten != m_unwritten.cend() && unwritten->ticket == outcome.ticket;
        if (latest)
            m_unwritten.erase(unwritten);
        if (outcome.written) {
            setLastError(QString());
            continue;
        }
        setLastError(SaveFailedText);
        // A later save of it on its way will show what it writes; otherwise the list shows what
        // the file holds, as if the failed save had never been asked for.
        if (latest)
            showAsOnDisk(outcome.id);
    }
    return watchedOutcome;
}

void ConversationStore::showAsOnDisk(const QUuid& id)
{
    const QString path = QDir(m_localFolder).filePath(fileName(id));
    const std::optional<SavedConversation> onDisk = readWhole(path);
    if (onDisk && onDisk->id == id) {
        list(std::make_shared<const ConversationSummary>(ConversationSummary::of(*onDisk)), path);
        return;
    }
    if (m_backgroundRunning)
        m_writesDuringRead.insert(id, std::nullopt);
    forget(id);
}

void ConversationStore::flush()
{
    m_writer.waitForAll();
    takeOutcomes();
}

void ConversationStore::remove(const QUuid& id)
{
    ensureLoaded();
    // A save of it still on its way would bring the file back after the removal.
    m_unwritten.remove(id);
    m_writer.cancel(id);
    QFile::remove(QDir(m_localFolder).filePath(fileName(id)));
    if (shouldMirror())
        QFile::remove(QDir(m_ubiquityDirectory).filePath(fileName(id)));
    if (m_backgroundRunning)
        m_writesDuringRead.insert(id, std::nullopt);
    forget(id);
}

void ConversationStore::loadAll()
{
    ensureLocalDirectory();
    ++m_foregroundLoads;
    const bool mirror = shouldMirror();
    ReadResult result = readMerged(m_localFolder, mirror ? m_ubiquityDirectory : QString(), m_cache, true);
    applyOverrides(result, unwrittenOverrides());
    applyLoaded(std::move(result), mirror);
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

void ConversationStore::ensureLoaded()
{
    if (m_loaded)
        return;
    if (m_backgroundRunning) {
        // The first read is under way: take its result now rather than from the event loop.
        m_read.waitForFinished();
        finishBackgroundRead(m_read.takeResult(), m_readMirror, m_readForegroundLoads);
    }
    if (!m_loaded)
        loadAll();
}

void ConversationStore::startBackgroundRead()
{
    ensureLocalDirectory();
    m_backgroundRunning = true;
    m_backgroundWanted = false;
    m_writesDuringRead = unwrittenOverrides(); // the files may not hold them yet
    m_readMirror = shouldMirror();
    m_readForegroundLoads = m_foregroundLoads;
    const quint64 read = ++m_reads;
    m_read = QtConcurrent::run(QThreadPool::globalInstance(),
                               [local = m_localFolder, cloud = m_readMirror ? m_ubiquityDirectory : QString(),
                                cache = m_cache, hook = m_backgroundReadHook] {
                                   // One thread reads, so the window keeps the other cores for
                                   // drawing; nobody waits for this list.
                                   ReadResult result = readMerged(local, cloud, cache, false);
                                   if (hook)
                                       hook();
                                   return result;
                               });
    // A watcher owned by the store publishes the result from the event loop, also for a read that
    // finished before it was attached, and goes with the store: a continuation on the future
    // would outlive a store destroyed mid-read and run against it.
    auto* watcher = new QFutureWatcher<ReadResult>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, read, watcher] {
        watcher->deleteLater();
        // Taken already when someone needed the list before the event loop came round. Taken out
        // of the future, not copied: a table still shared with it would be copied whole at the
        // first save after the load.
        if (read == m_reads && m_backgroundRunning)
            finishBackgroundRead(m_read.takeResult(), m_readMirror, m_readForegroundLoads);
    });
    watcher->setFuture(m_read);
}

void ConversationStore::finishBackgroundRead(ReadResult result, bool mirror, quint64 foregroundLoads)
{
    // A foreground load since the start read later than this one did; its list stands.
    if (foregroundLoads == m_foregroundLoads) {
        applyOverrides(result, m_writesDuringRead);
        applyLoaded(std::move(result), mirror);
    }
    m_writesDuringRead.clear();
    m_backgroundRunning = false;
    if (m_backgroundWanted)
        startBackgroundRead();
    else
        emit backgroundLoadFinished();
}

ConversationStore::FileStamp ConversationStore::stampFrom(const struct stat& info)
{
    const auto nanoseconds = [](const timespec& time) { return qint64(time.tv_sec) * 1000000000 + time.tv_nsec; };
    return FileStamp{qint64(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim), quint64(info.st_ino),
                     quint64(info.st_dev)};
}

QList<ConversationStore::ListedFile> ConversationStore::listFolder(const QString& folder, bool parallel)
{
    // The directory is read once and each entry stamped relative to it: a stat by full path
    // would walk the folder's path again for every file, and a QFileInfo per entry costs more
    // than the stat itself. These stats are most of what a reload with nothing changed costs.
    struct Entry {
        QByteArray name;
        std::optional<FileStamp> stamp; // none: gone, or not a plain file (or a link to one)
    };
    QList<Entry> entries;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return {};
    const QByteArray extension = Extension.toLatin1();
    while (const dirent* entry = ::readdir(dir)) {
        // Only the exact lower-case extension is ours; "CHAT.JSON" is someone else's file.
        const QByteArrayView name(entry->d_name);
        if (name.size() > extension.size() && name.endsWith(extension)
            && (entry->d_type == DT_REG || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN))
            entries.append(Entry{name.toByteArray(), std::nullopt});
    }
    // Plain files only, through links as well: opening a pipe would wait for a writer. When
    // someone waits, the stats run on every core, in slices that outweigh handing them out.
    const int descriptor = ::dirfd(dir);
    Entry* const data = entries.data(); // no detaching from the stamping threads
    const auto stamp = [descriptor, data](std::pair<qsizetype, qsizetype> slice) {
        for (qsizetype i = slice.first; i < slice.second; ++i) {
            struct stat info;
            if (::fstatat(descriptor, data[i].name.constData(), &info, 0) == 0 && S_ISREG(info.st_mode))
                data[i].stamp = stampFrom(info);
        }
    };
    constexpr qsizetype SliceSize = 1024;
    QList<std::pair<qsizetype, qsizetype>> slices;
    for (qsizetype first = 0; first < entries.size(); first += SliceSize)
        slices.append({first, std::min(first + SliceSize, entries.size())});
    if (parallel && slices.size() > 1)
        QtConcurrent::blockingMap(slices, stamp);
    else
        std::for_each(slices.cbegin(), slices.cend(), stamp);
    ::closedir(dir);

    QList<ListedFile> files;
    files.reserve(entries.size());
    for (const Entry& entry : std::as_const(entries)) {
        if (entry.stamp)
            files.append(ListedFile{QFile::decodeName(entry.name), *entry.stamp});
    }
    // Name order, as a listing sorted by name gives it: a later file with an id already seen wins.
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) { return a.name < b.name; });
    return files;
}

std::optional<SavedConversation> ConversationStore::readWhole(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    std::optional<SavedConversation> record = SavedConversation::fromJson(object);
    if (!record)
        return std::nullopt;
    const QJsonValue id = object.value(QLatin1String("id"));
    if (id.isUndefined() || id.isNull())
        record->id = idFromFileName(fileNameOf(path));
    return record;
}

QList<ConversationStore::Listed> ConversationStore::readFolder(const QString& folder, const FileCache& cache,
                                                              FileCache& newCache, LoadCounts& counts, bool parallel)
{
    struct Seen {
        QString path;
        QString name;
        FileStamp stamp;
        ConversationSummaryRef summary;
    };
    if (folder.isEmpty())
        return {};
    const QString prefix = folder + QLatin1Char('/');
    const QList<ListedFile> files = listFolder(folder, parallel);
    QList<Seen> looked;
    looked.reserve(files.size());
    QList<qsizetype> changed; // positions in `looked` of the files to read
    // An unchanged file keeps the path the cache holds: a reload that finds nothing new makes no
    // new copy of thousands of paths, which would stay behind in the heap as holes once the old
    // ones are freed.
    QString lookup = prefix;
    for (const ListedFile& file : files) {
        lookup.truncate(prefix.size());
        lookup.append(file.name);
        const auto cached = cache.constFind(lookup);
        if (cached != cache.constEnd() && cached->stamp == file.stamp) {
            looked.append(Seen{cached.key(), file.name, file.stamp, cached->summary});
        } else {
            changed.append(looked.size());
            looked.append(Seen{prefix + file.name, file.name, file.stamp, nullptr});
        }
    }
    Seen* const entries = looked.data(); // no detaching from the reading threads
    const auto read = [entries](qsizetype position) {
        Seen& seen = entries[position];
        QFile file(seen.path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        // Files are replaced whole, never grown in place: one read of the size the open file
        // has, into a buffer with room for the parser to read past its end.
        QByteArray bytes;
        bytes.reserve(file.size() + ConversationSummary::readPadding);
        bytes.resize(file.size());
        const qint64 got = file.read(bytes.data(), bytes.size());
        // What was read is what the open file holds, whatever happened to the path meanwhile.
        struct stat info;
        if (got < 0 || ::fstat(file.handle(), &info) != 0)
            return;
        seen.stamp = stampFrom(info);
        bytes.truncate(got);
        if (std::optional<ConversationSummary> summary =
                ConversationSummary::fromFileBytes(bytes, idFromFileName(seen.name)))
            seen.summary = std::make_shared<const ConversationSummary>(std::move(*summary));
    };
    // When someone waits, the changed files are read on every core while this thread waits (and
    // helps); each result stays in its place in the listing.
    if (parallel && changed.size() > 1)
        QtConcurrent::blockingMap(changed, read);
    else
        std::for_each(changed.cbegin(), changed.cend(), read);
    counts.listed += int(looked.size());
    counts.read += int(changed.size());
    newCache.reserve(newCache.size() + looked.size());
    QList<Listed> out;
    out.reserve(looked.size());
    for (Seen& seen : looked) {
        newCache.insert(seen.path, CachedFile{seen.stamp, seen.summary});
        if (seen.summary)
            out.append(Listed{std::move(seen.summary), std::move(seen.path), nullptr});
    }
    return out;
}

ConversationStore::ReadResult ConversationStore::readMerged(const QString& localFolder, const QString& cloudFolder,
                                                           const FileCache& cache, bool parallel)
{
    ReadResult result;
    QList<Listed>& table = result.table;
    table = readFolder(localFolder, cache, result.cache, result.counts, parallel);
    QHash<QUuid, qsizetype> index;
    index.reserve(table.size());
    qsizetype kept = 0;
    for (qsizetype i = 0; i < table.size(); ++i) {
        // A later file with an id already seen replaces the earlier one, in its place.
        const auto found = index.constFind(table[i].summary->id);
        if (found != index.constEnd()) {
            table[*found] = std::move(table[i]);
            continue;
        }
        index.insert(table[i].summary->id, kept);
        if (kept != i)
            table[kept] = std::move(table[i]);
        ++kept;
    }
    table.resize(kept);

    if (!cloudFolder.isEmpty())
        mergeCloud(table, index, readFolder(cloudFolder, cache, result.cache, result.counts, parallel));
    // The list in its order, and where each entry is read from, made here so that publishing
    // them on the main thread costs nothing but a swap.
    std::stable_sort(table.begin(), table.end(),
                     [](const Listed& a, const Listed& b) { return comesBefore(*a.summary, *b.summary); });
    result.sorted = true;
    indexTable(result);
    return result;
}

void ConversationStore::applyOverrides(ReadResult& result, const Overrides& overrides)
{
    for (auto entry = overrides.cbegin(); entry != overrides.cend(); ++entry) {
        result.table.removeIf([&](const Listed& listed) { return listed.summary->id == entry.key(); });
        if (entry.value())
            result.table.append(Listed{entry.value()->first, entry.value()->second, nullptr});
    }
    if (!overrides.isEmpty()) {
        result.sorted = false;
        indexTable(result);
    }
}

ConversationStore::Overrides ConversationStore::unwrittenOverrides() const
{
    Overrides overrides;
    overrides.reserve(m_unwritten.size());
    for (auto unwritten = m_unwritten.cbegin(); unwritten != m_unwritten.cend(); ++unwritten)
        overrides.insert(unwritten.key(),
                         std::pair{unwritten->summary, QDir(m_localFolder).filePath(fileName(unwritten.key()))});
    return overrides;
}

void ConversationStore::indexTable(ReadResult& result)
{
    result.summaries.clear();
    result.summaries.reserve(result.table.size());
    result.pathOf.clear();
    result.pathOf.reserve(result.table.size());
    for (const Listed& entry : result.table) {
        result.summaries.append(entry.summary);
        result.pathOf.insert(entry.summary->id, entry.path);
    }
}

void ConversationStore::mergeCloud(QList<Listed>& table, QHash<QUuid, qsizetype>& index, QList<Listed> cloudTable)
{
    for (Listed& cloud : cloudTable) {
        const auto found = index.constFind(cloud.summary->id);
        if (found != index.constEnd() && !(cloud.summary->date > table[*found].summary->date))
            continue; // only a strictly later copy wins
        // A winner is copied into the local folder, so it is read whole; one that does not read
        // whole is skipped, as a load of whole files would have skipped it.
        std::optional<SavedConversation> whole = readWhole(cloud.path);
        if (!whole || whole->id != cloud.summary->id)
            continue;
        if (found != index.constEnd() && !(whole->date > table[*found].summary->date))
            continue;
        Listed winner{std::make_shared<const ConversationSummary>(ConversationSummary::of(*whole)), cloud.path,
                      std::make_shared<const SavedConversation>(std::move(*whole))};
        if (found == index.constEnd()) {
            index.insert(winner.summary->id, table.size());
            table.append(std::move(winner));
        } else {
            table[*found] = std::move(winner);
        }
    }
}

void ConversationStore::applyLoaded(ReadResult result, bool mirror)
{
    // A sync-folder copy that won is written to the local folder; the local files already hold
    // every other record of the table.
    for (const Listed& entry : std::as_const(result.table)) {
        if (mirror && entry.fromCloud && write(entry.summary->id, encoded(*entry.fromCloud), m_localFolder))
            result.pathOf.insert(entry.summary->id, QDir(m_localFolder).filePath(fileName(entry.summary->id)));
    }
    m_pathOf = std::move(result.pathOf);
    m_cache = std::move(result.cache);
    m_lastLoadCounts = result.counts;
    m_loaded = true;
    publish(std::move(result.summaries), result.sorted);
}

QList<SavedConversation> ConversationStore::sorted(QList<SavedConversation> records)
{
    std::stable_sort(records.begin(), records.end(), comesBefore<SavedConversation>);
    return records;
}

QList<ConversationSummaryRef> ConversationStore::sorted(QList<ConversationSummaryRef> summaries)
{
    std::stable_sort(summaries.begin(), summaries.end(),
                     [](const ConversationSummaryRef& a, const ConversationSummaryRef& b) { return comesBefore(*a, *b); });
    return summaries;
}

QList<SavedConversation> ConversationStore::decodeConversations(const QString& folder)
{
    const QString prefix = folder + QLatin1Char('/');
    const QList<std::optional<SavedConversation>> decoded =
        QtConcurrent::blockingMapped<QList<std::optional<SavedConversation>>>(
            folder.isEmpty() ? QList<ListedFile>() : listFolder(folder, true),
            [&prefix](const ListedFile& file) { return readWhole(prefix + file.name); });
    QList<SavedConversation> records;
    for (const std::optional<SavedConversation>& record : decoded) {
        if (record)
            records.append(*record);
    }
    return records;
}
