/*
 * Turns the store's conversations into one flat list: a new-conversation row, then pinned, recent
 * and archived sections, or a placeholder. A change of store, query or archive view goes through
 * rebuild(), where buildRows() makes the whole list anew and applyRows() turns the difference into
 * removals, insertions and dataChanged. Row actions write to the store by id and leave the rows
 * alone; these follow on savedConversationsChanged. The current mark is the exception, moved in
 * place by onConversationChanged(). While isShown() is false a rebuild is only noted, and
 * setProgress() makes up for it later.
 */
#include "ui/shell/HistorySidebarModel.h"

#include "chat/ChatRole.h"
#include "chat/ModelDisplayName.h"
#include "engine/AgentEngine.h"
#include "engine/ConversationStore.h"
#include "engine/ConversationTitle.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "ui/shell/RelativeDateText.h"

#include <algorithm>

namespace {
// These strings reach the views through KindRole, so changing one changes the model's interface.
// The switch has no default, which lets a compiler that checks enum switches point out a kind
// without a name.
QString kindName(HistorySidebarModel::Kind kind)
{
    switch (kind) {
    case HistorySidebarModel::Kind::NewConversation:
        return QStringLiteral("newConversation");
    case HistorySidebarModel::Kind::Placeholder:
        return QStringLiteral("placeholder");
    case HistorySidebarModel::Kind::SectionHeader:
        return QStringLiteral("sectionHeader");
    case HistorySidebarModel::Kind::Conversation:
        return QStringLiteral("conversation");
    case HistorySidebarModel::Kind::NoRecentChats:
        return QStringLiteral("noRecentChats");
    case HistorySidebarModel::Kind::ArchiveToggle:
        return QStringLiteral("archiveToggle");
    }
    return QString();
}

double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// The id as text is both the row's key and the id handed to QML; QUuid::fromString() reads it
// back. It starts with a hex digit, so it can't collide with the fixed keys, which start with '#'.
QString keyOf(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

// The positions (into `sequence`) of one longest strictly increasing run of its values.
QList<int> longestIncreasing(const QList<int>& sequence)
{
    QList<int> tails;    // positions of the smallest tail of each run length
    QList<int> previous(sequence.size(), -1);
    // Each value either extends the longest run so far or replaces the tail of a run of its length
    // with a smaller one, which leaves more room for later values. For {2, 0, 1, 3}: 2 starts a
    // run, 0 replaces it, 1 and 3 extend it, so tails ends as positions {1, 2, 3}. The binary
    // search keeps this at n log n.
    for (int i = 0; i < sequence.size(); ++i) {
        // lower_bound puts an equal value in its equal's place, not after it, which keeps the run
        // strictly increasing.
        const auto at = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                         [&](int position, int value) { return sequence[position] < value; });
        const int length = int(at - tails.begin());
        if (length > 0)
            previous[i] = tails[length - 1];
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    // tails may mix positions from different runs, so the run itself is read backwards through
    // previous, from the tail of the longest.
    QList<int> run;
    for (int i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous[i])
        run.prepend(i);
    return run;
}
}

HistorySidebarModel::HistorySidebarModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

ConversationStore* HistorySidebarModel::store() const
{
    // The flag tells "no store chosen yet", which falls back to the shared one, from a null store
    // set on purpose, which stays null.
    return m_storeChosen ? m_store.data() : ConversationStore::shared();
}

void HistorySidebarModel::setStore(ConversationStore* store)
{
    // Before the first choice m_store is null too, so comparing pointers alone would ignore a
    // first setStore(nullptr).
    if (m_storeChosen && m_store == store)
        return;
    // Without this the old store's changes would still trigger rebuilds.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_storeChosen = true;
    m_store = store;
    if (m_store)
        connect(m_store, &ConversationStore::savedConversationsChanged, this, &HistorySidebarModel::rebuild);
    rebuild();
}

void HistorySidebarModel::setEngine(AgentEngine* engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (m_engine)
        connect(m_engine, &AgentEngine::conversationChanged, this, &HistorySidebarModel::onConversationChanged);
    // Until now store() may have read the shared store without following it; choosing it here also
    // connects to its changes.
    if (!m_storeChosen)
        setStore(ConversationStore::shared());
    // Must come before the rebuild below, which marks the current row by this id. Without an
    // engine the id is null and no row is marked.
    m_currentID = m_engine ? m_engine->conversationID() : QUuid();
    rebuild();
    emit engineChanged();
}

Haptics* HistorySidebarModel::haptics() const
{
    return m_haptics ? m_haptics : Haptics::shared();
}

// ---------------------------------------------------------------------------------------------
// Rows

int HistorySidebarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HistorySidebarModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case KindRole:
        return kindName(row.kind);
    case ConversationIdRole:
        // Only conversation rows hold a summary. For the others the id is empty, and the pinned
        // and archived roles read false.
        return row.conversation ? keyOf(row.conversation->id) : QString();
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case MetadataLineRole:
        return row.metadataLine;
    case Qt::AccessibleTextRole:
    case AccessibilityLabelRole:
        return row.accessibilityLabel;
    case IsCurrentRole:
        return row.isCurrent;
    case IsPinnedRole:
        return row.conversation && row.conversation->isPinned;
    case IsArchivedRole:
        return row.conversation && row.conversation->isArchived;
    case SymbolRole:
        return row.symbol;
    case DetailRole:
        return row.detail;
    case CountRole:
        return row.count;
    case ExpandedRole:
        return row.expanded;
    default:
        return {};
    }
}

