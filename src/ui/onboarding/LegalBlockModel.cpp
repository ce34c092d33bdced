/*
 * Parses a legal text into rows once, when it is set, so that data only looks values up.
 * setMarkdown runs the text through the parser, tells equal blocks apart by occurrence and stores
 * each with its key and display texts in m_rows. rowCount, data and the count property read that
 * list.
 */
#include "ui/onboarding/LegalBlockModel.h"

#include "markdown/InlineMarkdown.h"

using Block = LegalMarkdownParser::Block;

void LegalBlockModel::setMarkdown(const QString& markdown)
{
    if (markdown == m_markdown)
        return;
    // Text and rows change together inside the reset, so views never read a half-built list.
    beginResetModel();
    m_markdown = markdown;
    m_rows.clear();
    const QList<StableDisplayValue<Block>> blocks = stableDisplayValues(LegalMarkdownParser::blocks(markdown));
    m_rows.reserve(blocks.size());
    for (const StableDisplayValue<Block>& block : blocks) {
        // Two equal paragraphs share the hexadecimal hash and differ after the slash, as in 1f/0
        // and 1f/1.
        Row row{block, QString::number(qHash(block.id.value, 0), 16) + u'/' + QString::number(block.id.occurrence), {}, {}};
        // Code skips the inline Markdown, so its asterisks and backticks stay as written.
        if (block.value.kind == Block::Kind::code) {
            row.plainText = block.value.text;
        } else {
            const StyledText styled = asMarkdown(block.value.text);
            row.styledText = styled.toHtml();
            row.plainText = styled.text;
        }
        m_rows.append(std::move(row));
    }
    endResetModel();
    emit markdownChanged();
}

// The list is flat: a valid parent is a row, and rows have no children.
int LegalBlockModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant LegalBlockModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    // Converts by number, so both enums must keep the same order.
    case KindRole: return QVariant::fromValue(Kind(row.block.value.kind));
    case KeyRole: return row.key;
    case LevelRole: return row.block.value.level;
    case Qt::DisplayRole:
    case TextRole: return row.block.value.text;
    case StyledTextRole: return row.styledText;
    case PlainTextRole: return row.plainText;
    default: return {};
    }
}

QHash<int, QByteArray> LegalBlockModel::roleNames() const
{
    return {{KindRole, "kind"}, {KeyRole, "key"}, {LevelRole, "level"}, {TextRole, "text"},
            {StyledTextRole, "styledText"}, {PlainTextRole, "plainText"}};
}
