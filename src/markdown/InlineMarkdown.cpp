#include "markdown/InlineMarkdown.h"

#include "markdown/HtmlEntities.h"

#include <algorithm>
#include <QVarLengthArray>
#include <climits>
#include <md4c.h>
#include <memory>
#include <optional>
#include <vector>

namespace {
constexpr unsigned readerFlags = MD_FLAG_STRIKETHROUGH | MD_FLAG_NOHTMLBLOCKS | MD_FLAG_NOHTMLSPANS
                                 | MD_FLAG_NOINDENTEDCODEBLOCKS;

// The UTF-8 text md4c reads: the texts one after another, each line of each with a backslash
// and a space in front, and a blank line between two texts. A line that begins with a literal
// backslash opens no block, so each text is one paragraph of inline content and no inline
// construct reaches from one text into the next; ending in a space, the prefix leaves a
// delimiter after it flanked as at a line start.
// `sourceAt` maps each byte (and the end) back to the UTF-16 index, in its own text, of the
// character it belongs to; inserted bytes map to the character after them (the blank line to the
// text's end), so they drop out of every range.
struct ReaderInput {
    struct Segment {
        qsizetype byteEnd = 0; // where the blank line after the text begins
        size_t lastLine = 0;   // index into lineStarts
        qsizetype length = 0;  // of the text, in UTF-16 units
    };

    QList<QStringView> texts;
    // Left uninitialised: every byte up to `size` is written before md4c reads it, and a NUL
    // after them, because md4c hands parts of the input to C string functions that scan to one.
    std::unique_ptr<char[]> bytes;
    std::unique_ptr<quint32[]> sourceAt;
    std::vector<quint32> lineStarts; // byte offsets of the inserted prefixes
    std::vector<Segment> segments;
    qsizetype size = 0;

    void fill(const QList<QStringView>& all)
    {
        texts = all;
        qsizetype units = 0;
        for (QStringView text : texts)
            units += text.size();
        // At most three bytes a UTF-16 unit: a pair of two makes four, a line break one and the
        // next line's prefix two. Then each text's first prefix and blank line, and the end.
        const size_t capacity = size_t(units) * 3 + size_t(texts.size()) * 4 + 1;
        bytes.reset(new char[capacity]);
        sourceAt.reset(new quint32[capacity]);
        segments.reserve(size_t(texts.size()));
        for (QStringView text : texts)
            add(text);
        bytes[size_t(size)] = '\0';
        sourceAt[size_t(size)] = quint32(texts.isEmpty() ? 0 : texts.last().size());
    }

    const char* data() const { return bytes.get(); }

    // The line holding byte `offset`.
    size_t lineOf(qsizetype offset) const
    {
        const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), quint32(offset));
        return size_t(std::max<std::ptrdiff_t>(0, after - lineStarts.begin() - 1));
    }

    // Where line `line` ends, its line-break bytes included.
    qsizetype lineEnd(size_t line) const
    {
        const auto segment = std::lower_bound(segments.begin(), segments.end(), line,
                                              [](const Segment& s, size_t l) { return s.lastLine < l; });
        if (segment != segments.end() && segment->lastLine == line)
            return segment->byteEnd;
        return line + 1 < lineStarts.size() ? lineStarts[line + 1] : size;
    }

private:
    void add(QStringView text)
    {
        char* out = bytes.get();
        quint32* map = sourceAt.get();
        qsizetype at = size;
        const auto put = [&](char byte, qsizetype index) {
            out[at] = byte;
            map[at] = quint32(index);
            ++at;
        };
        const auto startLine = [&](qsizetype nextIndex) {
            lineStarts.push_back(quint32(at));
            put('\\', nextIndex);
            put(' ', nextIndex);
        };
        startLine(0);
        const qsizetype length = text.size();
        const QChar* units = text.data();
        for (qsizetype i = 0; i < length; ++i) {
            // Most text is ASCII without line breaks: copy such a run in one tight loop.
            while (i < length && units[i].unicode() < 0x80 && units[i] != u'\r' && units[i] != u'\n') {
                out[at] = char(units[i].unicode());
                map[at] = quint32(i);
                ++at;
                ++i;
            }
            if (i == length)
                break;
            const char16_t unit = units[i].unicode();
            if (unit < 0x80) {
                put(char(unit), i);
                if (unit == u'\r' && i + 1 < length && units[i + 1] == u'\n')
                    put('\n', ++i);
                if (unit == u'\r' || unit == u'\n')
                    startLine(i + 1);
            } else if (unit < 0x800) {
                put(char(0xC0 | (unit >> 6)), i);
                put(char(0x80 | (unit & 0x3F)), i);
            } else if (QChar::isHighSurrogate(unit) && i + 1 < length && units[i + 1].isLowSurrogate()) {
                const char32_t codePoint = QChar::surrogateToUcs4(unit, units[i + 1].unicode());
                put(char(0xF0 | (codePoint >> 18)), i);
                put(char(0x80 | ((codePoint >> 12) & 0x3F)), i);
                put(char(0x80 | ((codePoint >> 6) & 0x3F)), i);
                put(char(0x80 | (codePoint & 0x3F)), i);
                ++i;
            } else {
                // A lone surrogate reads as U+FFFD; the output copies the source unit itself.
                const char16_t encoded = QChar::isSurrogate(unit) ? char16_t(QChar::ReplacementCharacter) : unit;
                put(char(0xE0 | (encoded >> 12)), i);
                put(char(0x80 | ((encoded >> 6) & 0x3F)), i);
                put(char(0x80 | (encoded & 0x3F)), i);
            }
        }
        segments.push_back({at, lineStarts.size() - 1, length});
        put('\n', length);
        put('\n', length);
        size = at;
    }
};