QHash<int, QByteArray> HistorySidebarModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {ConversationIdRole, "conversationId"},
        {TitleRole, "title"},
        {MetadataLineRole, "metadataLine"},
        {AccessibilityLabelRole, "accessibilityLabel"},
        {IsCurrentRole, "isCurrent"},
        {IsPinnedRole, "isPinned"},
        {IsArchivedRole, "isArchived"},
        {SymbolRole, "symbol"},
        {DetailRole, "detail"},
        {CountRole, "count"},
        {ExpandedRole, "expanded"},
    };
}

bool HistorySidebarModel::Row::sameContent(const Row& other) const
{
    // The key is left out because applyRows() compares only rows whose keys already match.
    // Summaries are compared by pointer first, then by value, so a new summary object with equal
    // content doesn't count as a change.
    return kind == other.kind && title == other.title && metadataLine == other.metadataLine
        && accessibilityLabel == other.accessibilityLabel && symbol == other.symbol && detail == other.detail
        && count == other.count && expanded == other.expanded && isCurrent == other.isCurrent
        && (conversation == other.conversation
            || (conversation && other.conversation && *conversation == *other.conversation));
}

QString HistorySidebarModel::displayTitle(const QString& title)
{
    const QString trimmed = title.trimmed();
    // A title of nothing but white space counts as none, so a row never shows blank.
    return trimmed.isEmpty() ? NewConversationTitle : trimmed;
}

QString HistorySidebarModel::metadataLine(const QString& relativeDate, const QString& modelName)
{
    QStringList parts;
    // Empty parts are skipped before joining, so a date without a model name leaves no dangling
    // dot.
    for (const QString& part : {relativeDate, modelName})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString HistorySidebarModel::accessibilityLabel(const QString& displayTitle, const QString& metadataLine,
                                                bool pinned, bool archived)
{
    QStringList parts;
    for (const QString& part : {displayTitle, metadataLine, pinned ? QStringLiteral("Pinned") : QString(),
                                archived ? QStringLiteral("Archived") : QString()})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(", "));
}

QList<ConversationSummaryRef> HistorySidebarModel::filter(const QList<ConversationSummaryRef>& list) const
{
    // Both sides are lowercased for a match regardless of case. A query of only white space passes
    // the whole list.
    const QString q = m_query.trimmed().toLower();
    if (q.isEmpty())
        return list;
    QList<ConversationSummaryRef> out;
    for (const ConversationSummaryRef& c : list) {
        // One hit in the title, model id, provider id or first user text is enough. The model and
        // provider ids are optional and are tested before they are read.
        const bool match = c->title.toLower().contains(q) || (c->modelID && c->modelID->toLower().contains(q))
            || (c->providerID && c->providerID->toLower().contains(q)) || c->firstUserText.toString().toLower().contains(q);
        if (match)
            out.append(c);
    }
    return out;
}

