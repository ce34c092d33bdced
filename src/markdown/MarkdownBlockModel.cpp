/*
 * Turns a text into list rows in two stages. parse makes the rows with their keys, badges, shading
 * and widths; styledRow adds the inline styling when a role that shows it, or entry, first asks
 * for the row. Long paragraphs and headings are the exception: appendCut styles them during parse,
 * because they are cut by their words and not by their source. styledRow writes to the mutable
 * rows from const methods and takes no lock, so one model must not be read from two threads at
 * once.
 */
#include "markdown/MarkdownBlockModel.h"

#include "markdown/InlineMarkdown.h"
#include "markdown/MarkdownParser.h"
#include "markdown/MarkdownTable.h"
#include "markdown/TextClasses.h"

#include <algorithm>

namespace {
// Hands out the styled texts in the order MarkdownBlock::inlineTexts lists them.
class StyledQueue {
public:
    explicit StyledQueue(QList<StyledText> styled) : m_styled(std::move(styled)) { }
    // The caller must take in the order of inlineTexts, with the same counts, as nothing here
    // knows which text belongs where. Past the end the list comes back shorter, and takeOne gives
    // a default StyledText.
    QList<StyledText> take(qsizetype count)
    {
        QList<StyledText> taken = m_styled.mid(m_next, count);
        m_next += count;
        return taken;
    }
    StyledText takeOne() { return m_styled.value(m_next++); }

private:
    QList<StyledText> m_styled;
    qsizetype m_next = 0;
};

// One form (rich text, plain words) of each styled text.
QStringList each(const QList<StyledText>& styled, QString (StyledText::*form)() const)
{
    QStringList forms;
    forms.reserve(styled.size());
    for (const StyledText& text : styled)
        forms.append((text.*form)());
    return forms;
}

// The spans [start, end) of a long paragraph's words that its rows show; the white space at a cut
// belongs to neither.
QList<std::pair<qsizetype, qsizetype>> paragraphPieces(QStringView text)
{
    constexpr qsizetype Long = MarkdownBlockModel::LongParagraph;
    QList<std::pair<qsizetype, qsizetype>> pieces;
    qsizetype start = 0;
    // A rest of exactly 4000 units stays whole. With 10000 units whose one space is at 4500, the
    // first piece is [0, 4500); the search then starts at 8501, meets the end before the hard
    // limit of 12501, and [4501, 10000) is the last piece.
    while (text.size() - start > Long) {
        const qsizetype hard = start + 2 * Long;
        qsizetype at = start + Long;
        while (at < text.size() && at < hard && text.at(at) != u' ' && !TextClasses::isLineBreak(text.at(at).unicode()))
            ++at;
        if (at >= text.size())
            break;
        if (at == hard) {
            // A cut between the two halves of a surrogate pair would leave a broken character in
            // both rows, so the piece ends one unit earlier, at 7999. No white space was found, so
            // the next piece starts at the cut itself and nothing is dropped.
            if (text.at(at - 1).isHighSurrogate())
                --at;
            pieces.append({start, at});
            start = at;
            continue;
        }
        // The parser ends a paragraph's lines at any one line break, so a cut drops one character.
        if (at + 1 >= text.size())
            break;
        pieces.append({start, at});
        // The check above left at least one character after the cut, so the next piece is never
        // empty.
        start = at + 1;
    }
    // The rest holds up to 4000 units when the loop ran out, and up to 8000 after a break. An
    // empty text gives one empty span.
    pieces.append({start, text.size()});
    return pieces;
}

// How each table cell of a row is best drawn, as numbers for QML.
QVariantList forms(const QList<StyledText>& cells)
{
    QVariantList forms;
    forms.reserve(cells.size());
    for (const StyledText& cell : cells)
        forms.append(int(MarkdownBlockModel::cellForm(cell)));
    return forms;
}
}

// Parses on the calling thread; the other constructor takes over a result that was made elsewhere.
MarkdownBlockModel::MarkdownBlockModel(const QString& text, QObject* parent) : MarkdownBlockModel(parse(text), parent) {}

