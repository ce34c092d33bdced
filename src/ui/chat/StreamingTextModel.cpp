/*
 * Holds a growing text as a list of pieces and tells views only about the rows that differ. The
 * text arrives through setText, through appendText, or from a row of a source model that follow
 * reads on a later turn of the event loop and hands to one of those two. Both cut the text again,
 * from the tail where they can, and pass the result to replaceFrom, which expects m_text to be new
 * already and m_pieces still old.
 */
#include "ui/chat/StreamingTextModel.h"

#include "chat/StreamedText.h"

#include <algorithm>
#include <utility>

// One empty piece from the start, so that taking the last piece as the tail always works.
StreamingTextModel::StreamingTextModel(QObject* parent) : QAbstractListModel(parent), m_pieces{Piece{}} {}

// Offsets count from the start of the whole text, also when `from` is not 0. "ab\n\ncd" gives {0,
// 2, not spaced} and {4, 2, spaced}.
QList<StreamingTextModel::Piece> StreamingTextModel::cut(QStringView text, qsizetype from, bool spaced)
{
    QList<Piece> pieces;
    qsizetype start = from;
    qsizetype lineStart = from;
    // Ends the current piece at `end` and starts the next at `next`; the characters between them
    // belong to neither. The spacing passed in is that of the next piece.
    const auto cutAt = [&](qsizetype end, qsizetype next, bool nextSpaced) {
        pieces.append(Piece{start, end - start, spaced});
        start = lineStart = next;
        spaced = nextSpaced;
    };
    for (;;) {
        const qsizetype lineFeed = text.indexOf(u'\n', lineStart);
        const qsizetype lineEnd = lineFeed >= 0 ? lineFeed : text.size();
        if (lineEnd - lineStart > LongLine) {
            // A line with its first such space at 4200 is cut there and goes on at 4201. Without a
            // space up to 8000 the cut falls at 8000 and drops no character.
            const qsizetype space = text.indexOf(u' ', lineStart + LongLine);
            const qsizetype hard = lineStart + 2 * LongLine;
            if (space >= 0 && space < std::min(lineEnd, hard + 1) && space + 1 < text.size()) {
                cutAt(space, space + 1, false);
                continue;
            }
            if ((space < 0 || space > hard) && hard < lineEnd) {
                cutAt(hard, hard, false);
                continue;
            }
        }
        // A line feed at the very end stays in the tail, so "ab\n" is one piece of three
        // characters until more text shows whether a blank line follows.
        if (lineFeed < 0 || lineFeed + 1 >= text.size())
            break;
        if (text.at(lineFeed + 1) == u'\n')
            cutAt(lineFeed, lineFeed + 2, true);
        else if (lineFeed - start >= LongPiece)
            cutAt(lineFeed, lineFeed + 1, false);
        else
            lineStart = lineFeed + 1;
    }
    // The rest is added even when empty, so the result has at least one piece.
    pieces.append(Piece{start, text.size() - start, spaced});
    return pieces;
}

void StreamingTextModel::setText(const QString& text)
{
    if (text == m_text)
        return;
    const QString previous = std::exchange(m_text, text);
    const Piece tail = m_pieces.last();
    // The cut before the tail may have read the tail's first character, so that one must stay too.
    const qsizetype kept = std::min(previous.size(), tail.start + 1);
    const int tailRow = int(m_pieces.size()) - 1;
    // With the tail at 4 in "ab\n\ncd", five characters must match; "ab\n\ncdef" then recuts only
    // from 4. A text that got shorter inside the tail takes this path too.
    if (text.size() >= kept && QStringView(text).first(kept) == QStringView(previous).first(kept)) {
        replaceFrom(tailRow, cut(text, tail.start, tail.spaced), previous);
    } else {
        const QList<Piece> pieces = cut(text);
        int first = 0;
        const int common = int(std::min(pieces.size(), m_pieces.size()));
        while (first < common && pieces.at(first).spaced == m_pieces.at(first).spaced
               && QStringView(text).sliced(pieces.at(first).start, pieces.at(first).length)
                      == QStringView(previous).sliced(m_pieces.at(first).start, m_pieces.at(first).length))
            ++first;
        // The rows before `first` show the same words; only where they sit in the text moved.
        for (int row = 0; row < first; ++row)
            m_pieces[row] = pieces.at(row);
        replaceFrom(first, pieces.mid(first), previous);
    }
    emit textChanged();
}

void StreamingTextModel::appendText(QStringView added)
{
    if (added.isEmpty())
        return;
    const Piece tail = m_pieces.last();
    m_text.append(added);
    // Nothing before the tail moves: the cuts before it read only the text before its first
    // character and that character.
    replaceFrom(int(m_pieces.size()) - 1, cut(m_text, tail.start, tail.spaced), m_text);
    emit textChanged();
}