// One cache for the whole process, shared by all sidebar models and keyed by summary address. Each
// build with a store replaces it, so it holds just the conversation rows of the latest build.
// Nothing locks it: builds must stay on one thread.
QHash<const ConversationSummary*, HistorySidebarModel::Row>& HistorySidebarModel::lastBuiltRows()
{
    static QHash<const ConversationSummary*, Row> rows;
    return rows;
}

HistorySidebarModel::Row HistorySidebarModel::conversationRow(const ConversationSummaryRef& conversation,
                                                              const QDateTime& now,
                                                              QHash<QString, QString>& modelNames,
                                                              QHash<const ConversationSummary*, Row>& built) const
{
    // Every text of a row follows from its summary and its date's text: a row built from the same
    // summary that gave the same date text is taken over whole. The row holds its summary, so no
    // other summary can meanwhile have come to the same address.
    QString dateText = RelativeDateText::format(conversation->date, now);
    // The null test keeps "no current conversation" from matching a record whose id is null.
    const bool isCurrent = !m_currentID.isNull() && conversation->id == m_currentID;
    if (const auto last = lastBuiltRows().constFind(conversation.get());
        last != lastBuiltRows().constEnd() && last->dateText == dateText) {
        Row row = *last;
        // The current mark doesn't follow from the summary, and the cached row may come from
        // another model or an earlier moment, so it is set afresh.
        row.isCurrent = isCurrent;
        // A reused row has to go into the new cache as well, since that replaces the old one;
        // otherwise each row would be taken over only once.
        built.insert(conversation.get(), row);
        return row;
    }
    Row row;
    row.kind = Kind::Conversation;
    row.key = keyOf(conversation->id);
    row.title = displayTitle(conversation->title);
    QString modelName;
    if (conversation->modelID) {
        // Thousands of rows name a handful of models.
        auto known = modelNames.constFind(*conversation->modelID);
        if (known == modelNames.constEnd())
            known = modelNames.insert(*conversation->modelID, ModelDisplayName::shortFriendly(*conversation->modelID));
        modelName = *known;
    }
    row.metadataLine = metadataLine(dateText, modelName);
    row.accessibilityLabel =
        accessibilityLabel(row.title, row.metadataLine, conversation->isPinned, conversation->isArchived);
    // Kept as the cache's check: once the date's text changes, say from one day to the next, the
    // row is built again.
    row.dateText = std::move(dateText);
    row.isCurrent = isCurrent;
    row.conversation = conversation;
    built.insert(conversation.get(), row);
    return row;
}

