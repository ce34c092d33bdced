#pragma once

#include "chat/StableDisplayValue.h"
#include "ui/onboarding/LegalMarkdownParser.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <qqmlintegration.h>

// The blocks of one legal document, one row per block, parsed and styled when `markdown` is set
// (a new text resets the model; the documents are read once per sheet). Roles:
//   kind        Kind    heading, paragraph, bullet or code
//   key         string  the block's identity: its value and how many equal blocks came before
//                       it, so two identical paragraphs are two rows
//   level       int     1 to 3 for a heading, 0 otherwise
//   text        string  as parsed (a code block's lines joined with line feeds)
//   styledText  string  rich text of `text` with its inline Markdown; empty for code
//   plainText   string  what `styledText` reads as, for screen readers; `text` for code
// The rich text escapes every piece of text and link target and loads nothing.
class LegalBlockModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
    Q_PROPERTY(int count READ count NOTIFY markdownChanged)

public:
    // In the order of LegalMarkdownParser::Block::Kind.
    enum class Kind { Heading, Paragraph, Bullet, Code };
    Q_ENUM(Kind)

    enum Role { KindRole = Qt::UserRole + 1, KeyRole, LevelRole, TextRole, StyledTextRole, PlainTextRole };

    using QAbstractListModel::QAbstractListModel;

    QString markdown() const { return m_markdown; }
    void setMarkdown(const QString& markdown);
    int count() const { return int(m_rows.size()); }
    const StableDisplayValue<LegalMarkdownParser::Block>& block(int row) const { return m_rows.at(row).block; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void markdownChanged();

private:
    struct Row {
        StableDisplayValue<LegalMarkdownParser::Block> block;
        QString key;
        QString styledText;
        QString plainText;
    };

    QString m_markdown;
    QList<Row> m_rows;
};
