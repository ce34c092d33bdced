#include "ui/chat/TranscriptViewModel.h"

#include "chat/ChatRole.h"
#include "engine/AgentEngine.h"
#include "markdown/MarkdownBlockModel.h"
#include "ui/composer/ThumbnailImageProvider.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

TranscriptViewModel::TranscriptViewModel(QObject* parent) : QIdentityProxyModel(parent) {}

TranscriptViewModel::~TranscriptViewModel()
{
    ThumbnailImageProvider::withdrawAllBut(this);
    for (const CachedBlocks& cached : std::as_const(m_blocks))
        delete cached.model;
}

void TranscriptViewModel::setEngine(AgentEngine* engine)
{
    if (engine == m_engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    if (engine) {
        connect(engine, &AgentEngine::isRunningChanged, this, [this] { setRunning(m_engine->isRunning()); });
        m_running = engine->isRunning();
    } else {
        m_running = false;
    }
    setTranscript(engine ? engine->transcriptModel() : nullptr);
    emit engineChanged();
}

void TranscriptViewModel::setTranscript(TranscriptModel* transcript)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_transcript = transcript;
    m_streamingRow = -1;
    // The proxy connects to the source first, so by the time the handlers below run the
    // proxy's own signal has gone out and its rows match the source.
    setSourceModel(transcript);
    if (transcript) {
        // The proxy passes the source's data changes on itself, below, so that a streaming row's
        // text refreshes can be announced without the text role (see onSourceDataChanged).
        disconnect(transcript, &QAbstractItemModel::dataChanged, this, nullptr);
        m_connections << connect(transcript, &QAbstractItemModel::rowsInserted, this, &TranscriptViewModel::updateStreaming)
                      << connect(transcript, &QAbstractItemModel::rowsRemoved, this, [this] { pruneBlocks(); updateStreaming(); })
                      << connect(transcript, &QAbstractItemModel::modelReset, this, [this] {
                             m_streamingRow = -1; // the rows it named are gone with the reset
                             pruneBlocks();
                             updateStreaming();
                         })
                      << connect(transcript, &QAbstractItemModel::dataChanged, this, &TranscriptViewModel::onSourceDataChanged);
    }
    pruneBlocks();
    updateStreaming();
}

void TranscriptViewModel::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    updateStreaming();
}

void TranscriptViewModel::updateStreaming()
{
    int row = -1;
    if (m_running && m_transcript && m_transcript->count() > 0) {
        const int last = m_transcript->count() - 1;
        if (m_transcript->messages().at(last).role == ChatRole::Assistant)
            row = last;
    }
    if (row == m_streamingRow)
        return;
    const int previous = m_streamingRow;
    m_streamingRow = row;
    const bool textHeld = std::exchange(m_streamingTextHeld, false);
    m_streamingTextShown = false;
    // A reply that stops streaming gets its blocks now; one that starts has none.
    const QList<int> roles{IsStreamingRole, BlocksRole};
    if (previous >= 0 && previous < rowCount())
        emit dataChanged(index(previous, 0), index(previous, 0), textHeld ? roles + QList<int>{TranscriptModel::TextRole} : roles);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, 0), roles);
}

void TranscriptViewModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    const bool all = roles.isEmpty();
    passOn(topLeft.row(), bottomRight.row(), roles);
    if (all || roles.contains(TranscriptModel::RoleRole))
        updateStreaming();
    QList<int> derived;
    if (all || roles.contains(TranscriptModel::AttachmentsRole))
        derived << ThumbnailsRole;
    if (all || roles.contains(TranscriptModel::TextRole) || roles.contains(TranscriptModel::IdRole))
        derived << BlocksRole;
    if (derived.isEmpty())
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        QList<int> announce = derived;
        // A streaming row has no blocks, so its text refreshes stay one role.
        if (row == m_streamingRow)
            announce.removeAll(BlocksRole);
        if (!announce.isEmpty())
            emit dataChanged(index(row, 0), index(row, 0), announce);
    }
}

void TranscriptViewModel::passOn(int first, int last, const QList<int>& roles)
{
    const bool streamingText = m_streamingRow >= first && m_streamingRow <= last && roles.contains(TranscriptModel::TextRole);
    if (!streamingText) {
        emit dataChanged(index(first, 0), index(last, 0), roles);
        return;
    }
    // Once a streaming reply shows some text, its refreshes go out as its length: a view that
    // read the whole text at each one would hold a copy of it, and the engine's next append to
    // the transcript's text would then copy it whole again. Its pieces follow the text on their
    // own (StreamingTextModel's source); the text role is announced again when it ends.
    if (first < m_streamingRow)
        emit dataChanged(index(first, 0), index(m_streamingRow - 1, 0), roles);
    QList<int> streamed = roles;
    if (m_streamingTextShown) {
        streamed.removeAll(TranscriptModel::TextRole);
        m_streamingTextHeld = true;
    } else {
        m_streamingTextShown = !m_transcript->messages().at(m_streamingRow).text.isEmpty();
    }
    streamed << StreamedLengthRole;
    emit dataChanged(index(m_streamingRow, 0), index(m_streamingRow, 0), streamed);
    if (m_streamingRow < last)
        emit dataChanged(index(m_streamingRow + 1, 0), index(last, 0), roles);
}