struct OpenSpan {
    MD_SPANTYPE type;
    StyledRange::Style style;
    qsizetype start;
    QString target;
    bool recorded;
};

// Turns md4c's events into one StyledText per text: each text is one paragraph.
class Reader {
public:
    explicit Reader(const ReaderInput& input) : m_input(input) { }

    int enterParagraph()
    {
        m_text = QString();
        m_text.reserve(segmentSourceSize());
        m_ranges.clear();
        m_ranges.reserve(4);
        m_open.clear();
        m_imageDepth = 0;
        return 0;
    }

    int leaveParagraph()
    {
        if (size_t(m_results.size()) >= m_input.segments.size())
            return 1; // more paragraphs than texts: not the reading this was built for
        // md4c drops the white space at the end of its paragraph; it is part of the text.
        const ReaderInput::Segment& segment = m_input.segments[m_results.size()];
        appendSource(trailingBlankStart(segment.lastLine), segment.byteEnd);
        std::sort(m_ranges.begin(), m_ranges.end(), [](const StyledRange& a, const StyledRange& b) {
            return a.start != b.start ? a.start < b.start : a.length > b.length;
        });
        m_results.append({std::move(m_text), std::move(m_ranges)});
        m_ranges = {};
        return 0;
    }

    // One result per text, or nothing when md4c read the input otherwise than expected.
    std::optional<QList<StyledText>> results()
    {
        if (m_results.size() != qsizetype(m_input.segments.size()))
            return std::nullopt;
        return std::move(m_results);
    }

    int text(MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size)
    {
        const qsizetype offset = data - m_input.data();
        const bool fromSource = offset >= 0 && offset + qsizetype(size) <= m_input.size;
        switch (type) {
        case MD_TEXT_NULLCHAR:
            m_text.append(QChar(QChar::ReplacementCharacter));
            if (fromSource)
                m_cursor = std::max(m_cursor, offset + qsizetype(size));
            break;
        case MD_TEXT_BR:
        case MD_TEXT_SOFTBR:
            appendLineBreak();
            break;
        case MD_TEXT_ENTITY:
            if (fromSource && offset >= m_cursor) {
                m_text.append(HtmlEntities::decode(QByteArrayView(data, size)));
                m_cursor = offset + qsizetype(size);
            }
            break;
        default:
            // Normal and code text point into the buffer; inside a code span a line break comes
            // as md4c's own one-space string.
            if (fromSource)
                appendSource(offset, offset + qsizetype(size));
            else if (type == MD_TEXT_CODE)
                appendLineBreak();
            else
                m_text.append(QString::fromUtf8(data, qsizetype(size)));
        }
        return 0;
    }

    int enterSpan(MD_SPANTYPE type, void* detail)
    {
        StyledRange::Style style = StyledRange::Style::Emphasis;
        QString target;
        switch (type) {
        case MD_SPAN_EM: style = StyledRange::Style::Emphasis; break;
        case MD_SPAN_STRONG: style = StyledRange::Style::Strong; break;
        case MD_SPAN_CODE: style = StyledRange::Style::Code; break;
        case MD_SPAN_DEL: style = StyledRange::Style::Strikethrough; break;
        case MD_SPAN_A:
            style = StyledRange::Style::Link;
            target = attribute(static_cast<const MD_SPAN_A_DETAIL*>(detail)->href);
            break;
        default: break;
        }
        // Inside an image only the alt text shows, unstyled; other spans are not enabled.
        const bool styled = type == MD_SPAN_EM || type == MD_SPAN_STRONG || type == MD_SPAN_CODE
                            || type == MD_SPAN_DEL || type == MD_SPAN_A;
        if (type == MD_SPAN_IMG)
            ++m_imageDepth;
        m_open.append({type, style, m_text.size(), std::move(target), styled && m_imageDepth == 0});
        return 0;
    }

    int leaveSpan(MD_SPANTYPE)
    {
        if (m_open.isEmpty())
            return 0;
        OpenSpan span = std::move(m_open.last());
        m_open.removeLast();
        if (span.type == MD_SPAN_IMG)
            --m_imageDepth;
        if (span.recorded && m_text.size() > span.start)
            m_ranges.append({span.start, m_text.size() - span.start, span.style, std::move(span.target)});
        return 0;
    }

private:
    qsizetype segmentSourceSize() const
    {
        const size_t index = size_t(m_results.size());
        return index < m_input.segments.size() ? m_input.segments[index].length : 0;
    }