QList<HistorySidebarModel::Row> HistorySidebarModel::buildRows() const
{
    QList<Row> rows;
    Row newRow;
    newRow.kind = Kind::NewConversation;
    newRow.key = QStringLiteral("#new");
    newRow.title = QStringLiteral("New conversation");
    newRow.accessibilityLabel = newRow.title;
    newRow.symbol = QStringLiteral("square.and.pencil");
    rows.append(newRow);

    ConversationStore* s = store();
    // Without a store the new-conversation row stands alone, and the row cache is left as it was.
    if (!s)
        return rows;
    const QList<ConversationSummaryRef> pinned = filter(s->pinnedConversations());
    const QList<ConversationSummaryRef> recents = filter(s->recentConversations());
    // Kept unfiltered beside the filtered list, for the count on the toggle.
    const QList<ConversationSummaryRef> allArchived = s->archivedConversations();
    const QList<ConversationSummaryRef> archived = filter(allArchived);
    QHash<QString, QString> modelNames;
    // The drawer makes a sidebar for each opening: the rows this build makes are the next one's
    // to take over.
    QHash<const ConversationSummary*, Row> built;
    // Archived rows count only when they will be shown: with the toggle open, or during a search.
    const qsizetype conversationRows =
        pinned.size() + recents.size() + (m_showArchived || !m_query.isEmpty() ? archived.size() : 0);
    built.reserve(conversationRows);
    // Kept as long as the sidebar shows them: room for these rows and the few others, not for
    // the hash's rounded-up capacity.
    rows.reserve(conversationRows + 8);
    const bool storeEmpty = s->savedConversations().isEmpty();
    const bool queryEmpty = m_query.isEmpty();
    // Taken once, so that all rows of a build measure their dates from the same moment.
    const QDateTime now = Clock::shared()->now();

    // Without a query the placeholder means that nothing at all is saved; with one, that no
    // section has a match. A store with only archived chats therefore gets no placeholder but the
    // "No recent chats" row further down.
    const bool showsPlaceholder =
        queryEmpty ? storeEmpty : (pinned.isEmpty() && recents.isEmpty() && archived.isEmpty());
    if (showsPlaceholder) {
        Row placeholder;
        placeholder.kind = Kind::Placeholder;
        // The same key serves both texts, so going from one to the other updates the row in place.
        placeholder.key = QStringLiteral("#placeholder");
        placeholder.symbol = queryEmpty ? QStringLiteral("bubble.left.and.bubble.right") : QStringLiteral("magnifyingglass");
        placeholder.title = queryEmpty ? QStringLiteral("No conversations yet") : QStringLiteral("No matches");
        placeholder.detail = queryEmpty ? QStringLiteral("New chats will appear here.") : QString();
        placeholder.accessibilityLabel = placeholder.detail.isEmpty()
            ? placeholder.title
            : placeholder.title + QStringLiteral(", ") + placeholder.detail;
        rows.append(placeholder);
    }

    const auto header = [&rows](const QString& name, const QString& symbol) {
        Row row;
        row.kind = Kind::SectionHeader;
        row.key = QStringLiteral("#header:") + name;
        row.title = name;
        row.accessibilityLabel = name;
        row.symbol = symbol;
        rows.append(row);
    };

    if (!pinned.isEmpty()) {
        header(QStringLiteral("Pinned"), QStringLiteral("pin.fill"));
        for (const ConversationSummaryRef& c : pinned)
            rows.append(conversationRow(c, now, modelNames, built));
    }
    // The section also appears without recents when there is no query, nothing is pinned and the
    // store isn't empty. With three archived chats and the toggle closed the list is: new
    // conversation, Recents, "No recent chats", Archived, toggle. During a search an empty section
    // is left out.
    if (!recents.isEmpty() || (queryEmpty && !storeEmpty && pinned.isEmpty())) {
        header(QStringLiteral("Recents"), QString());
        if (recents.isEmpty()) {
            Row none;
            none.kind = Kind::NoRecentChats;
            none.key = QStringLiteral("#noRecentChats");
            none.title = QStringLiteral("No recent chats");
            none.accessibilityLabel = none.title;
            rows.append(none);
        }
        for (const ConversationSummaryRef& c : recents)
            rows.append(conversationRow(c, now, modelNames, built));
    }
    if (!archived.isEmpty()) {
        header(QStringLiteral("Archived"), QStringLiteral("archivebox"));
        // A search shows its archived matches whatever the toggle says, so the toggle is left out
        // then.
        if (queryEmpty) {
            Row toggle;
            toggle.kind = Kind::ArchiveToggle;
            // The key doesn't depend on the state: opening or closing changes this row's content
            // through dataChanged and doesn't replace the row.
            toggle.key = QStringLiteral("#archiveToggle");
            toggle.expanded = m_showArchived;
            toggle.title = m_showArchived ? QStringLiteral("Hide archived") : QStringLiteral("Show archived");
            toggle.accessibilityLabel =
                m_showArchived ? QStringLiteral("Hide archived chats") : QStringLiteral("Show archived chats");
            toggle.count = int(allArchived.size());
            toggle.symbol = QStringLiteral("chevron.right");
            rows.append(toggle);
        }
        if (m_showArchived || !queryEmpty)
            for (const ConversationSummaryRef& c : archived)
                rows.append(conversationRow(c, now, modelNames, built));
    }
    // Done only after all rows are built, since conversationRow() reads the old cache to the end.
    lastBuiltRows() = std::move(built);
    return rows;
}

