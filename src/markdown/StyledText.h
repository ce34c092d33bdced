#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <utility>

class QTextCharFormat;
class QTextCursor;

// One styled run of a StyledText, in UTF-16 code units of its text. Runs nest (a strong run may
// sit inside an emphasis run) and never reach past the text.
struct StyledRange {
    enum class Style { Emphasis, Strong, Code, Strikethrough, Link };

    qsizetype start = 0;
    qsizetype length = 0;
    Style style = Style::Emphasis;
    QString target; // a link's destination as written after decoding; empty for other styles

    friend bool operator==(const StyledRange&, const StyledRange&) = default;
};

// Text with inline styles: what asMarkdown makes of a block text. The text is what the reader
// sees (markup removed, white space as written); the ranges say how it is styled.
//
// Model text must never reach an HTML reader unescaped (Qt's rich text loads <img src> from the
// network), so it leaves this type only in two forms: toHtml(), where every piece of text and every
// link target is escaped, or insertInto(), which writes through QTextCursor formats.
struct StyledText {
    QString text;
    QList<StyledRange> ranges;

    // Rich text for a QML Text or TextEdit with `textFormat: Text.RichText`: white space kept
    // (pre-wrap), each line break as <br>, CR LF as one; <i>, <b>, <code>, <s> and <a href>.
    // No other tag is ever written, so nothing in it loads a resource.
    QString toHtml() const;

    // The words as a screen reader gets them: the text with each line break (CR LF as one) a line
    // feed and each no-break space a space, which is what the rich text form reads back as plain
    // text, without a rich text parse.
    QString plainText() const;

    // Appends the text at the cursor with `base` as the format of unstyled text: italic,
    // bold, a fixed-pitch font, strike-out, and an anchor (with underline) for the runs.
    void insertInto(QTextCursor& cursor, const QTextCharFormat& base) const;

    // The parts of the text at `spans` ([start, end) in code units, in order, none overlapping),
    // each with the ranges that meet it cut to it. Each range is looked at once.
    QList<StyledText> parts(const QList<std::pair<qsizetype, qsizetype>>& spans) const;

    friend bool operator==(const StyledText&, const StyledText&) = default;
};

Q_DECLARE_METATYPE(StyledText)
