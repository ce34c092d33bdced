#pragma once

#include "markdown/MarkdownBlockModel.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <qqmlintegration.h>

#include <QQuickItem>

// The views of a finished reply's blocks, built as the reader comes near them. Each row is either
// one built block of a MarkdownBlockModel, passed through with the model's roles, or a stand-in
// for a run of blocks not built yet (`kind` StandIn), as tall as their estimated heights with the
// spaces between them (`standInHeight`). A reply starts as one stand-in; `reach` builds the blocks
// a viewport shows at once and queues those within a margin around it, which are then built in
// slices of a few milliseconds that each return to the event loop. Blocks are never dropped.
//
// Roles: those of the block model, and `standInHeight`.
class MarkdownBlockRange : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MarkdownBlockModel* blocks READ blocks WRITE setBlocks NOTIFY blocksChanged)
    Q_PROPERTY(int count READ count NOTIFY blocksChanged)
    // How many blocks have their views.
    Q_PROPERTY(int built READ built NOTIFY builtChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY builtChanged)
    // Queued blocks wait for their slice.
    Q_PROPERTY(bool building READ building NOTIFY buildingChanged)
    // The view's measures for the estimates: the width of the text column, the body font's line
    // height and average character width, and the space between two blocks.
    Q_PROPERTY(qreal width MEMBER m_width NOTIFY measuresChanged)
    Q_PROPERTY(qreal lineHeight MEMBER m_lineHeight NOTIFY measuresChanged)
    Q_PROPERTY(qreal characterWidth MEMBER m_characterWidth NOTIFY measuresChanged)
    Q_PROPERTY(qreal spacing MEMBER m_spacing NOTIFY measuresChanged)
public:
    // The `kind` of a stand-in row: no kind of MarkdownBlockModel.
    enum RowKind { StandIn = -1 };
    Q_ENUM(RowKind)
    enum Role { StandInHeightRole = MarkdownBlockModel::ContinuedRole + 1 };
    // The longest a slice of queued blocks goes on building, in milliseconds.
    static constexpr double SliceMs = 4;

    explicit MarkdownBlockRange(QObject* parent = nullptr);

    MarkdownBlockModel* blocks() const { return m_blocks; }
    // A new model starts with no block built: one stand-in for all of them.
    void setBlocks(MarkdownBlockModel* blocks);
    int count() const;
    int built() const { return m_built; }
    bool complete() const { return m_built == count(); }
    bool building() const { return !m_queue.isEmpty(); }

    // Every block at once.
    Q_INVOKABLE void showAll();
    // For the stand-in at `row`: builds at once the blocks whose estimated extent meets
    // [top, bottom] (relative to the stand-in's top) and queues those that meet the span `margin`
    // further on either side, nearest first. Returns how many it built.
    Q_INVOKABLE int reach(int row, qreal top, qreal bottom, qreal margin);
    // `reach` for every stand-in among `column`'s children (the views of this model's rows, with
    // their `index`), with [top, bottom] in the column's coordinates; the queue is made anew.
    Q_INVOKABLE int reachIn(QQuickItem* column, qreal top, qreal bottom, qreal margin);
    // A built block view among `column`'s children at or below `top` that is still there after
    // any build, to keep in place; null when there is none.
    Q_INVOKABLE QQuickItem* anchorIn(QQuickItem* column, qreal top) const;
    // One slice: queued blocks, nearest first, until about `budgetMs` went by (at least one).
    Q_INVOKABLE void buildQueued(double budgetMs = SliceMs);
    Q_INVOKABLE void clearQueue();
    // The estimated height of all the blocks with the spaces between them.
    Q_INVOKABLE qreal estimatedTotal() const;

    // The estimated height of block `row` of the model at the current measures, from the words it
    // shows. The blocks to build are chosen by it: they are styled to be built anyway.
    qreal estimatedHeight(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void blocksChanged();
    void builtChanged();
    void buildingChanged();
    void measuresChanged();
    // A slice is due: call buildQueued (the view keeps what is on screen in place around it).
    void sliceDue();

private:
    // One row: a built block [first, first + 1), or a stand-in for the blocks [first, last).
    struct Segment {
        int first = 0;
        int last = 0;
        bool built = false;
    };
    struct Queued {
        qreal distance = 0;
        int block = 0;
    };
    enum class Words { Shown, Written };
    int rowOf(int block) const;
    // Builds the blocks [from, to), which lie in one stand-in.
    void buildRun(int from, int to);
    qreal estimate(int row, Words words) const;
    qreal continuedInset(const QModelIndex& index) const;
    qreal standInHeight(const Segment& segment) const;
    void ensureEstimates() const;
    int linesOf(const QString& text, qreal width) const;
    void setQueue(QList<Queued> queue);

    QPointer<MarkdownBlockModel> m_blocks;
    QList<Segment> m_rows;
    int m_built = 0;
    QList<Queued> m_queue;
    QTimer m_slicer;
    // What a block of each kind took to build lately, to end a slice before one that would
    // overrun it.
    QHash<int, double> m_costMs;
    qreal m_width = 0;
    qreal m_lineHeight = 20;
    qreal m_characterWidth = 7;
    qreal m_spacing = 0;
    // Each block's estimate at the current measures, made on first use.
    mutable QList<qreal> m_estimates;
};
