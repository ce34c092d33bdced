/*
 * Builds Markdown from random draws, layer on layer: words make sentences, sentences fill
 * paragraphs, lists and quotes, and a reply joins such blocks under a heading. One generator feeds
 * that whole chain, so one extra draw anywhere changes the text after it. Cutting text into tokens
 * uses a separate generator and works on any string.
 */
#pragma once

// Reply-like Markdown as a model writes it: headings, paragraphs of sentences with inline markup
// (bold, emphasis, code, links), bullet and numbered lists, fenced code, pipe tables, quotes and
// rules, from a fixed seed so every run reads the same text.

#include <QString>
#include <QStringList>
#include <random>

class ReplyText {
public:
    // Whole replies, one after another, until the text holds at least `size` characters.
    static QString atLeast(qsizetype size, unsigned seed = 42)
    {
        ReplyText writer(seed);
        QString text;
        // Stops only between replies, so the result usually overshoots `size`; zero or less gives
        // an empty string. With the same seed a longer text begins with the shorter one.
        while (text.size() < size)
            text += writer.reply();
        return text;
    }

    // `text` cut into `count` tokens of one to seven characters (four on average), as a stream's
    // deltas arrive.
    static QStringList tokens(const QString& text, int count)
    {
        std::mt19937 random(7);
        QStringList tokens;
        tokens.reserve(count);
        qsizetype at = 0;
        // The list gets `count` entries whatever the text's length: text left over is dropped, and
        // once it runs out mid() yields empty strings. A text of `7 * count` characters is enough
        // for every draw.
        for (int i = 0; i < count; ++i) {
            const qsizetype length = 1 + qsizetype(random() % 7);
            tokens.append(text.mid(at, length));
            at += length;
        }
        return tokens;
    }

private:
    explicit ReplyText(unsigned seed) : m_random(seed) {}

    // Gives 0 to `bound` - 1, so `6 + pick(14)` lies in 6 to 19. `bound` is the divisor and must
    // be above zero.
    int pick(int bound) { return int(m_random() % quint32(bound)); }
    QString word()
    {
        static const QStringList words {"the", "model", "returns", "a", "value", "when", "request", "cache",
                                        "function", "error", "because", "large", "configuration", "we", "can",
                                        "thread", "über", "naïve", "résumé", "index", "of", "stream", "and", "queue"};
        return words.at(pick(int(words.size())));
    }
    QString sentence()
    {
        QStringList parts;
        for (int i = 0, n = 6 + pick(14); i < n; ++i) {
            QString w = word();
            // Four of the fourteen values add markup, so about two words in seven carry it.
            switch (pick(14)) {
            case 0: w = QStringLiteral("**") + w + QStringLiteral("**"); break;
            case 1: w = u'*' + w + u'*'; break;
            case 2: w = u'`' + w + QStringLiteral("()`"); break;
            case 3: w = u'[' + w + QStringLiteral("](https://example.com/docs/") + w + u')'; break;
            default: break;
            }
            parts.append(w);
        }
        return parts.join(u' ') + u'.';
    }
    QString paragraph()
    {
        QStringList lines;
        for (int i = 0, n = 1 + pick(4); i < n; ++i)
            lines.append(sentence());
        // One draw sets the separator for the whole paragraph: a space two times in three,
        // otherwise a line break, which Markdown reads as the same paragraph.
        return lines.join(pick(3) ? u' ' : u'\n');
    }
    QString reply()
    {
        QStringList blocks {QString(1 + pick(3), u'#') + u' ' + word() + u' ' + word()};
        for (int i = 0, n = 4 + pick(6); i < n; ++i) {
            // Values 6 and 7 both reach the default, which makes a paragraph twice as likely as
            // each other kind of block.
            switch (pick(8)) {
            case 0: {
                QStringList items;
                for (int k = 0, m = 2 + pick(5); k < m; ++k)
                    items.append(QStringLiteral("- ") + sentence());
                blocks.append(items.join(u'\n'));
                break;
            }
            case 1: {
                QStringList items;
                for (int k = 0, m = 2 + pick(5); k < m; ++k)
                    items.append(QString::number(k + 1) + QStringLiteral(". ") + sentence());
                blocks.append(items.join(u'\n'));
                break;
            }
            case 2: {
                QStringList lines {QStringLiteral("```cpp")};
                for (int k = 0, m = 3 + pick(12); k < m; ++k)
                    lines.append(QString(4 * pick(3), u' ') + QStringLiteral("auto ") + word() + QStringLiteral(" = ")
                                 + word() + QStringLiteral("(") + word() + QStringLiteral(", 42); // ") + word());
                lines.append(QStringLiteral("```"));
                blocks.append(lines.join(u'\n'));
                break;
            }
            case 3: {
                QStringList lines {QStringLiteral("| Option | Effect | Default |"), QStringLiteral("|---|:---|---:|")};
                for (int k = 0, m = 2 + pick(6); k < m; ++k)
                    lines.append(QStringLiteral("| `") + word() + QStringLiteral("` | ") + word() + u' ' + word()
                                 + QStringLiteral(" | **") + QString::number(pick(100)) + QStringLiteral("** |"));
                blocks.append(lines.join(u'\n'));
                break;
            }
            case 4: blocks.append(QStringLiteral("> ") + sentence() + QStringLiteral("\n> ") + sentence()); break;
            case 5: blocks.append(QStringLiteral("---")); break;
            default: blocks.append(paragraph()); break;
            }
        }
        // The blank lines keep blocks apart: a `---` directly under text would turn that text into
        // a heading. The trailing one does the same for the next reply.
        return blocks.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n");
    }

    std::mt19937 m_random;
};