void HistorySidebarModel::rebuild()
{
    // Spares the work of building rows while they aren't shown. Until the postponed rebuild,
    // m_rows and the lookups by id answer from the last build.
    if (!isShown()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    ConversationStore* s = store();
    // Counts all archived conversations, whatever the query and the toggle.
    const int archivedCount = s ? int(s->archivedConversations().size()) : 0;
    applyRows(buildRows());
    // Reported after the rows are applied, so a handler finds rows and count in step.
    if (archivedCount != m_archivedCount) {
        m_archivedCount = archivedCount;
        emit archivedCountChanged();
    }
}

// Rows that left, and rows that sit out of order (outside one longest run kept in order), are
// removed; then the missing rows are inserted where they belong, and rows kept in place whose
// content changed report dataChanged. The first fill is one reset.
void HistorySidebarModel::applyRows(QList<Row> rows)
{
    // Maps each key to its row for rowOf(). Any removal or insertion shifts the rows after it, so
    // the map is rebuilt as a whole once the rows are final.
    const auto reindex = [this] {
        m_rowIndex.clear();
        m_rowIndex.reserve(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i)
            m_rowIndex.insert(m_rows[i].key, i);
    };
    if (!m_filled) {
        beginResetModel();
        m_rows = std::move(rows);
        // Before endResetModel(), so that whatever answers the reset can already look rows up by
        // id.
        reindex();
        m_filled = true;
        endResetModel();
        return;
    }

    QHash<QString, int> target;
    target.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        target.insert(rows[i].key, i);

    // Old rows still wanted, with their new positions; keep the longest run already in order.
    QList<int> keptOld;
    // The two lists run in parallel: keptNew[n] is the new position of the old row keptOld[n].
    // Going from A B C to B A C, keptNew is {1, 0, 2}; the run found is 0, 2, so B and C stay
    // while A is removed and inserted again at 1.
    QList<int> keptNew;
    for (int i = 0; i < m_rows.size(); ++i) {
        const auto it = target.constFind(m_rows[i].key);
        if (it != target.constEnd()) {
            keptOld.append(i);
            keptNew.append(*it);
        }
    }
    QList<bool> stays(m_rows.size(), false);
    for (int position : longestIncreasing(keptNew))
        stays[keptOld[position]] = true;

    // From the end backwards, so a removal shifts only rows already dealt with and stays still
    // fits the indexes below. Neighbouring rows go in one step, which gives views one signal for
    // the whole block.
    for (int i = int(m_rows.size()) - 1; i >= 0;) {
        if (stays[i]) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !stays[first - 1])
            --first;
        beginRemoveRows({}, first, i);
        m_rows.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }

    // What is left is in the new order; fill in the gaps and refresh changed rows.
    for (int i = 0; i < rows.size();) {
        if (i < m_rows.size() && m_rows[i].key == rows[i].key) {
            if (!m_rows[i].sameContent(rows[i])) {
                m_rows[i] = rows[i];
                emit dataChanged(index(i), index(i));
            }
            ++i;
            continue;
        }
        // A run of new rows, up to the next kept one (m_rows[i] when there is one).
        int last = i;
        // The kept rows have the same relative order in the new list, so the key of m_rows[i] is
        // bound to come up later in rows. Once no kept row is left, the run reaches to the end.
        while (last + 1 < rows.size() && (i >= m_rows.size() || rows[last + 1].key != m_rows[i].key))
            ++last;
        beginInsertRows({}, i, last);
        // Ascending order matters: each row lands at its final index and pushes the next kept row
        // one further.
        for (int k = i; k <= last; ++k)
            m_rows.insert(k, rows[k]);
        endInsertRows();
        i = last + 1;
    }
    reindex();
}

void HistorySidebarModel::onConversationChanged()
{
    const QUuid next = m_engine ? m_engine->conversationID() : QUuid();
    // The engine's signal also arrives when the id is unchanged; then there is nothing to move.
    if (next == m_currentID)
        return;
    const QUuid previous = m_currentID;
    m_currentID = next;
    // Only the row that loses the mark and the one that gains it are touched. Either may have no
    // row, being null, filtered out or under a closed archive; a later build then sets the mark
    // from m_currentID.
    for (const QUuid& id : {previous, next}) {
        const int row = rowOf(id);
        if (row < 0)
            continue;
        Row& r = m_rows[row];
        r.isCurrent = id == m_currentID;
        emit dataChanged(index(row), index(row), {IsCurrentRole});
    }
}

