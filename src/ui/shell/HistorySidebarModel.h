#pragma once

#include "chat/ConversationSummary.h"
#include "engine/AgentEngine.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <optional>

class ConversationStore;
class Haptics;

// The history sidebar's state and its one flat list: the "New conversation" row, the empty
// placeholder, the "Pinned", "Recents" and "Archived" sections with their conversation rows, the
// "No recent chats" line and the archive toggle. Everything listed comes from the conversation
// store, in the store's order, and every change goes back through it.
//
// The store republishes its whole list on every change; the model compares the new rows with the
// shown ones by identity and reports only the rows that came, went or changed, so a list of
// thousands stays put (scroll position, hover, an open menu) while one row moves.
//
// Rows are built only while the drawer shows some of the sidebar (progress above 0): a sidebar
// made while the drawer is closed reads nothing until it opens, so it never holds up a frame
// of the chat. Each row shares the store's summary of its conversation, and a build takes over
// the rows the last build of any sidebar made from the same summary with the same date text: the
// drawer makes a sidebar for every opening, and it then costs a lookup a row.
class HistorySidebarModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(bool showArchived READ showArchived NOTIFY showArchivedChanged)
    Q_PROPERTY(int archivedCount READ archivedCount NOTIFY archivedCountChanged)
    Q_PROPERTY(bool isRenaming READ isRenaming NOTIFY renameTargetChanged)
    Q_PROPERTY(QString renameText READ renameText WRITE setRenameText NOTIFY renameTextChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(double contentOffset READ contentOffset NOTIFY progressChanged)
    Q_PROPERTY(double listOpacity READ listOpacity NOTIFY progressChanged)
    Q_PROPERTY(double bottomBarOpacity READ bottomBarOpacity NOTIFY progressChanged)
    Q_PROPERTY(bool controlsEnabled READ controlsEnabled NOTIFY progressChanged)
    Q_PROPERTY(double controlsOpacity READ controlsOpacity NOTIFY progressChanged)

public:
    enum class Kind { NewConversation, Placeholder, SectionHeader, Conversation, NoRecentChats, ArchiveToggle };
    Q_ENUM(Kind)

    enum Role {
        KindRole = Qt::UserRole + 1, // text: "newConversation", "placeholder", "sectionHeader", ...
        ConversationIdRole,          // text form of the UUID, conversation rows only
        TitleRole,                   // display title; header title; placeholder title; toggle text
        MetadataLineRole,
        AccessibilityLabelRole,
        IsCurrentRole,
        IsPinnedRole,
        IsArchivedRole,
        SymbolRole,                  // header and placeholder symbol ("" for none)
        DetailRole,                  // the placeholder's second line
        CountRole,                   // the toggle's archived count
        ExpandedRole,                // the toggle: archived rows shown
    };

    static inline const QString NewConversationTitle = QStringLiteral("New Conversation");
    static constexpr int renameLimit = 48;
    static constexpr double controlsThreshold = 0.55;

    explicit HistorySidebarModel(QObject* parent = nullptr);

    // Seams; by default the shared store and the shared haptics performer.
    ConversationStore* store() const;
    void setStore(ConversationStore* store);
    AgentEngine* engine() const { return m_engine; }
    void setEngine(AgentEngine* engine);
    void setHaptics(Haptics* haptics) { m_haptics = haptics; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const { return m_query; }
    void setQuery(const QString& query);
    bool isSearching() const { return m_isSearching; }
    bool showArchived() const { return m_showArchived; }
    int archivedCount() const { return m_archivedCount; }
    bool isRenaming() const { return m_renameTarget != nullptr; }
    const ConversationSummaryRef& renameTarget() const { return m_renameTarget; }
    QString renameText() const { return m_renameText; }
    void setRenameText(const QString& text);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);
    double contentOffset() const;
    double listOpacity() const;
    double bottomBarOpacity() const;
    bool controlsEnabled() const { return m_progress >= controlsThreshold; }
    double controlsOpacity() const { return controlsEnabled() ? 1.0 : 0.45; }

    // The conversations of `list` that match the query, in the given order.
    QList<ConversationSummaryRef> filter(const QList<ConversationSummaryRef>& list) const;
    // Title trimmed, "New Conversation" when nothing remains.
    static QString displayTitle(const QString& title);
    // The non-empty of the relative date and the model name, joined by " · ".
    static QString metadataLine(const QString& relativeDate, const QString& modelName);
    static QString accessibilityLabel(const QString& displayTitle, const QString& metadataLine, bool pinned,
                                      bool archived);

    // The row copy of a listed conversation: its summary, as the row shows it.
    ConversationSummaryRef rowConversation(const QUuid& id) const;
    int rowOf(const QUuid& id) const;

    // ---- Actions ----
    Q_INVOKABLE void open(const QString& id); // alignment haptic, load the stored conversation, close
    Q_INVOKABLE void newChat();               // generic haptic, new chat, close (controls enabled only)
    Q_INVOKABLE void showSettings();          // controls enabled only
    Q_INVOKABLE void beginSearch();           // controls enabled only
    Q_INVOKABLE void cancelSearch();          // leaves search and empties the query
    Q_INVOKABLE void toggleArchived();

    // ---- Row actions ----
    Q_INVOKABLE void togglePin(const QString& id);
    Q_INVOKABLE void archive(const QString& id);
    Q_INVOKABLE void unarchive(const QString& id);
    Q_INVOKABLE void remove(const QString& id); // at once: no confirmation, no undo, the engine not told
    Q_INVOKABLE void beginRename(const QString& id);
    Q_INVOKABLE void commitRename();
    Q_INVOKABLE void cancelRename();
    // The context menu's and the swipe's items for a row, in order: "Unarchive" alone for an
    // archived conversation, else "Pin" or "Unpin" then "Archive".
    Q_INVOKABLE QStringList stateActions(const QString& id) const;

signals:
    void engineChanged();
    void queryChanged();
    void isSearchingChanged();
    void showArchivedChanged();
    void archivedCountChanged();
    void renameTargetChanged();
    void renameTextChanged();
    void progressChanged();
    void reduceMotionChanged();
    // The drawer is asked to close (settle closed), or the settings to open.
    void closeRequested();
    void settingsRequested();

private:
    struct Row {
        Kind kind = Kind::Conversation;
        QString key; // identity across rebuilds
        QString title;
        QString metadataLine;
        QString accessibilityLabel;
        QString symbol;
        QString detail;
        int count = 0;
        bool expanded = false;
        bool isCurrent = false;
        ConversationSummaryRef conversation; // the row copy
        QString dateText;                    // the relative date the metadata line shows
        bool sameContent(const Row& other) const;
    };

    QList<Row> buildRows() const;
    Row conversationRow(const ConversationSummaryRef& conversation, const QDateTime& now,
                        QHash<QString, QString>& modelNames, QHash<const ConversationSummary*, Row>& built) const;
    // The conversation rows the last build of any sidebar made, by summary (main thread).
    static QHash<const ConversationSummary*, Row>& lastBuiltRows();
    void rebuild();
    void applyRows(QList<Row> rows);
    void onConversationChanged();
    void setSearching(bool on);
    void setShowArchived(bool on);
    void setRenameTarget(ConversationSummaryRef target);
    bool isShown() const { return m_progress > 0.0; }
    // Fetches the stored copy and saves it changed; nothing when it is gone.
    void updateStored(const QString& id, const std::function<void(SavedConversation&)>& change);
    Haptics* haptics() const;

    QPointer<ConversationStore> m_store;
    bool m_storeChosen = false;
    QPointer<AgentEngine> m_engine;
    Haptics* m_haptics = nullptr;
    QList<Row> m_rows;
    QHash<QString, int> m_rowIndex; // key -> row
    QUuid m_currentID;
    QString m_query;
    bool m_isSearching = false;
    bool m_showArchived = false;
    int m_archivedCount = 0;
    ConversationSummaryRef m_renameTarget;
    QString m_renameText;
    double m_progress = 1.0;
    bool m_reduceMotion = false;
    bool m_filled = false;
    bool m_stale = true; // the rows wait for the drawer to open
};
