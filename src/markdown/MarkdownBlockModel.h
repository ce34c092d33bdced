#pragma once

#include "chat/StableDisplayValue.h"
#include "markdown/MarkdownBlock.h"
#include "markdown/StyledText.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

// The blocks of one finished reply, one row per block, for a Repeater (or ListView) whose
// delegate is a DelegateChooser on the `kind` role. The parse, the identities, badges, shading
// and column widths are computed when the model is made; a row's inline styling (its rich text
// and plain words) when the row is first read, and then kept. A long reply's end thus styles
// only the blocks shown first, and the others as their views follow. The model is immutable: a
// changed text gives a new model, so it never emits a change signal.
//
// Roles (QML name: type, meaning). Roles that do not apply to a row's kind hold an empty value.
//   kind          Kind         the alternative; switch a DelegateChooser on it
//   key           string       the block's identity: its value and how many equal blocks came
//                              before it (see stableDisplayValues); distinct within the model and
//                              the same when the same text is parsed again
//   text          string       paragraph/quote text, heading content, code content (as written)
//   styledText    string       rich text of `text` (not for code): set `textFormat: Text.RichText`
//   plainText     string       the words of `styledText` as a screen reader gets them (no markup)
//   level         int          heading level 1..3; 0 for other kinds
//   language      string|undefined  a code block's language; undefined when the fence named none
//   hasLanguage   bool         whether `language` is present (never an empty string when it is)
//   items         list<string> list items as written
//   styledItems   list<string> rich text of each item
//   plainItems    list<string> the words of each item, as plainText is to styledText
//   itemKeys      list<string> identity of each item (value and occurrence within the list)
//   badges        list<int>    an ordered list's numbers, 1..n whatever the text wrote;
//                              empty for an unordered list
//   headers       list<string> table header texts (at least 2)
//   styledHeaders list<string> rich text of each header
//   plainHeaders  list<string> the words of each header
//   rows          list<list<string>> table body rows, each exactly as long as `headers`
//   styledRows    list<list<string>> rich text of each cell
//   plainRows     list<list<string>> the words of each cell
//   rowKeys       list<string> identity of each body row
//   rowShaded     list<bool>   body rows 0, 2, 4 … (counted from 0) are shaded
//   columnWidths  list<real>   one width in points per column (MarkdownTable::columnWidths)
//   headerForms   list<CellForm> how each header is best drawn (see CellForm)
//   rowForms      list<list<CellForm>> how each cell is best drawn
//   continued     bool         the row goes on with the paragraph (or heading) of the row
//                              before, with no space between them (see LongParagraph)
// Index i of the per-item and per-row lists belongs together (items[i], styledItems[i],
// plainItems[i], itemKeys[i], badges[i]; rows[i], styledRows[i], plainRows[i], rowKeys[i],
// rowShaded[i], rowForms[i]).
//
// The rich text escapes every piece of model text and every link target and holds only <i>,
// <b>, <code>, <s>, <a href>, <br> and one pre-wrap <span>: nothing in it loads a resource.
// Link targets are as written; opening them goes through the kit's link policy.
//
// A paragraph or heading whose words pass `LongParagraph` code units is several rows of its kind:
// its words are cut at the first white space from there on (which the cut drops, as the line break
// it becomes), or, in a word that runs on for twice that, at `2 * LongParagraph`. The rows after
// the first are `continued`, and their `text` is their words. One text item laying out a reply of
// one endless line would take seconds and hundreds of megabytes; rows are built as the reader
// nears them.
//
// QML reaches Kind through a QML_FOREIGN registration in the chat screen's module.
class MarkdownBlockModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString sourceText READ sourceText CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)
    // The text is empty or white space only: a reply with nothing to act on.
    Q_PROPERTY(bool blank READ isBlank CONSTANT)

public:
    enum class Kind { Paragraph, Heading, UnorderedList, OrderedList, Code, Quote, Divider, Table };
    Q_ENUM(Kind)

    // How a table cell is drawn at least cost with the same look: its plain words as plain text
    // (no markup, and nothing the rich text form would show otherwise), its rich text, or its
    // rich text with links, the only cells that need the pointer over them.
    enum class CellForm { PlainCell, StyledCell, LinkedCell };
    Q_ENUM(CellForm)

    enum Role {
        KindRole = Qt::UserRole + 1,
        KeyRole,
        TextRole,
        StyledTextRole,
        LevelRole,
        LanguageRole,
        HasLanguageRole,
        ItemsRole,
        StyledItemsRole,
        ItemKeysRole,
        BadgesRole,
        HeadersRole,
        StyledHeadersRole,
        RowsRole,
        StyledRowsRole,
        RowKeysRole,
        RowShadedRole,
        ColumnWidthsRole,
        PlainTextRole,
        PlainItemsRole,
        PlainHeadersRole,
        PlainRowsRole,
        HeaderFormsRole,
        RowFormsRole,
        ContinuedRole,
    };
    Q_ENUM(Role)

    // One row as C++ sees it: the block with its identity and position, the identities of its
    // items and rows, and the styled form of every text it shows.
    struct Entry {
        StableDisplayValue<MarkdownBlock> block;
        StyledText styled;                           // paragraph, heading, quote
        QList<StableDisplayValue<QString>> items;    // either list
        QList<StyledText> styledItems;
        QList<StyledText> styledHeaders;             // table
        QList<StableDisplayValue<QStringList>> rows; // table body
        QList<QList<StyledText>> styledRows;
        QList<qreal> columnWidths;
    };

private:
    // An entry with what QML reads, made once; the styled parts on first use.
    struct Row {
        bool styled = false;
        // A piece of a long paragraph: its entry's styled text is set when it is made.
        bool piece = false;
        bool continued = false;
        Entry entry;
        QString key;
        QString styledText;
        QString plainText;
        QStringList styledItems;
        QStringList plainItems;
        QStringList itemKeys;
        QVariantList badges;
        QStringList styledHeaders;
        QStringList plainHeaders;
        QVariantList rows;
        QVariantList styledRows;
        QVariantList plainRows;
        QVariantList headerForms;
        QVariantList rowForms;
        QStringList rowKeys;
        QVariantList rowShaded;
        QVariantList columnWidths;
    };

public:
    static constexpr qsizetype LongParagraph = 4000;

    // What a model is made of: the parse, identities, badges, shading and widths. Made on any
    // thread, so that a long reply can be parsed away from the window's.
    class Parsed {
        friend class MarkdownBlockModel;
        QString sourceText;
        bool blank = true;
        QList<Row> rows;
    };
    static Parsed parse(const QString& text);

    explicit MarkdownBlockModel(const QString& text, QObject* parent = nullptr);
    explicit MarkdownBlockModel(Parsed parsed, QObject* parent = nullptr);

    QString sourceText() const { return m_sourceText; }
    int count() const { return int(m_rows.size()); }
    bool isBlank() const { return m_blank; }
    const Entry& entry(int row) const { return styledRow(row).entry; }

    static CellForm cellForm(const StyledText& cell);

    // The string form of an identity that the `key`, `itemKeys` and `rowKeys` roles hold.
    template <typename Value>
    static QString keyOf(const typename StableDisplayValue<Value>::ID& id)
    {
        return QString::number(qHash(id.value, 0), 16) + u'/' + QString::number(id.occurrence);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:

    // Appends the rows of a paragraph or heading, cut when it is long.
    static void appendCut(QList<Row>& rows, Row row);
    // The row with its styled parts made.
    const Row& styledRow(int row) const;

    QString m_sourceText;
    bool m_blank = true;
    mutable QList<Row> m_rows;
};
