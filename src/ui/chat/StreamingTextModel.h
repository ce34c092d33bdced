#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

// A streaming reply's raw text cut into pieces that a view stacks one under the other, so that a
// refresh lays out only what changed: the pieces before the last are final and never change
// while the text grows; only the last one (the tail) does, and new pieces are appended after it.
//
// The text is cut at line feeds, so each piece holds whole lines and the stack, laid out at one
// width, shows what one plain text item holding the whole text would:
//   - at every blank line ("\n\n"): the next piece starts `spaced`, one empty line below;
//   - at a single line feed once the piece has reached `LongPiece` characters, so a long run of
//     lines without a blank one (a code listing) still settles; the next piece is not spaced;
//   - in a line longer than `LongLine` characters, at its first space from there on, which becomes
//     the line break that wrapping would have made near it, or, in a word that runs on for twice
//     that, at `2 * LongLine` characters; the next piece is not spaced. A reply of one endless
//     paragraph then settles as well, instead of being laid out whole at every refresh.
// A line feed or space at the very end decides nothing until the next character arrives. A cut depends
// only on the text before and just after it, so text that grows at its end never moves an
// earlier cut; any other change recomputes the pieces and announces only the rows that differ.
//
// Roles: `text` (the piece, without the line feeds it was cut at) and `spaced` (an empty line
// separates it from the piece before). There is always at least one row, the tail, possibly empty.
//
// The text is either set, or followed: with a `source` model and `sourceRow`, the row's "text"
// is read on the turn of the event loop after each change of that row, several changes read
// once, and what it adds to the text so far is appended. The whole text of a long reply then
// never passes through a view's own properties at each refresh, where the script engine would
// keep the copies until its next collection; the source holds it, and this model its own copy.
class StreamingTextModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int sourceRow READ sourceRow WRITE setSourceRow NOTIFY sourceChanged)
public:
    enum Role { TextRole = Qt::UserRole + 1, SpacedRole };
    Q_ENUM(Role)

    static constexpr qsizetype LongPiece = 2000;
    static constexpr qsizetype LongLine = 4000;

    struct Piece {
        qsizetype start = 0; // in the text, UTF-16 code units
        qsizetype length = 0;
        bool spaced = false;
        friend bool operator==(const Piece&, const Piece&) = default;
    };

    explicit StreamingTextModel(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // Adds to the end of the text, laying out only the tail again.
    void appendText(QStringView added);

    QAbstractItemModel* source() const { return m_source; }
    void setSource(QAbstractItemModel* source);
    int sourceRow() const { return m_sourceRow; }
    void setSourceRow(int row);

    // The pieces of `text` from `from` on, where `from` starts a piece (0, or just after a cut);
    // `spaced` is that first piece's own flag.
    static QList<Piece> cut(QStringView text, qsizetype from = 0, bool spaced = false);

    // A row's piece and its words, without a QVariant.
    const Piece& pieceAt(int row) const { return m_pieces.at(row); }
    QStringView textAt(int row) const { return pieceText(m_pieces.at(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void textChanged();
    void sourceChanged();

private:
    void followSoon();
    void follow();
    // Clamped to the text: while rows go, the text is already the new one.
    QStringView pieceText(const Piece& piece) const;
    // Brings the rows from `first` on to `pieces` (the new pieces from that row on), announcing
    // only rows whose text or spacing changed, then the rows added or removed at the end.
    void replaceFrom(int first, const QList<Piece>& pieces, const QString& previousText);

    QString m_text;
    QList<Piece> m_pieces;
    QPointer<QAbstractItemModel> m_source;
    int m_sourceRow = -1;
    int m_sourceTextRole = -1;
    bool m_followPending = false;
    QList<QMetaObject::Connection> m_sourceConnections;
};
