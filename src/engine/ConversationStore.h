#pragma once

#include "chat/SavedConversation.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

class PreferenceStore;
class SyncFolder;

// The user's saved conversations: one JSON file per conversation in the chats folder, and the
// sorted list the history sidebar shows. While chat sync is on and a sync folder is present,
// every write and delete is mirrored into "<sync folder>/Documents/Mirelo_Chats", and loading
// merges that folder in (the later `date` wins, the local copy on a tie).
//
// Called on the main thread, and every call but two is done when it returns: `loadAll` decodes its
// files on the thread pool but waits for them. The sync-folder lookup and `loadAllInBackground`
// finish later.
class ConversationStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool iCloudAvailable READ iCloudAvailable NOTIFY iCloudAvailableChanged)
    Q_PROPERTY(bool iCloudChatSyncEnabled READ iCloudChatSyncEnabled WRITE setICloudChatSyncEnabled
                   NOTIFY iCloudChatSyncEnabledChanged)
public:
    static inline const QString SyncPreferenceKey = QStringLiteral("iCloudChatSyncEnabled");
    static inline const QString SaveFailedText = QStringLiteral("Could not save chat.");

    // Loads at once, then looks for the sync folder in the background and follows its changes.
    // Defaults: <documents>/Mirelo_Chats, the shared preferences and the shared sync folder.
    explicit ConversationStore(QObject* parent = nullptr);
    ConversationStore(QString localFolder, PreferenceStore* preferences, SyncFolder* syncFolder,
                      QObject* parent = nullptr);

    static QString defaultLocalFolder();
    static QString fileName(const QUuid& id); // "<UPPER-CASE UUID>.json"

    static ConversationStore* shared();            // the installed store, created on first use otherwise
    static void install(ConversationStore* store); // not owned

    const QList<SavedConversation>& savedConversations() const { return m_saved; }
    QList<SavedConversation> pinnedConversations() const;
    QList<SavedConversation> recentConversations() const;
    QList<SavedConversation> archivedConversations() const;
    std::optional<SavedConversation> conversation(const QUuid& id) const;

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

    // Whether the local file was written; a failure sets lastError and leaves the list alone.
    bool save(const SavedConversation& record);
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

    QCoro::Task<void> refreshUbiquityOffMain();
    bool isLookingUp() const { return m_lookupRunning; }
    void applyUbiquityRoot(const QString& root); // empty: no sync folder
    void mirrorAllLocalToUbiquity();

    // Not archived first, then pinned (by pin time, else date), then newest; stable.
    static QList<SavedConversation> sorted(QList<SavedConversation> records);
    // Every "*.json" file of the folder that reads as a conversation, in name order; the rest is
    // skipped silently.
    static QList<SavedConversation> decodeConversations(const QString& folder);

signals:
    void savedConversationsChanged();
    void lastErrorChanged();
    void iCloudAvailableChanged();
    void iCloudChatSyncEnabledChanged();
    void ubiquityLookupFinished();
    void backgroundLoadFinished(); // no further background read is pending

private:
    struct DecodedFile {
        SavedConversation record;
        QByteArray bytes; // the file as read, when it sits under the record's own name
    };
    static std::optional<DecodedFile> readFile(const QString& folder, const QString& name, bool keepBytes);
    // `parallel`: decode on every core while the caller waits; otherwise on the calling thread.
    static QList<DecodedFile> readFolder(const QString& folder, bool keepBytes, bool parallel = true);
    // One record per id: the local files, then (with `cloudFolder`) the sync folder's strictly
    // later copies and its conversations the local folder lacks.
    static QList<DecodedFile> readMerged(const QString& localFolder, const QString& cloudFolder, bool parallel);
    void applyLoaded(QList<DecodedFile> table, bool mirror);
    void startBackgroundRead();
    void finishBackgroundRead(QList<DecodedFile> table, bool mirror, quint64 foregroundLoads);
    bool write(const QUuid& id, const QByteArray& bytes, const QString& folder);
    void ensureLocalDirectory();
    void setLastError(const QString& text);
    void publish(QList<SavedConversation> records);
    bool syncWanted() const;

    QString m_localFolder;
    QPointer<PreferenceStore> m_preferences;
    QPointer<SyncFolder> m_sync;
    QList<SavedConversation> m_saved;
    QString m_lastError;
    bool m_iCloudAvailable = false;
    QString m_ubiquityDirectory;
    bool m_lookupRunning = false;
    bool m_lookupWanted = false;

    bool m_backgroundRunning = false;
    bool m_backgroundWanted = false;
    quint64 m_foregroundLoads = 0; // a foreground load during a background read makes its result stale
    // What was saved (a record) or removed (none) while the background read ran, by id.
    QHash<QUuid, std::optional<SavedConversation>> m_writesDuringRead;
    std::function<void()> m_backgroundReadHook;
};
