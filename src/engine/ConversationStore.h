#pragma once

#include "chat/ConversationSummary.h"
#include "chat/SavedConversation.h"
#include "engine/ConversationWriter.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class PreferenceStore;
class SyncFolder;
struct stat;

// The user's saved conversations: one JSON file per conversation in the chats folder, and the
// sorted list the history sidebar shows. While chat sync is on and a sync folder is present,
// every write and delete is mirrored into "<sync folder>/Documents/Mirelo_Chats", and loading
// merges that folder in (the later `date` wins, the local copy on a tie).
//
// The list holds summaries (ConversationSummary): a load reads of each file only what the rows
// show, and a file whose size, times and inode are those of the last load is not read again. A
// whole conversation is read from its file when someone asks for it (`conversation`); saving
// always takes a whole record, so a summary can never overwrite one.
//
// Called on the main thread. The store reads its folder in the background as soon as it is
// made, so making it holds nobody up; whoever reads the list first waits for that read, so the
// list is complete whenever it is read. `loadAll` decodes on the thread pool but waits for it;
// the sync-folder lookup and `loadAllInBackground` finish later.
//
// Saves are written (encoded, written, synced to disk) on a writing thread of the store's own,
// so the window does not wait for the disk: the list, `summary` and `conversation` show a save
// at once, and a load while its write is still on its way shows it too. The writes of one
// conversation land in the order they were asked for; a removal drops a write still waiting
// and waits for one already running, so nothing it removed comes back. `flush` (the app calls
// it at quit, the destructor does too) waits until every save asked for has landed.
class ConversationStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool iCloudAvailable READ iCloudAvailable NOTIFY iCloudAvailableChanged)
    Q_PROPERTY(bool iCloudChatSyncEnabled READ iCloudChatSyncEnabled WRITE setICloudChatSyncEnabled
                   NOTIFY iCloudChatSyncEnabledChanged)
