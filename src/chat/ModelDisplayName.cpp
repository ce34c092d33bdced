/*
 * Builds interface names from model ids in two stages. The full form looks for a fixed name first;
 * failing that, it strips vendor prefixes and release markers, splits the rest at hyphens and
 * underscores and capitalises each piece. The short form starts from the full name, drops a
 * trailing version and a leading "Claude", and removes further versions or whole words only if the
 * text is still too long. Lengths are counted in graphemes, not in UTF-16 units.
 */
#include "chat/ModelDisplayName.h"
#include "chat/GraphemeText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {
const QChar kEllipsis(0x2026);

// The lookup is case-sensitive and uses the whole trimmed id, before a prefix is stripped.
// "gpt-4o" gives "GPT-4o" from here, while "openai/gpt-4o" misses the table and comes out of the
// rules as "GPT 4o".
const QHash<QString, QString>& exactNames()
{
    static const QHash<QString, QString> names {
        {QStringLiteral("openrouter/free"), QStringLiteral("Free Models Router")},
        {QStringLiteral("LongCat-2.0"), QStringLiteral("LongCat 2.0")},
        {QStringLiteral("claude-sonnet-4-6"), QStringLiteral("Claude Sonnet 4.6")},
        {QStringLiteral("claude-opus-4-6"), QStringLiteral("Claude Opus 4.6")},
        {QStringLiteral("claude-opus-4-8"), QStringLiteral("Claude Opus 4.8")},
        {QStringLiteral("claude-haiku-4-5"), QStringLiteral("Claude Haiku 4.5")},
        {QStringLiteral("gpt-4o-mini"), QStringLiteral("GPT-4o mini")},
        {QStringLiteral("gpt-4o"), QStringLiteral("GPT-4o")},
        {QStringLiteral("gpt-5.5"), QStringLiteral("GPT-5.5")},
        {QStringLiteral("gpt-5.4"), QStringLiteral("GPT-5.4")},
        {QStringLiteral("gpt-4.1-nano"), QStringLiteral("GPT-4.1 Nano")},
        {QStringLiteral("o4-mini"), QStringLiteral("o4 mini")},
        {QStringLiteral("gemini-2.5-pro"), QStringLiteral("Gemini 2.5 Pro")},
        {QStringLiteral("gemini-2.5-flash"), QStringLiteral("Gemini 2.5 Flash")},
        {QStringLiteral("gemini-3.5-flash"), QStringLiteral("Gemini 3.5 Flash")},
        {QStringLiteral("gemini-3.1-pro-preview"), QStringLiteral("Gemini 3.1 Pro")},
        {QStringLiteral("grok-4.5"), QStringLiteral("Grok 4.5")},
        {QStringLiteral("grok-4.5-latest"), QStringLiteral("Grok 4.5")},
        {QStringLiteral("grok-4"), QStringLiteral("Grok 4")},
        {QStringLiteral("grok-3"), QStringLiteral("Grok 3")},
        {QStringLiteral("grok-3-mini"), QStringLiteral("Grok 3 Mini")},
        {QStringLiteral("deepseek-chat"), QStringLiteral("DeepSeek Chat")},
        {QStringLiteral("deepseek-reasoner"), QStringLiteral("DeepSeek Reasoner")},
        {QStringLiteral("deepseek-v4-flash"), QStringLiteral("DeepSeek V4 Flash")},
        {QStringLiteral("deepseek-v4-pro"), QStringLiteral("DeepSeek V4 Pro")},
        {QStringLiteral("qwen3-coder-plus"), QStringLiteral("Qwen3 Coder Plus")},
        {QStringLiteral("qwen3-coder-next"), QStringLiteral("Qwen3 Coder Next")},
        {QStringLiteral("qwen3.8-max-preview"), QStringLiteral("Qwen3.8 Max")},
        {QStringLiteral("qwen3.7-plus"), QStringLiteral("Qwen3.7 Plus")},
        {QStringLiteral("qwen3.6-plus"), QStringLiteral("Qwen3.6 Plus")},
        {QStringLiteral("qwen3.5-plus"), QStringLiteral("Qwen3.5 Plus")},
        {QStringLiteral("kimi-for-coding"), QStringLiteral("Kimi for Coding")},
        {QStringLiteral("kimi-for-coding-highspeed"), QStringLiteral("Kimi Coding Highspeed")},
        {QStringLiteral("k3"), QStringLiteral("Kimi K3")},
        {QStringLiteral("Automatic"), QStringLiteral("Automatic")},
        {QStringLiteral("Light"), QStringLiteral("Light")},
        {QStringLiteral("Moderate"), QStringLiteral("Moderate")},
        {QStringLiteral("Deep"), QStringLiteral("Deep")},
    };
    return names;
}