MarkdownBlockModel::MarkdownBlockModel(Parsed parsed, QObject* parent)
    : QAbstractListModel(parent), m_sourceText(std::move(parsed.sourceText)), m_blank(parsed.blank), m_rows(std::move(parsed.rows))
{
}

MarkdownBlockModel::Parsed MarkdownBlockModel::parse(const QString& text)
{
    Parsed parsed;
    parsed.sourceText = text;
    parsed.blank = QStringView(text).trimmed().isEmpty();
    QList<Row>& rows = parsed.rows;
    const QList<StableDisplayValue<MarkdownBlock>> blocks = stableDisplayValues(MarkdownParser::parse(text));
    // Only a lower bound, since a long paragraph adds several rows.
    rows.reserve(blocks.size());
    for (const StableDisplayValue<MarkdownBlock>& block : blocks) {
        Row row;
        // A reference into row, so it must not be used once row has been moved into the list.
        Entry& entry = row.entry;
        entry.block = block;
        row.key = keyOf<MarkdownBlock>(block.id);
        const MarkdownBlock& value = block.value;
        switch (value.kind()) {
        case MarkdownBlock::Kind::UnorderedList:
        case MarkdownBlock::Kind::OrderedList: {
            entry.items = stableDisplayValues(value.items());
            const bool ordered = value.kind() == MarkdownBlock::Kind::OrderedList;
            for (const StableDisplayValue<QString>& item : std::as_const(entry.items)) {
                row.itemKeys.append(keyOf<QString>(item.id));
                if (ordered)
                    row.badges.append(int(item.index + 1));
            }
            break;
        }
        case MarkdownBlock::Kind::Table: {
            const auto* table = value.as<MarkdownBlock::Table>();
            entry.rows = stableDisplayValues(table->rows);
            for (const StableDisplayValue<QStringList>& bodyRow : std::as_const(entry.rows)) {
                row.rows.append(bodyRow.value);
                row.rowKeys.append(keyOf<QStringList>(bodyRow.id));
                row.rowShaded.append(bodyRow.index % 2 == 0);
            }
            // Measured from the cell texts as written, so the widths do not wait for the styling.
            entry.columnWidths = MarkdownTable::columnWidths(table->headers, table->rows);
            for (qreal width : std::as_const(entry.columnWidths))
                row.columnWidths.append(width);
            break;
        }
        case MarkdownBlock::Kind::Paragraph:
        case MarkdownBlock::Kind::Heading:
            // appendCut has taken the row, so this case must skip the append after the switch,
            // which would add a moved-from row.
            appendCut(rows, std::move(row));
            continue;
        // The block and its key are enough here. A quote stays one row however long it is.
        case MarkdownBlock::Kind::Quote:
        case MarkdownBlock::Kind::Code:
        case MarkdownBlock::Kind::Divider:
            break;
        }
        rows.append(std::move(row));
    }
    return parsed;
}

// A short block goes in as it is and leaves its styling to styledRow. A long one is replaced by
// pieces that already carry theirs.
void MarkdownBlockModel::appendCut(QList<Row>& rows, Row row)
{
    // Markup only takes characters away, so a paragraph written shorter than the limit shows
    // fewer words than it.
    if (row.entry.block.value.text().size() <= LongParagraph) {
        rows.append(std::move(row));
        return;
    }
    // The whole text is styled before the cut, since an opening ** in one piece would otherwise
    // lose its closing ** in the next. The words may turn out short after all: 4100 units of
    // source with 3900 of words give a single piece, not continued, whose text is those words.
    const StyledText words = asMarkdown(row.entry.block.value.text());
    QList<StyledText> pieces = words.parts(paragraphPieces(words.text));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        Row piece;
        piece.piece = true;
        piece.continued = i > 0;
        Entry& entry = piece.entry;
        entry.styled = std::move(pieces[i]);
        const auto* heading = row.entry.block.value.as<MarkdownBlock::Heading>();
        const MarkdownBlock block = heading ? MarkdownBlock::heading(heading->level, entry.styled.text)
                                            : MarkdownBlock::paragraph(entry.styled.text);
        // Every piece keeps the occurrence and index of the block it came from, so this index is
        // the block's place in the reply, not the row number.
        entry.block = StableDisplayValue<MarkdownBlock>{{block, row.entry.block.id.occurrence}, row.entry.block.index, block};
        // Two pieces of one paragraph can hold equal words, so the key builds on the whole block's
        // and adds the piece number: 1f/0 becomes 1f/0.0, 1f/0.1 and so on.
        piece.key = row.key + u'.' + QString::number(i);
        rows.append(std::move(piece));
    }
}