    void appendSource(qsizetype begin, qsizetype end)
    {
        begin = std::max(begin, m_cursor); // nothing is shown twice
        if (end <= begin)
            return;
        const qsizetype from = m_input.sourceAt[size_t(begin)];
        const qsizetype to = m_input.sourceAt[size_t(end)];
        if (to > from)
            m_text.append(m_input.texts.at(m_results.size()).sliced(from, to - from));
        m_cursor = end;
    }

    // Where the spaces and tabs before the line break of `line` begin (md4c drops them).
    qsizetype trailingBlankStart(size_t line) const
    {
        const char* bytes = m_input.data();
        qsizetype end = m_input.lineEnd(line);
        const qsizetype start = m_input.lineStarts[line];
        while (end > start && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r'))
            --end;
        while (end > start && (bytes[end - 1] == ' ' || bytes[end - 1] == '\t' || bytes[end - 1] == '\v'
                               || bytes[end - 1] == '\f'))
            --end;
        return end;
    }

    // A soft or hard break, or a line break inside a code span: the spaces and tabs the line
    // ends with and its own line-break characters, as written.
    void appendLineBreak()
    {
        const size_t line = m_input.lineOf(m_cursor);
        appendSource(trailingBlankStart(line), m_input.lineEnd(line));
    }

    QString attribute(const MD_ATTRIBUTE& value) const
    {
        QString decoded;
        for (int i = 0; value.substr_offsets[i] < value.size; ++i) {
            const MD_OFFSET begin = value.substr_offsets[i];
            const MD_OFFSET end = value.substr_offsets[i + 1];
            const QByteArrayView piece(value.text + begin, qsizetype(end - begin));
            switch (value.substr_types[i]) {
            case MD_TEXT_ENTITY: decoded += HtmlEntities::decode(piece); break;
            case MD_TEXT_NULLCHAR: decoded += QChar(QChar::ReplacementCharacter); break;
            default: decoded += QString::fromUtf8(piece);
            }
        }
        return decoded;
    }

    const ReaderInput& m_input;
    QList<StyledText> m_results;
    QString m_text;
    QList<StyledRange> m_ranges;
    QVarLengthArray<OpenSpan, 8> m_open;
    int m_imageDepth = 0;
    qsizetype m_cursor = 0; // the byte after the last one shown
};

Reader& readerOf(void* userdata) { return *static_cast<Reader*>(userdata); }
}

namespace InlineMarkdown {
bool mayHoldMarkup(QStringView text)
{
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': case u'`': case u'*': case u'_': case u'~': case u'[': case u'<': case u'&': case 0:
            return true;
        default: break;
        }
    }
    return false;
}

QList<StyledText> read(const QStringList& texts)
{
    QList<StyledText> unstyled;
    unstyled.reserve(texts.size());
    qsizetype units = 0;
    for (const QString& text : texts) {
        unstyled.append({text, {}});
        units += text.size();
    }
    // md4c measures in unsigned 32-bit sizes, and the map in 32-bit offsets.
    if (texts.isEmpty() || units + texts.size() >= qsizetype(INT_MAX / 4))
        return unstyled;
    ReaderInput input;
    input.fill(QList<QStringView>(texts.begin(), texts.end()));
    Reader reader(input);
    MD_PARSER parser {};
    parser.abi_version = 0;
    parser.flags = readerFlags;
    parser.enter_block = [](MD_BLOCKTYPE type, void*, void* userdata) {
        return type == MD_BLOCK_P ? readerOf(userdata).enterParagraph() : 0;
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void*, void* userdata) {
        return type == MD_BLOCK_P ? readerOf(userdata).leaveParagraph() : 0;
    };
    parser.enter_span = [](MD_SPANTYPE type, void* detail, void* userdata) {
        return readerOf(userdata).enterSpan(type, detail);
    };
    parser.leave_span = [](MD_SPANTYPE type, void*, void* userdata) { return readerOf(userdata).leaveSpan(type); };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size, void* userdata) {
        return readerOf(userdata).text(type, data, size);
    };
    if (md_parse(input.data(), MD_SIZE(input.size), &parser, &reader) != 0)
        return unstyled;
    std::optional<QList<StyledText>> results = reader.results();
    return results ? std::move(*results) : unstyled;
}

StyledText read(const QString& text)
{
    return read(QStringList {text}).constFirst();
}
}

StyledText asMarkdown(const QString& text)
{
    if (!InlineMarkdown::mayHoldMarkup(text))
        return {text, {}};
    return InlineMarkdown::read(text);
}

QList<StyledText> asMarkdown(const QStringList& texts)
{
    QList<StyledText> styled;
    styled.reserve(texts.size());
    QStringList marked;
    QList<qsizetype> markedAt;
    for (const QString& text : texts) {
        if (InlineMarkdown::mayHoldMarkup(text)) {
            markedAt.append(styled.size());
            marked.append(text);
        }
        styled.append({text, {}});
    }
    if (marked.isEmpty())
        return styled;
    QList<StyledText> read = InlineMarkdown::read(marked);
    for (qsizetype i = 0; i < markedAt.size(); ++i)
        styled[markedAt.at(i)] = std::move(read[i]);
    return styled;
}