int HistorySidebarModel::rowOf(const QUuid& id) const
{
    if (id.isNull())
        return -1;
    // Finds only conversations that have a row, which excludes those a query or the closed archive
    // leaves out.
    return m_rowIndex.value(keyOf(id), -1);
}

ConversationSummaryRef HistorySidebarModel::rowConversation(const QUuid& id) const
{
    const int row = rowOf(id);
    return row < 0 ? nullptr : m_rows[row].conversation;
}

// ---------------------------------------------------------------------------------------------
// View state

void HistorySidebarModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    // Rows first, then the signal, so a handler of queryChanged finds the list already filtered if
    // it is shown.
    rebuild();
    emit queryChanged();
}

void HistorySidebarModel::setSearching(bool on)
{
    if (on == m_isSearching)
        return;
    m_isSearching = on;
    emit isSearchingChanged();
}

void HistorySidebarModel::setShowArchived(bool on)
{
    if (on == m_showArchived)
        return;
    m_showArchived = on;
    rebuild();
    emit showArchivedChanged();
}

void HistorySidebarModel::setRenameText(const QString& text)
{
    if (text == m_renameText)
        return;
    m_renameText = text;
    emit renameTextChanged();
}

void HistorySidebarModel::setRenameTarget(ConversationSummaryRef target)
{
    const bool was = m_renameTarget != nullptr;
    m_renameTarget = std::move(target);
    // Silent only when there was no target and still is none. Passing from one target to another
    // is reported, even if both are the same conversation.
    if (was || m_renameTarget)
        emit renameTargetChanged();
}

void HistorySidebarModel::setProgress(double progress)
{
    // qFuzzyCompare compares relative to the size of its arguments and is of no use when one is 0,
    // a normal value here; adding 1 moves both away from it.
    if (qFuzzyCompare(progress + 1.0, m_progress + 1.0))
        return;
    m_progress = progress;
    // Makes up for a rebuild put off while hidden. It asks isShown() after the new progress is
    // stored and runs before progressChanged goes out.
    if (m_stale && isShown())
        rebuild();
    emit progressChanged();
}

void HistorySidebarModel::setReduceMotion(bool on)
{
    if (on == m_reduceMotion)
        return;
    m_reduceMotion = on;
    emit reduceMotionChanged();
    // contentOffset() depends on this flag as well as on the progress, so its readers are told
    // although the progress itself stayed the same.
    emit progressChanged();
}

double HistorySidebarModel::contentOffset() const
{
    // From 10 at progress 0 down to 0 at 1. It isn't clamped: progress 1.05 gives −0.5, so the
    // content follows an overshoot.
    return m_reduceMotion ? 0.0 : 10.0 * (1.0 - m_progress);
}

double HistorySidebarModel::listOpacity() const
{
    // The list is invisible up to progress 0.12 and full from 0.55; at 0.335 it is at half, 0.215
    // / 0.43.
    return clamp01((m_progress - 0.12) / 0.43);
}

double HistorySidebarModel::bottomBarOpacity() const
{
    // Starts later than the list, at 0.35, and is full at 0.85; 0.6 gives 0.5.
    return clamp01(2.0 * (m_progress - 0.35));
}

// ---------------------------------------------------------------------------------------------
// Actions

void HistorySidebarModel::open(const QString& id)
{
    ConversationStore* s = store();
    // Text that is no id parses to a null QUuid, which has no row, so it ends here too.
    if (!s || !rowConversation(QUuid::fromString(id)))
        return;
    // The row holds a summary; the engine gets the whole conversation, read now. A file that no
    // longer reads takes its row away with it, and nothing opens.
    const std::optional<SavedConversation> stored = s->conversation(QUuid::fromString(id));
    if (!stored)
        return;
    haptics()->perform(Haptics::Pattern::Alignment);
    if (m_engine)
        m_engine->load(*stored);
    emit closeRequested();
}

void HistorySidebarModel::newChat()
{
    if (!controlsEnabled())
        return;
    haptics()->perform(Haptics::Pattern::Generic);
    if (m_engine)
        m_engine->newChat();
    // Sent even without an engine, so the drawer is asked to close either way.
    emit closeRequested();
}

void HistorySidebarModel::showSettings()
{
    if (controlsEnabled())
        emit settingsRequested();
}