void TranscriptViewModel::pruneBlocks()
{
    // The photos of messages that are gone (another conversation opened, a message removed)
    // are no longer ours to keep in memory.
    QSet<QString> shownPhotos;
    if (m_transcript) {
        for (const ChatMessage& message : m_transcript->messages()) {
            for (const Attachment& attachment : message.attachments)
                shownPhotos.insert(attachment.id.toString(QUuid::WithoutBraces));
        }
    }
    ThumbnailImageProvider::withdrawAllBut(this, shownPhotos);
    if (m_blocks.isEmpty())
        return;
    QSet<QUuid> present;
    if (m_transcript) {
        for (const ChatMessage& message : m_transcript->messages())
            present.insert(message.id);
    }
    for (auto it = m_blocks.begin(); it != m_blocks.end();) {
        if (present.contains(it.key())) {
            ++it;
        } else {
            // A delegate may still hold it until its own removal settles.
            it->model->deleteLater();
            it = m_blocks.erase(it);
        }
    }
}

MarkdownBlockModel* TranscriptViewModel::blocksFor(int row) const
{
    const ChatMessage& message = m_transcript->messages().at(row);
    auto it = m_blocks.find(message.id);
    if (it != m_blocks.end()) {
        if (it->text == message.text)
            return it->model;
        it->model->deleteLater();
        m_blocks.erase(it);
    }
    if (message.text.size() > BuildAwayAbove) {
        buildAway(message.id, message.text);
        return nullptr;
    }
    auto* model = new MarkdownBlockModel(message.text);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    ++m_blocksBuilt;
    m_blocks.insert(message.id, CachedBlocks{message.text, model});
    return model;
}

void TranscriptViewModel::buildAway(const QUuid& id, const QString& text) const
{
    const auto building = m_building.constFind(id);
    if (building != m_building.cend() && *building == text)
        return;
    m_building.insert(id, text);
    auto* self = const_cast<TranscriptViewModel*>(this);
    // The parse is plain data; the model, a QObject, is made here when it is done. Should this view
    // go first, the continuation never runs and the parse goes with the future.
    QtConcurrent::run([text] { return MarkdownBlockModel::parse(text); })
        .then(self, [self, id, text](MarkdownBlockModel::Parsed parsed) {
            const auto building = self->m_building.constFind(id);
            if (building == self->m_building.cend() || *building != text)
                return; // a newer text is being parsed
            self->m_building.erase(building);
            // The row it was for, if it is there with the same text and not streaming.
            int row = -1;
            const QList<ChatMessage>& messages = self->m_transcript ? self->m_transcript->messages() : QList<ChatMessage>();
            for (int r = 0; r < messages.size(); ++r) {
                if (messages.at(r).id == id) {
                    row = messages.at(r).text == text && r != self->m_streamingRow ? r : -1;
                    break;
                }
            }
            if (row < 0)
                return;
            auto* model = new MarkdownBlockModel(std::move(parsed));
            QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
            ++self->m_blocksBuilt;
            auto old = self->m_blocks.find(id);
            if (old != self->m_blocks.end()) {
                old->model->deleteLater();
                self->m_blocks.erase(old);
            }
            self->m_blocks.insert(id, CachedBlocks{text, model});
            emit self->dataChanged(self->index(row, 0), self->index(row, 0), {BlocksRole});
        });
}

QVariantList TranscriptViewModel::thumbnailsFor(int row) const
{
    QVariantList thumbnails;
    for (const Attachment& attachment : m_transcript->messages().at(row).attachments) {
        if (!attachment.mimeType.startsWith(QLatin1String("image/")))
            continue;
        const QString id = attachment.id.toString(QUuid::WithoutBraces);
        ThumbnailImageProvider::publish(id, attachment.data, this);
        thumbnails.append(QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("source"), ThumbnailImageProvider::sourceFor(id)}});
    }
    return thumbnails;
}

QVariant TranscriptViewModel::data(const QModelIndex& index, int role) const
{
    if (role < IsStreamingRole)
        return QIdentityProxyModel::data(index, role);
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_transcript)
        return {};
    switch (role) {
    case IsStreamingRole:
        return index.row() == m_streamingRow;
    case StreamedLengthRole:
        return int(m_transcript->messages().at(index.row()).text.size());
    case BlocksRole:
        // A user message is plain text and a streaming reply is shown verbatim: neither parses.
        if (index.row() == m_streamingRow || m_transcript->messages().at(index.row()).role == ChatRole::User)
            return QVariant::fromValue<QObject*>(nullptr);
        return QVariant::fromValue<QObject*>(blocksFor(index.row()));
    case ThumbnailsRole:
        return thumbnailsFor(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> TranscriptViewModel::roleNames() const
{
    QHash<int, QByteArray> names = m_transcript ? m_transcript->roleNames() : TranscriptModel().roleNames();
    names.insert(IsStreamingRole, "isStreaming");
    names.insert(BlocksRole, "blocks");
    names.insert(ThumbnailsRole, "thumbnails");
    names.insert(StreamedLengthRole, "streamedLength");
    return names;
}

void TranscriptViewModel::componentComplete()
{
    ThumbnailImageProvider::installInto(qmlEngine(this));
}