public:
    static inline const QString SyncPreferenceKey = QStringLiteral("iCloudChatSyncEnabled");
    static inline const QString SaveFailedText = QStringLiteral("Could not save chat.");

    // Starts reading the chats folder, then looks for the sync folder in the background and
    // follows its changes. Defaults: <documents>/Mirelo_Chats, the shared preferences and the
    // shared sync folder.
    explicit ConversationStore(QObject* parent = nullptr);
    ConversationStore(QString localFolder, PreferenceStore* preferences, SyncFolder* syncFolder,
                      QObject* parent = nullptr);
    ~ConversationStore() override; // waits for every save asked for to land

    static QString defaultLocalFolder();
    static QString fileName(const QUuid& id); // "<UPPER-CASE UUID>.json"

    static ConversationStore* shared();            // the installed store, created on first use otherwise
    static void install(ConversationStore* store); // not owned
    // `flush` on the installed store, if there is one (none is made for it): at quit.
    static void flushInstalled();

    // The list and its parts, in the store's order. The first read waits for the first load.
    const QList<ConversationSummaryRef>& savedConversations();
    QList<ConversationSummaryRef> pinnedConversations();
    QList<ConversationSummaryRef> recentConversations();
    QList<ConversationSummaryRef> archivedConversations();
    // The listed summary with that id, or null.
    ConversationSummaryRef summary(const QUuid& id);
    // The whole conversation, read from its file now. A listed conversation whose file no longer
    // reads leaves the list, as the next load would have left it out: nullopt, as for an id that
    // is not listed.
    std::optional<SavedConversation> conversation(const QUuid& id);
    // Whether the first load has published its list.
    bool isLoaded() const { return m_loaded; }

    QString lastError() const { return m_lastError; }
    bool iCloudAvailable() const { return m_iCloudAvailable; }
    // What the user asked for, and only while a sync folder is there to honour it.
    bool iCloudChatSyncEnabled() const;
    void setICloudChatSyncEnabled(bool on);
    // The same switch, awaitable: on turns back off when no sync folder is found.
    QCoro::Task<void> switchChatSync(bool on);
    bool shouldMirror() const;
    QString localFolder() const { return m_localFolder; }
    QString ubiquityDirectory() const { return m_ubiquityDirectory; }

    // Shows the record in the list at once and writes it in the background. A write that fails
    // sets lastError, and the list then shows the conversation as its file holds it (without it,
    // when it has none) unless a later save of it is still on its way; one that lands clears it.
    void save(const SavedConversation& record);
    // The same save, returning once its local file is written: whether it was. For what must
    // outlive a crash the moment the caller goes on (a message just sent).
    bool saveAndWait(const SavedConversation& record);
    // Waits until every save asked for has landed or failed, and reports each as above.
    void flush();
    // Whether some save has not yet been reported written or failed.
    bool hasPendingWrites() const { return !m_unwritten.isEmpty(); }
    void remove(const QUuid& id); // `delete`; missing files are not an error
    void loadAll();
    // The same load without holding up the caller: the files are read on the thread pool and the
    // list is published on this thread a moment later. A call while one runs is folded into a
    // single further read after it. Saves and removals made while it reads win over what it read,
    // so a list published late never brings back older messages or a deleted conversation.
    void loadAllInBackground();
    bool isLoadingInBackground() const { return m_backgroundRunning; }
    // Runs on the reading thread after each background read, before its result goes back (tests:
    // record the thread, hold a read that has finished reading).
    void setBackgroundReadHookForTesting(std::function<void()> hook) { m_backgroundReadHook = std::move(hook); }
    // Runs on the writing thread before each write, with its conversation (tests: hold the writer).
    void setBeforeWriteHookForTesting(std::function<void(const QUuid&)> hook)
    {
        m_writer.setBeforeWriteHookForTesting(std::move(hook));
    }

    // What the last load that published did: the "*.json" files it listed, and how many of them
    // it had to read because they were new or had changed since the load before.
    struct LoadCounts {
        int listed = 0;
        int read = 0;
    };
    LoadCounts lastLoadCounts() const { return m_lastLoadCounts; }

    QCoro::Task<void> refreshUbiquityOffMain();
    bool isLookingUp() const { return m_lookupRunning; }
    void applyUbiquityRoot(const QString& root); // empty: no sync folder
    void mirrorAllLocalToUbiquity();

    // Not archived first, then pinned (by pin time, else date), then newest; stable.
    static QList<SavedConversation> sorted(QList<SavedConversation> records);
    static QList<ConversationSummaryRef> sorted(QList<ConversationSummaryRef> summaries);
    // Every "*.json" file of the folder that reads as a whole conversation, in name order; the
    // rest is skipped silently.
    static QList<SavedConversation> decodeConversations(const QString& folder);

signals:
    void savedConversationsChanged();
    void lastErrorChanged();
    void iCloudAvailableChanged();
    void iCloudChatSyncEnabledChanged();
    void ubiquityLookupFinished();
    void backgroundLoadFinished(); // no further background read is pending