// A link decides first, whatever other styles the cell has. Without one, a single bold word is
// enough for StyledCell, and a cell with no ranges is plain only if its plain words equal its
// text.
MarkdownBlockModel::CellForm MarkdownBlockModel::cellForm(const StyledText& cell)
{
    if (std::any_of(cell.ranges.cbegin(), cell.ranges.cend(), [](const StyledRange& range) { return range.style == StyledRange::Style::Link; }))
        return CellForm::LinkedCell;
    // Line breaks and no-break spaces read differently in the plain words than they show.
    return cell.ranges.isEmpty() && cell.plainText() == cell.text ? CellForm::PlainCell : CellForm::StyledCell;
}

// Fills the styled parts on the first call and returns the kept row afterwards. The index is not
// checked here: data has done so, and callers of entry must pass a valid row.
const MarkdownBlockModel::Row& MarkdownBlockModel::styledRow(int index) const
{
    Row& row = m_rows[index];
    if (row.styled)
        return row;
    row.styled = true;
    Entry& entry = row.entry;
    const MarkdownBlock& value = entry.block.value;
    // A piece's block holds words whose markup is already gone. Reading them again could take a
    // literal asterisk for emphasis, so only the two string forms are made from the kept styling.
    if (row.piece) {
        row.styledText = entry.styled.toHtml();
        row.plainText = entry.styled.plainText();
        return row;
    }
    // One reading covers all the block's texts, and the queue then deals the results out. The
    // cases below must take them as inlineTexts lists them, so a table's headers come before its
    // rows.
    StyledQueue styled(asMarkdown(value.inlineTexts()));
    switch (value.kind()) {
    case MarkdownBlock::Kind::Paragraph:
    case MarkdownBlock::Kind::Heading:
    case MarkdownBlock::Kind::Quote:
        entry.styled = styled.takeOne();
        row.styledText = entry.styled.toHtml();
        row.plainText = entry.styled.plainText();
        break;
    case MarkdownBlock::Kind::UnorderedList:
    case MarkdownBlock::Kind::OrderedList:
        entry.styledItems = styled.take(entry.items.size());
        row.styledItems = each(entry.styledItems, &StyledText::toHtml);
        row.plainItems = each(entry.styledItems, &StyledText::plainText);
        break;
    case MarkdownBlock::Kind::Table: {
        const auto* table = value.as<MarkdownBlock::Table>();
        entry.styledHeaders = styled.take(table->headers.size());
        row.styledHeaders = each(entry.styledHeaders, &StyledText::toHtml);
        row.plainHeaders = each(entry.styledHeaders, &StyledText::plainText);
        row.headerForms = forms(entry.styledHeaders);
        for (const StableDisplayValue<QStringList>& bodyRow : std::as_const(entry.rows)) {
            entry.styledRows.append(styled.take(bodyRow.value.size()));
            row.styledRows.append(each(entry.styledRows.last(), &StyledText::toHtml));
            row.plainRows.append(each(entry.styledRows.last(), &StyledText::plainText));
            // The explicit QVariant keeps each row a list of its own. Appending the bare
            // QVariantList would join its elements on, and two rows of two cells would become four
            // loose numbers.
            row.rowForms.append(QVariant(forms(entry.styledRows.last())));
        }
        break;
    }
    // inlineTexts gave nothing for these, so their styled roles stay empty.
    case MarkdownBlock::Kind::Code:
    case MarkdownBlock::Kind::Divider:
        break;
    }
    return row;
}

int MarkdownBlockModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which is a row, has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MarkdownBlockModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Only the roles of styled texts need a row's styling.
    const auto needsStyling = [](int role) {
        // A new role that reads a styled field must be listed here, or it returns an empty value
        // until some other role has styled the row.
        switch (role) {
        case StyledTextRole: case PlainTextRole: case StyledItemsRole: case PlainItemsRole:
        case StyledHeadersRole: case PlainHeadersRole: case StyledRowsRole: case PlainRowsRole:
        case HeaderFormsRole: case RowFormsRole:
            return true;
        default:
            return false;
        }
    };
    const Row& row = needsStyling(role) ? styledRow(index.row()) : m_rows.at(index.row());
    const MarkdownBlock& block = row.entry.block.value;
    switch (role) {
    // The cast goes by number, so this Kind and MarkdownBlock::Kind must list the same kinds in
    // the same order.
    case KindRole: return QVariant::fromValue(Kind(block.kind()));
    case KeyRole: return row.key;
    case Qt::DisplayRole:
    case TextRole: return block.text();
    case StyledTextRole: return row.styledText;
    case PlainTextRole: return row.plainText;
    case LevelRole:
        if (const auto* heading = block.as<MarkdownBlock::Heading>())
            return heading->level;
        return 0;
    case LanguageRole:
        if (const auto* code = block.as<MarkdownBlock::Code>(); code && code->language)
            return *code->language;
        return {};
    case HasLanguageRole: {
        const auto* code = block.as<MarkdownBlock::Code>();
        return code && code->language.has_value();
    }
    case ItemsRole: return block.items();
    case StyledItemsRole: return row.styledItems;
    case PlainItemsRole: return row.plainItems;
    case ItemKeysRole: return row.itemKeys;
    case BadgesRole: return row.badges;
    case HeadersRole:
        if (const auto* table = block.as<MarkdownBlock::Table>())
            return table->headers;
        // An empty list and not an invalid QVariant, so the role has the same type for every kind.
        return QStringList();
    case StyledHeadersRole: return row.styledHeaders;
    case PlainHeadersRole: return row.plainHeaders;
    case RowsRole: return row.rows;
    case StyledRowsRole: return row.styledRows;
    case PlainRowsRole: return row.plainRows;
    case HeaderFormsRole: return row.headerForms;
    case RowFormsRole: return row.rowForms;
    case ContinuedRole: return row.continued;
    case RowKeysRole: return row.rowKeys;
    case RowShadedRole: return row.rowShaded;
    case ColumnWidthsRole: return row.columnWidths;
    default: return {};
    }
}

// QML delegates reach a role only by its name here, so a new role needs an entry as well as its
// case in data. The base class's names are not merged in; the display text goes by the name text.
QHash<int, QByteArray> MarkdownBlockModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {KeyRole, "key"},
        {TextRole, "text"},
        {StyledTextRole, "styledText"},
        {LevelRole, "level"},
        {LanguageRole, "language"},
        {HasLanguageRole, "hasLanguage"},
        {ItemsRole, "items"},
        {StyledItemsRole, "styledItems"},
        {ItemKeysRole, "itemKeys"},
        {BadgesRole, "badges"},
        {HeadersRole, "headers"},
        {StyledHeadersRole, "styledHeaders"},
        {RowsRole, "rows"},
        {StyledRowsRole, "styledRows"},
        {RowKeysRole, "rowKeys"},
        {RowShadedRole, "rowShaded"},
        {ColumnWidthsRole, "columnWidths"},
        {PlainTextRole, "plainText"},
        {PlainItemsRole, "plainItems"},
        {PlainHeadersRole, "plainHeaders"},
        {PlainRowsRole, "plainRows"},
        {HeaderFormsRole, "headerForms"},
        {RowFormsRole, "rowForms"},
        {ContinuedRole, "continued"},
    };
}
