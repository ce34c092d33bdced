#pragma once

#include "engine/TranscriptModel.h"

#include <QHash>
#include <QIdentityProxyModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <qqmlintegration.h>

class AgentEngine;
class MarkdownBlockModel;

// The transcript as the list view reads it: the engine's TranscriptModel passed through row for
// row and signal for signal (a streamed token stays one `dataChanged` of one row), plus roles of
// the view's own:
//   isStreaming  bool    the engine runs, this is the last row and its role is "assistant";
//                        a change is announced as `dataChanged` of this role on the rows concerned
//   blocks       MarkdownBlockModel*  the parsed blocks of a finished reply (null while the row
//                        streams); built on first request and kept per message id and text, so
//                        scrolling a long conversation never parses a reply twice. A reply of more
//                        than `BuildAwayAbove` characters is parsed on a worker thread: null until
//                        then, and announced as a change of this role when it is ready
//   thumbnails   list of {id, source}: the image attachments in order, each with the URL of
//                        the thumbnail provider that decodes it off the main thread
//   streamedLength int   the text's length. A streaming row's text refreshes, once it shows
//                        some text, are announced as this role rather than the text role, which
//                        is announced again when the row stops streaming
class TranscriptViewModel : public QIdentityProxyModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
public:
    enum ExtraRole {
        IsStreamingRole = TranscriptModel::FeedbackRole + 100,
        BlocksRole,
        ThumbnailsRole,
        StreamedLengthRole,
    };
    Q_ENUM(ExtraRole)

    // Parsing a reply takes about a tenth of a second per megabyte, too long for the window's
    // thread from here on.
    static constexpr qsizetype BuildAwayAbove = 256 * 1024;

    explicit TranscriptViewModel(QObject* parent = nullptr);
    ~TranscriptViewModel() override;

    AgentEngine* engine() const { return m_engine; }
    void setEngine(AgentEngine* engine);

    // Without an engine (tests, benchmarks): the rows and whether a run is in flight.
    void setTranscript(TranscriptModel* transcript);
    void setRunning(bool running);

    int streamingRow() const { return m_streamingRow; }
    // How many block models were built so far: each one is one parse of a reply.
    int blocksBuilt() const { return m_blocksBuilt; }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override {}
    void componentComplete() override; // the thumbnail provider joins the view's engine

signals:
    void engineChanged();

private:
    struct CachedBlocks {
        QString text;
        MarkdownBlockModel* model = nullptr;
    };

    void updateStreaming();
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    // The source's change of rows first..last, as this model announces it.
    void passOn(int first, int last, const QList<int>& roles);
    void pruneBlocks();
    MarkdownBlockModel* blocksFor(int row) const;
    // Parses `text` on a worker thread; the model joins the cache if the message still holds it.
    void buildAway(const QUuid& id, const QString& text) const;
    QVariantList thumbnailsFor(int row) const;

    QPointer<AgentEngine> m_engine;
    QPointer<TranscriptModel> m_transcript;
    QList<QMetaObject::Connection> m_connections;
    bool m_running = false;
    int m_streamingRow = -1;
    // The streaming row's text role was announced with some text; a refresh after that was
    // announced without it.
    bool m_streamingTextShown = false;
    bool m_streamingTextHeld = false;
    mutable QHash<QUuid, CachedBlocks> m_blocks;
    // The parses in flight on a worker thread, by message, with the text each parses.
    mutable QHash<QUuid, QString> m_building;
    mutable int m_blocksBuilt = 0;
};