void StreamingTextModel::setSource(QAbstractItemModel* source)
{
    if (source == m_source)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    m_source = source;
    // Looked up once, here: a source needs its role names by now, and without a "text" role follow
    // does nothing.
    m_sourceTextRole = source ? source->roleNames().key(QByteArrayLiteral("text"), -1) : -1;
    if (source) {
        m_sourceConnections
            << connect(source, &QAbstractItemModel::dataChanged, this,
                       [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                           // Only changes that cover the followed row matter, while a reset,
                           // insertion or removal can put another message at that row and so
                           // counts wherever it happens.
                           if (m_sourceRow >= topLeft.row() && m_sourceRow <= bottomRight.row())
                               followSoon();
                       })
            << connect(source, &QAbstractItemModel::modelReset, this, &StreamingTextModel::followSoon)
            << connect(source, &QAbstractItemModel::rowsInserted, this, &StreamingTextModel::followSoon)
            << connect(source, &QAbstractItemModel::rowsRemoved, this, &StreamingTextModel::followSoon);
    }
    followSoon();
    emit sourceChanged();
}

void StreamingTextModel::setSourceRow(int row)
{
    if (row == m_sourceRow)
        return;
    m_sourceRow = row;
    followSoon();
    emit sourceChanged();
}

void StreamingTextModel::followSoon()
{
    if (!m_source || m_followPending)
        return;
    // Further changes before the queued call runs are folded into it, as it reads source and row
    // only then.
    m_followPending = true;
    QMetaObject::invokeMethod(this, &StreamingTextModel::follow, Qt::QueuedConnection);
}

void StreamingTextModel::follow()
{
    // Cleared before any return, or no later change would be followed.
    m_followPending = false;
    // A source dropped in the meantime (the reply ended in the same turn) leaves the text as the
    // last frame showed it.
    if (!m_source || m_sourceTextRole < 0 || m_sourceRow < 0 || m_sourceRow >= m_source->rowCount())
        return;
    // Held only while this runs, so the source's own next append need not copy its text.
    const QString current = m_source->data(m_source->index(m_sourceRow, 0), m_sourceTextRole).toString();
    if (StreamedText::extends(current, m_text)) {
        // With 100 characters held and 130 in the row, only the last 30 are passed on.
        appendText(QStringView(current).sliced(m_text.size()));
        return;
    }
    // Builds a string with its own data; a shared one would make the source copy its text at its
    // next append.
    setText(QString(current.constData(), current.size()));
}

void StreamingTextModel::replaceFrom(int first, const QList<Piece>& pieces, const QString& previousText)
{
    const int oldCount = int(m_pieces.size()) - first;
    const int newCount = int(pieces.size());
    // Rows past the old end are added (or past the new end removed) first, so no row ever names
    // a place beyond the text while the others are announced.
    if (newCount < oldCount) {
        // With four rows, first = 1 and one new piece, rows 2 and 3 go.
        beginRemoveRows({}, first + newCount, first + oldCount - 1);
        m_pieces.resize(first + newCount);
        endRemoveRows();
    }
    int changedFrom = -1;
    int changedTo = -1;
    for (int k = 0; k < std::min(oldCount, newCount); ++k) {
        const int row = first + k;
        // A copy, since the next statements overwrite this entry before the comparison reads it.
        const Piece before = m_pieces.at(row);
        const Piece& after = pieces.at(k);
        m_pieces[row] = after;
        // Compares words, not offsets, so a piece that only moved within the text is not
        // announced.
        const bool same = before.spaced == after.spaced && before.length == after.length
            && QStringView(previousText).sliced(before.start, before.length) == pieceText(after);
        if (!same) {
            if (changedFrom < 0)
                changedFrom = row;
            changedTo = row;
        }
    }
    // One signal spans the first to the last differing row, including equal rows between them.
    if (changedFrom >= 0)
        emit dataChanged(index(changedFrom), index(changedTo), {TextRole, SpacedRole});
    if (newCount > oldCount) {
        beginInsertRows({}, first + oldCount, first + newCount - 1);
        m_pieces.append(pieces.mid(oldCount));
        endInsertRows();
    }
}

QStringView StreamingTextModel::pieceText(const Piece& piece) const
{
    // In a text of 12 characters, a piece at 10 of length 5 gives two characters, and one at 20
    // gives none. The view points into m_text and holds only until that changes.
    const qsizetype start = std::min(piece.start, m_text.size());
    return QStringView(m_text).sliced(start, std::min(piece.length, m_text.size() - start));
}

int StreamingTextModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_pieces.size());
}

QVariant StreamingTextModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Piece& piece = m_pieces.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole: return pieceText(piece).toString();
    case SpacedRole: return piece.spaced;
    default: return {};
    }
}

QHash<int, QByteArray> StreamingTextModel::roleNames() const
{
    return {{TextRole, "text"}, {SpacedRole, "spaced"}};
}