void HistorySidebarModel::beginSearch()
{
    if (controlsEnabled())
        setSearching(true);
}

void HistorySidebarModel::cancelSearch()
{
    // Unlike beginSearch() this doesn't ask controlsEnabled(), so a search can be ended at any
    // time. Clearing the query brings back the full list.
    setSearching(false);
    setQuery(QString());
}

void HistorySidebarModel::toggleArchived()
{
    setShowArchived(!m_showArchived);
}

// ---------------------------------------------------------------------------------------------
// Row actions

void HistorySidebarModel::updateStored(const QString& id, const std::function<void(SavedConversation&)>& change)
{
    ConversationStore* s = store();
    if (!s)
        return;
    // Reads the whole conversation from the store, since a row has only its summary, lets the
    // caller change it and saves it back. If it can't be read, change isn't called and nothing is
    // written.
    std::optional<SavedConversation> stored = s->conversation(QUuid::fromString(id));
    if (!stored)
        return;
    change(*stored);
    s->save(*stored);
}

void HistorySidebarModel::togglePin(const QString& id)
{
    const ConversationSummaryRef copy = rowConversation(QUuid::fromString(id));
    if (!copy)
        return;
    // The direction comes from the row, not from the stored record, so the result is the opposite
    // of what the user was shown.
    const bool pin = !copy->isPinned;
    updateStored(id, [pin](SavedConversation& c) {
        c.isPinned = pin;
        if (pin) {
            c.pinnedAt = Clock::shared()->now();
            // Pinning takes a chat out of the archive, just as archive() takes away the pin, so
            // these actions never leave it both pinned and archived. pinnedAt is set and cleared
            // together with the flag.
            c.isArchived = false;
        } else {
            c.pinnedAt.reset();
        }
    });
}

void HistorySidebarModel::archive(const QString& id)
{
    updateStored(id, [](SavedConversation& c) {
        c.isArchived = true;
        c.isPinned = false;
        c.pinnedAt.reset();
    });
}

void HistorySidebarModel::unarchive(const QString& id)
{
    // Clears only the archive flag. A pin removed by archive() doesn't come back, so the chat
    // returns unpinned.
    updateStored(id, [](SavedConversation& c) { c.isArchived = false; });
}

void HistorySidebarModel::remove(const QString& id)
{
    const QUuid uuid = QUuid::fromString(id);
    if (ConversationStore* s = store(); s && !uuid.isNull())
        s->remove(uuid);
}

void HistorySidebarModel::beginRename(const QString& id)
{
    const ConversationSummaryRef copy = rowConversation(QUuid::fromString(id));
    if (!copy)
        return;
    // The text goes first, so that whatever answers renameTargetChanged finds the field already
    // filled with the full stored title, not the row's display title.
    setRenameText(copy->title);
    setRenameTarget(copy);
}

void HistorySidebarModel::commitRename()
{
    if (!m_renameTarget)
        return;
    // The typed text is made into a title within renameLimit; if nothing is left of it, the
    // default title is stored in its place.
    QString title = ConversationTitle::make(m_renameText, renameLimit);
    if (title.isEmpty())
        title = NewConversationTitle;
    const QString id = keyOf(m_renameTarget->id);
    // Capturing title by reference is fine because updateStored() runs the change before it
    // returns.
    updateStored(id, [&title](SavedConversation& c) { c.title = title; });
    // The engine is told separately when it has this conversation open, as updateStored() changes
    // only the store's record.
    if (m_engine && m_engine->conversationID() == m_renameTarget->id)
        m_engine->setConversationTitle(title);
    // Last, because the id is read from the target up to here.
    setRenameTarget(nullptr);
}

void HistorySidebarModel::cancelRename()
{
    setRenameTarget(nullptr);
}

QStringList HistorySidebarModel::stateActions(const QString& id) const
{
    const ConversationSummaryRef copy = rowConversation(QUuid::fromString(id));
    if (!copy)
        return {};
    // An archived chat is offered no pin action; it has to leave the archive first. An id without
    // a row gets no actions at all.
    if (copy->isArchived)
        return {QStringLiteral("Unarchive")};
    return {copy->isPinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"), QStringLiteral("Archive")};
}
