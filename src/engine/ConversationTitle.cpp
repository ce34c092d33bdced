/*
 * Turns free text or a model's reply into a short title by narrowing it in stages.
 * `sanitizeLLMTitle` peels off quotes and a label, then hands the rest to `make`, which takes the
 * first sentence, the whole text or a cut prefix. Each of those goes through `polish`, so a result
 * can shrink after its length was checked but not grow. Limits are measured in grapheme clusters,
 * while trimming works on code points.
 */
#include "engine/ConversationTitle.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <functional>
#include <optional>

namespace {
const QString fallbackTitle = QStringLiteral("New Conversation");

// Trims, from both ends, the code points for which `strip` holds.
QString trimWhere(const QString& text, const std::function<bool(char32_t)>& strip)
{
    // UCS-4 gives `strip` whole code points; in UTF-16 a character beyond U+FFFF would arrive as
    // two surrogates.
    const QList<uint> points = text.toUcs4();
    qsizetype begin = 0;
    qsizetype end = points.size();
    while (begin < end && strip(points[begin]))
        ++begin;
    while (end > begin && strip(points[end - 1]))
        --end;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + begin), end - begin);
}

bool isSpaceOrTab(char32_t c) { return c == U'\t' || QChar::category(c) == QChar::Separator_Space; }

// Start offsets (in UTF-16 units) of each grapheme cluster, plus the text's length at the end.
QList<qsizetype> graphemeBounds(const QString& text)
{
    // The finder starts at 0 and reports the next boundary, so "ab" gives 1 and 2: entry n - 1 is
    // where cluster n ends, and the size is the cluster count.
    QList<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary())
        bounds.append(at);
    return bounds;
}

qsizetype graphemeCount(const QString& text) { return graphemeBounds(text).size(); }

QString graphemePrefix(const QString& text, int count)
{
    if (count <= 0)
        return {};
    const QList<qsizetype> bounds = graphemeBounds(text);
    if (count >= bounds.size())
        return text;
    // For "abc" and a count of 2, `bounds[1]` is 2, which leaves "ab" without splitting a cluster.
    return text.left(bounds[count - 1]);
}

std::optional<QString> firstSentence(const QString& text)
{
    static const QRegularExpression end(QStringLiteral("[.?!]"));
    const qsizetype at = text.indexOf(end);
    if (at < 0)
        return std::nullopt;
    const QString sentence = text.left(at + 1).trimmed();
    if (sentence.isEmpty())
        return std::nullopt;
    return sentence;
}

QString polish(const QString& text)
{
    static const QString dangling = QStringLiteral(",:;/-\u2014\u2013");
    QString result = text.trimmed();
    while (!result.isEmpty() && dangling.contains(result.back())) {
        result.chop(1);
        // Trimming after each chop exposes a mark that stood behind a space: "Plan - :" becomes
        // "Plan -", then "Plan".
        result = trimWhere(result, isSpaceOrTab);
    }
    result = trimWhere(result, [](char32_t c) { return c == U'\u2026'; });
    return result.trimmed();
}

QString stripWeakTrailers(const QString& text)
{
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (!words.isEmpty()) {
        // Case and surrounding punctuation are ignored, so "(The)" counts as "the"; entries in
        // `weakTrailers` must therefore be lower case and bare.
        const QString bare = trimWhere(words.back().toLower(), [](char32_t c) { return QChar::isPunct(c); });
        if (!ConversationTitle::weakTrailers().contains(bare))
            break;
        words.removeLast();
    }
    return words.join(QLatin1Char(' '));
}
}

namespace ConversationTitle {
const QSet<QString>& weakTrailers()
{
    static const QSet<QString> words{
        "a", "an", "the", "to", "of", "for", "and", "or", "but", "with", "from", "in",
        "on", "are", "is", "am", "was", "were", "be", "been", "you", "i", "we", "my",
        "your", "our", "which", "what", "how", "who", "when", "where", "why", "do", "does", "did",
        "can", "will", "would", "should", "could", "me", "it", "this", "that", "these", "those",
    };
    return words;
}

QString make(const QString& text, int limit)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString clean = text;
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    clean.replace(whitespace, QStringLiteral(" "));
    clean = clean.trimmed();
    if (clean.isEmpty())
        return fallbackTitle;

    // The closing mark survives, since `polish` does not strip ".", "?" or "!".
    if (const auto sentence = firstSentence(clean); sentence && graphemeCount(*sentence) <= limit)
        return polish(*sentence);
    // A short text keeps its weak trailing words; it may also polish down to nothing.
    if (graphemeCount(clean) <= limit)
        return polish(clean);

    // With limit 15, "Explain the rules of chess" is cut to "Explain the rul", then to "Explain
    // the", and loses its weak last word to give "Explain".
    QString cut = graphemePrefix(clean, limit);
    // The piece after the last space is dropped even when it is a whole word: there is no way to
    // tell from the prefix alone.
    const qsizetype lastSpace = cut.lastIndexOf(QLatin1Char(' '));
    if (lastSpace > 0)
        cut = trimWhere(cut.left(lastSpace), isSpaceOrTab);
    else
        cut = cut.trimmed();
    const QString title = polish(stripWeakTrailers(cut));
    return title.isEmpty() ? fallbackTitle : title;
}

QString sanitizeLLMTitle(const QString& reply)
{
    QString text = reply;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text = text.trimmed();
    static const QString quotes = QStringLiteral("\"'`\u201C\u201D\u2018\u2019");
    // Without the range check, the cast would truncate U+10022 to U+0022 and take it for a quote.
    text = trimWhere(text, [](char32_t c) { return c <= 0xFFFF && quotes.contains(QChar(char16_t(c))); });
    if (text.startsWith(QLatin1String("title:"), Qt::CaseInsensitive))
        text = text.mid(6).trimmed();
    text = polish(text);
    // Returned here because `make` would turn empty text into the fallback title.
    if (text.isEmpty())
        return {};
    return make(text, 42);
}
}
