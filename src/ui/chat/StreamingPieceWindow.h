#pragma once

#include "ui/chat/StreamingTextModel.h"

#include <QAbstractListModel>
#include <QFont>
#include <QPointer>
#include <qqmlintegration.h>

#include <limits>
#include <vector>

// The pieces of a streaming reply (a StreamingTextModel) that lie near what is on screen, each
// with its place in the stack. A reply can stream for minutes, up to the stream limit: a view
// that made an item of every piece would keep thousands of laid-out texts and walk all of them
// at every refresh. Here every piece is measured once in C++ (the tail again as it grows) as the
// view's plain wrapped text lays it out, and only the rows between `shownFrom` and `shownTo` are
// in the model, so the items follow the screen, not the length of the reply.
//
// Rows: `piece` (its words), `spaced` (as the source's), `pieceY` (its top in the stack), `tail` (the
// source's last piece).
class StreamingPieceWindow : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StreamingTextModel* pieces READ pieces WRITE setPieces NOTIFY piecesChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY layoutChanged)
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY layoutChanged)
    Q_PROPERTY(qreal shownFrom READ shownFrom WRITE setShownFrom NOTIFY shownChanged)
    Q_PROPERTY(qreal shownTo READ shownTo WRITE setShownTo NOTIFY shownChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY measured)
    Q_PROPERTY(qreal widestLine READ widestLine NOTIFY measured)
public:
    enum Role { TextRole = Qt::UserRole + 1, SpacedRole, TopRole, TailRole };
    Q_ENUM(Role)

    struct Measure {
        qreal height = 0;
        qreal widest = 0;
    };
    // A piece as a plain text item wrapping at `width` (at words, else anywhere) with lines
    // `lineHeight` apart draws it, after an empty line when `spaced`.
    static Measure measure(QStringView text, bool spaced, const QFont& font, qreal width, qreal lineHeight);

    explicit StreamingPieceWindow(QObject* parent = nullptr);

    StreamingTextModel* pieces() const { return m_pieces; }
    void setPieces(StreamingTextModel* pieces);
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal lineHeight);
    qreal shownFrom() const { return m_shownFrom; }
    void setShownFrom(qreal from);
    qreal shownTo() const { return m_shownTo; }
    void setShownTo(qreal to);
    // Both ends at once. Set one after the other, a jump of the shown part (a finished reply
    // showing none of its pieces, or a view moved far) passes through a span from where one end
    // was to where the other goes, and every piece in it gets an item for a moment: near the
    // stream limit, tens of thousands of text items laid out for nothing.
    Q_INVOKABLE void setShown(qreal from, qreal to);
    qreal contentHeight() const { return m_tops.empty() ? 0 : m_tops.back() + m_measures.back().height; }
    qreal widestLine() const { return m_widest; }

    // The source row of a row here.
    int pieceOf(int row) const { return m_first + row; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void piecesChanged();
    void layoutChanged();
    void shownChanged();
    void measured();

private:
    bool laidOut() const { return m_width > 0 && m_lineHeight > 0; }
    void measureAll();
    void measureFrom(int first, int last);
    // The tops of the pieces from `from` on, from the heights before them.
    void layTops(int from);
    // Places the pieces from `changed` on and brings the rows to those in the shown range,
    // announcing the rows from `changed` on that stay.
    void place(int changed);
    void rangeFor(int& first, int& last) const;

    QPointer<StreamingTextModel> m_pieces;
    qreal m_width = 0;
    QFont m_font;
    qreal m_lineHeight = 0;
    qreal m_shownFrom = -std::numeric_limits<qreal>::infinity();
    qreal m_shownTo = std::numeric_limits<qreal>::infinity();
    std::vector<Measure> m_measures; // one a source row
    std::vector<qreal> m_tops;
    qreal m_widest = 0;
    // The source rows shown: [m_first, m_first + m_count).
    int m_first = 0;
    int m_count = 0;
};
