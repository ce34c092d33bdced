#pragma once

#include "markdown/MarkdownBlockModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <qqmlintegration.h>

// The blocks of a finished reply whose views exist: one contiguous run [first, last) of a
// MarkdownBlockModel, passed through row for row, that only ever grows. A reply that has just
// finished streaming starts with the blocks that cover the part of it on screen, so its switch to
// Markdown fits in one frame however long it is; `grow` then adds the others a few at a time
// while the window keeps drawing. The blocks not built yet stand in as the heights `heightAbove`
// and `heightBelow`, estimated from their texts with the view's measures.
//
// Roles: those of the block model.
class MarkdownBlockRange : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MarkdownBlockModel* blocks READ blocks WRITE setBlocks NOTIFY blocksChanged)
    Q_PROPERTY(int first READ first NOTIFY rangeChanged)
    Q_PROPERTY(int last READ last NOTIFY rangeChanged)
    Q_PROPERTY(int count READ count NOTIFY blocksChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY rangeChanged)
    // The view's measures for the estimates: the width of the text column, the body font's line
    // height and average character width, and the space between two blocks.
    Q_PROPERTY(qreal width MEMBER m_width NOTIFY measuresChanged)
    Q_PROPERTY(qreal lineHeight MEMBER m_lineHeight NOTIFY measuresChanged)
    Q_PROPERTY(qreal characterWidth MEMBER m_characterWidth NOTIFY measuresChanged)
    Q_PROPERTY(qreal spacing MEMBER m_spacing NOTIFY measuresChanged)
    // The estimated heights of the blocks before `first` and from `last` on, each with the spaces
    // between its blocks (not the one next to the built blocks); 0 when there are none.
    Q_PROPERTY(qreal heightAbove READ heightAbove NOTIFY heightsChanged)
    Q_PROPERTY(qreal heightBelow READ heightBelow NOTIFY heightsChanged)
public:
    explicit MarkdownBlockRange(QObject* parent = nullptr);

    MarkdownBlockModel* blocks() const { return m_blocks; }
    // A new model starts with no block built.
    void setBlocks(MarkdownBlockModel* blocks);
    int first() const { return m_first; }
    int last() const { return m_last; }
    int count() const;
    bool complete() const { return m_first == 0 && m_last == count(); }
    qreal heightAbove() const;
    qreal heightBelow() const;

    // Every block at once.
    Q_INVOKABLE void showAll();
    // The blocks that cover `height` (estimated) from the reply's top or, `fromEnd`, from its end.
    Q_INVOKABLE void showCovering(qreal height, bool fromEnd);
    // Adds blocks one at a time, after the built ones first unless the run started at the end,
    // until `budgetMs` milliseconds went by (at least one block) or every block is built.
    Q_INVOKABLE void grow(double budgetMs);

    // The estimated height of block `row` of the model at the current measures, from the words it
    // shows. The blocks to build are chosen by it: they are styled to be built anyway.
    qreal estimatedHeight(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void blocksChanged();
    void rangeChanged();
    void measuresChanged();
    void heightsChanged();

private:
    void extendTo(int first, int last);
    enum class Words { Shown, Written };
    qreal estimate(int row, Words words) const;
    qreal estimatedHeight(int from, int to) const;
    int linesOf(const QString& text, qreal width) const;

    QPointer<MarkdownBlockModel> m_blocks;
    int m_first = 0;
    int m_last = 0;
    bool m_fromEnd = false;
    qreal m_width = 0;
    qreal m_lineHeight = 20;
    qreal m_characterWidth = 7;
    qreal m_spacing = 0;
    // Each block's estimate at the current measures, made on first use.
    mutable QList<qreal> m_estimates;
};