// Stripped one after another, in this order.
const QStringList& vendorPrefixes()
{
    // Entries must be lower case, because friendly() compares them with the lower-cased id.
    static const QStringList prefixes {
        QStringLiteral("openai/"), QStringLiteral("anthropic/"), QStringLiteral("google/"),
        QStringLiteral("x-ai/"),   QStringLiteral("qwen/"),      QStringLiteral("meta-llama/"),
    };
    return prefixes;
}

// \d and \s must mean Unicode digits and white space, as in the rest of the platform's text.
QRegularExpression unicodePattern(const QString& pattern,
                                  QRegularExpression::PatternOptions extra = QRegularExpression::NoPatternOption)
{
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption | extra);
}

// Works on whole code points, so a number outside the basic plane is not judged by its surrogate
// halves. An empty text counts as numeric.
bool allNumeric(const QString& text)
{
    for (const char32_t codePoint : text.toUcs4()) {
        if (!QChar::isNumber(codePoint))
            return false;
    }
    return true;
}

// Trims after the cut, so that no space is left before the ellipsis. The result has at most keep +
// 1 graphemes.
QString shortenWithEllipsis(const QString& text, qsizetype keep)
{
    return GraphemeText::trimmedWhitespace(GraphemeText::left(text, keep)) + kEllipsis;
}
}

QString ModelDisplayName::word(const QString& piece)
{
    if (allNumeric(piece) || piece.contains(QLatin1Char('.')))
        return piece;
    const QString upper = piece.toUpper();
    // A short piece without lower-case letters is taken as an abbreviation: "GLM" stays, while the
    // longer "LLAMA" goes on and becomes "Llama".
    if (GraphemeText::length(piece) < 4 && upper == piece)
        return piece;
    static const QStringList capitalWords {QStringLiteral("gpt"), QStringLiteral("o1"), QStringLiteral("o3"),
                                           QStringLiteral("o4")};
    if (capitalWords.contains(piece.toLower()))
        return upper;
    // The first grapheme can span several UTF-16 units, so the tail starts at first.size() rather
    // than at 1.
    const QString first = GraphemeText::left(piece, 1);
    return first.toUpper() + piece.mid(first.size()).toLower();
}