private:
    // What identifies one state of a file: an atomic replace gives a new inode, any write a new
    // change time, so a file that matches was not touched.
    struct FileStamp {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        quint64 inode = 0;
        quint64 device = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    struct CachedFile {
        FileStamp stamp;
        ConversationSummaryRef summary; // null: the file did not read
    };
    using FileCache = QHash<QString, CachedFile>; // by path
    struct Listed {
        ConversationSummaryRef summary;
        QString path;                             // the file it was read from
        // A sync-folder copy that won, read whole; held by pointer, as nearly every entry has
        // none and a table holds one entry per conversation.
        std::shared_ptr<const SavedConversation> fromCloud;
    };
    struct ReadResult {
        QList<Listed> table; // one per id
        FileCache cache;
        LoadCounts counts;
        // Made from the table by indexTable: its summaries in its order, and their files.
        QList<ConversationSummaryRef> summaries;
        QHash<QUuid, QString> pathOf;
        bool sorted = false; // the table is in the list's order
    };
    static FileStamp stampFrom(const struct stat& info);
    struct ListedFile {
        QString name;
        FileStamp stamp;
    };
    // The folder's "*.json" plain files (or links to them), stamped, in name order; `parallel`:
    // stamped on every core while the caller waits.
    static QList<ListedFile> listFolder(const QString& folder, bool parallel);
    static std::optional<SavedConversation> readWhole(const QString& path);
    // `parallel`: read on every core while the caller waits; otherwise on the calling thread.
    // Files whose stamp `cache` holds are not read again.
    static QList<Listed> readFolder(const QString& folder, const FileCache& cache, FileCache& newCache,
                                    LoadCounts& counts, bool parallel);
    // One entry per id: the local files, then (with `cloudFolder`) the sync folder's strictly
    // later copies and its conversations the local folder lacks.
    static ReadResult readMerged(const QString& localFolder, const QString& cloudFolder, const FileCache& cache,
                                 bool parallel);
    // The sync folder's strictly later copies and its conversations the table lacks, into it.
    static void mergeCloud(QList<Listed>& table, QHash<QUuid, qsizetype>& index, QList<Listed> cloudTable);
    static void indexTable(ReadResult& result);
    // A listed summary and its file, or none for a removed conversation, by id.
    using Overrides = QHash<QUuid, std::optional<std::pair<ConversationSummaryRef, QString>>>;
    // What the files held gives way to the overrides.
    static void applyOverrides(ReadResult& result, const Overrides& overrides);
    Overrides unwrittenOverrides() const;
    void applyLoaded(ReadResult result, bool mirror);
    void ensureLoaded();
    void startBackgroundRead();
    void finishBackgroundRead(ReadResult result, bool mirror, quint64 foregroundLoads);
    static bool write(const QUuid& id, const QByteArray& bytes, const QString& folder);
    quint64 enqueueSave(const SavedConversation& record);
    // Reports the writes that finished; the outcome of `watched`, when it was among them.
    std::optional<bool> takeOutcomes(quint64 watched = 0);
    void showAsOnDisk(const QUuid& id);
    void list(const ConversationSummaryRef& summary, const QString& path);
    void ensureLocalDirectory();
    void setLastError(const QString& text);
    void publish(QList<ConversationSummaryRef> summaries, bool isSorted = false);
    void forget(const QUuid& id);
    bool syncWanted() const;

    QString m_localFolder;
    QPointer<PreferenceStore> m_preferences;
    QPointer<SyncFolder> m_sync;
    QList<ConversationSummaryRef> m_saved;
    QHash<QUuid, QString> m_pathOf; // where each listed conversation is read from
    FileCache m_cache;
    LoadCounts m_lastLoadCounts;
    bool m_loaded = false;
    QString m_lastError;
    bool m_iCloudAvailable = false;
    QString m_ubiquityDirectory;
    bool m_lookupRunning = false;
    bool m_lookupWanted = false;

    bool m_backgroundRunning = false;
    bool m_backgroundWanted = false;
    quint64 m_reads = 0; // numbers the background reads, so each result is taken once
    QFuture<ReadResult> m_read;
    bool m_readMirror = false;
    quint64 m_readForegroundLoads = 0;
    quint64 m_foregroundLoads = 0; // a foreground load during a background read makes its result stale
    // What was saved (a summary and its file) or removed (none) while the background read ran, and
    // the saves not yet written when it started, by id.
    Overrides m_writesDuringRead;
    std::function<void()> m_backgroundReadHook;

    // Saves whose write has not been reported yet, the latest of each conversation.
    struct Unwritten {
        SavedConversation record;
        ConversationSummaryRef summary;
        quint64 ticket = 0;
    };
    QHash<QUuid, Unwritten> m_unwritten;
    quint64 m_tickets = 0;
    ConversationWriter m_writer; // last: it goes first, once its writes have landed
};