QString ModelDisplayName::friendly(const QString& modelID)
{
    const QString trimmed = GraphemeText::trimmedWhitespaceAndNewlines(modelID);
    if (trimmed.isEmpty())
        return QStringLiteral("Model");
    if (const auto exact = exactNames().constFind(trimmed); exact != exactNames().constEnd())
        return exact.value();

    QString text = trimmed;
    // Each prefix is tried once on what the earlier ones left: "openai/google/x" becomes "x", but
    // "google/openai/x" stops at "openai/x".
    for (const QString& prefix : vendorPrefixes()) {
        if (text.toLower().startsWith(prefix))
            text = text.mid(prefix.size());
    }
    // Both markers are removed wherever they stand, not just at the end: "a-preview-05" becomes
    // "a-05". The match is case-sensitive.
    text.remove(QStringLiteral("-preview"));
    text.remove(QStringLiteral("-latest"));
    static const QRegularExpression letterVersion = unicodePattern(QStringLiteral("([a-zA-Z]+)(\\d+\\.\\d+)"));
    // Puts a hyphen between letters and a dotted version so that the split below sees two pieces:
    // "qwen3.5-max" ends as "Qwen 3.5 Max". A number without a dot stays attached, so "qwen3-max"
    // ends as "Qwen3 Max".
    text.replace(letterVersion, QStringLiteral("\\1-\\2"));

    static const QRegularExpression separators(QStringLiteral("[-_]"));
    const QStringList pieces = text.split(separators, Qt::SkipEmptyParts);
    // An id such as "-latest" leaves no pieces; the trimmed id itself is then shown, cut to 18
    // graphemes without an ellipsis.
    if (pieces.isEmpty())
        return GraphemeText::left(trimmed, 18);

    QStringList words;
    for (const QString& piece : pieces)
        words.append(word(piece));
    const QString name = words.join(QLatin1Char(' '));
    // A name of 22 graphemes stays whole; from 23 on it is cut to 20 plus the ellipsis, so at most
    // 21. Names from the fixed table have returned earlier and skip this limit.
    if (GraphemeText::length(name) > 22)
        return shortenWithEllipsis(name, 20);
    return name;
}

// "Claude Sonnet 4.6" loses " 4.6" and then "Claude ", which leaves "Sonnet".
QString ModelDisplayName::shortFriendly(const QString& modelID)
{
    QString text = friendly(modelID);

    // The version must follow white space, so "Grok 4" becomes "Grok" but "GPT-5.5" keeps its
    // number.
    static const QRegularExpression trailingVersion = unicodePattern(QStringLiteral("\\s+\\d+(\\.\\d+)*$"));
    if (const auto match = trailingVersion.match(text); match.hasMatch())
        text.truncate(match.capturedStart());

    static const QRegularExpression claudePrefix =
        unicodePattern(QStringLiteral("^Claude\\s+"), QRegularExpression::CaseInsensitiveOption);
    if (const auto match = claudePrefix.match(text); match.hasMatch()) {
        const QString rest = GraphemeText::trimmedWhitespace(text.mid(match.capturedEnd()));
        if (!rest.isEmpty())
            text = rest;
    }

    // Versions inside the name go only when it is still too long: "Gemini 2.5 Flash" has 16
    // graphemes and becomes "Gemini Flash", while "Gemini 2.5 Pro" has 14 and stays.
    if (GraphemeText::length(text) >= 15) {
        static const QRegularExpression anyVersion = unicodePattern(QStringLiteral("\\s+\\d+(\\.\\d+)*"));
        const QString withoutVersions =
            GraphemeText::trimmedWhitespaceAndNewlines(QString(text).remove(anyVersion));
        if (!withoutVersions.isEmpty())
            text = withoutVersions;
    }

    if (GraphemeText::length(text) < 15)
        return text;
    return truncateAtWordBoundary(text, 14);
}

// Adds whole words as long as they fit. With limit 14, "DeepSeek V4 Flash" gives "DeepSeek V4",
// since the third word would make 17.
QString ModelDisplayName::truncateAtWordBoundary(const QString& text, qsizetype limit)
{
    static const QRegularExpression whitespace = unicodePattern(QStringLiteral("\\s+"));
    const QStringList words = text.split(whitespace, Qt::SkipEmptyParts);

    QString result;
    for (const QString& candidate : words) {
        const QString longer = result.isEmpty() ? candidate : result + QLatin1Char(' ') + candidate;
        if (GraphemeText::length(longer) > limit)
            break;
        result = longer;
    }
    if (!result.isEmpty())
        return GraphemeText::length(result) < GraphemeText::length(text) ? result : text;
    // Reached when even the first word exceeds the limit. One grapheme is given up for the
    // ellipsis, 13 + 1 for a limit of 14, and at least one is kept for very small limits.
    return shortenWithEllipsis(text, std::max<qsizetype>(limit - 1, 1));
}
