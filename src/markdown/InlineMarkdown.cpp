#include "markdown/InlineMarkdown.h"

#include "markdown/HtmlEntities.h"

#include <algorithm>
#include <climits>
#include <md4c.h>
#include <vector>

namespace {
constexpr unsigned readerFlags = MD_FLAG_STRIKETHROUGH | MD_FLAG_NOHTMLBLOCKS | MD_FLAG_NOHTMLSPANS
                                 | MD_FLAG_NOINDENTEDCODEBLOCKS;

// The UTF-8 text md4c reads, with a backslash and a space in front of every line. A line that
// begins with a literal backslash opens no block, so the whole text is one paragraph of inline
// content; ending in a space, the prefix leaves a delimiter after it flanked as at a line start.
// `sourceAt` maps each byte (and the end) back to the UTF-16 index of the character it belongs
// to; the inserted bytes map to the character after them, so they drop out of every range.
struct ReaderInput {
    QByteArray bytes;
    std::vector<qsizetype> sourceAt;
    std::vector<qsizetype> lineStarts; // byte offsets of the inserted prefixes

    explicit ReaderInput(QStringView text)
    {
        bytes.reserve(text.size() + 16);
        sourceAt.reserve(size_t(text.size()) + 16);
        startLine(0);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = text.at(i).unicode();
            if (unit < 0x80) {
                add(char(unit), i);
                if (unit == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                    add('\n', ++i);
                if (unit == u'\r' || unit == u'\n')
                    startLine(i + 1);
            } else if (unit < 0x800) {
                add(char(0xC0 | (unit >> 6)), i);
                add(char(0x80 | (unit & 0x3F)), i);
            } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                const char32_t codePoint = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
                add(char(0xF0 | (codePoint >> 18)), i);
                add(char(0x80 | ((codePoint >> 12) & 0x3F)), i);
                add(char(0x80 | ((codePoint >> 6) & 0x3F)), i);
                add(char(0x80 | (codePoint & 0x3F)), i);
                ++i;
            } else {
                // A lone surrogate reads as U+FFFD; the output copies the source unit itself.
                const char16_t encoded = QChar::isSurrogate(unit) ? char16_t(QChar::ReplacementCharacter) : unit;
                add(char(0xE0 | (encoded >> 12)), i);
                add(char(0x80 | ((encoded >> 6) & 0x3F)), i);
                add(char(0x80 | (encoded & 0x3F)), i);
            }
        }
        sourceAt.push_back(text.size());
    }

    void add(char byte, qsizetype source)
    {
        bytes.append(byte);
        sourceAt.push_back(source);
    }

    void startLine(qsizetype nextSource)
    {
        lineStarts.push_back(bytes.size());
        add('\\', nextSource);
        add(' ', nextSource);
    }

    // The line holding byte `offset`.
    size_t lineOf(qsizetype offset) const
    {
        const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
        return size_t(std::max<std::ptrdiff_t>(0, after - lineStarts.begin() - 1));
    }

    qsizetype lineEnd(size_t line) const
    {
        return line + 1 < lineStarts.size() ? lineStarts[line + 1] : bytes.size();
    }
};

struct OpenSpan {
    MD_SPANTYPE type;
    StyledRange::Style style;
    qsizetype start;
    QString target;
    bool recorded;
};

class Reader {
public:
    Reader(const QString& source, const ReaderInput& input) : m_source(source), m_input(input)
    {
        m_text.reserve(source.size());
    }

    int text(MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size)
    {
        const qsizetype offset = data - m_input.bytes.constData();
        const bool fromSource = offset >= 0 && offset + qsizetype(size) <= m_input.bytes.size();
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
        m_open.push_back({type, style, m_text.size(), std::move(target), styled && m_imageDepth == 0});
        return 0;
    }

    int leaveSpan(MD_SPANTYPE)
    {
        if (m_open.empty())
            return 0;
        OpenSpan span = std::move(m_open.back());
        m_open.pop_back();
        if (span.type == MD_SPAN_IMG)
            --m_imageDepth;
        if (span.recorded && m_text.size() > span.start)
            m_ranges.append({span.start, m_text.size() - span.start, span.style, std::move(span.target)});
        return 0;
    }

    StyledText finish()
    {
        // md4c drops the white space at the end of its paragraph; it is part of the text.
        appendSource(trailingBlankStart(m_input.lineStarts.size() - 1), m_input.bytes.size());
        std::sort(m_ranges.begin(), m_ranges.end(), [](const StyledRange& a, const StyledRange& b) {
            return a.start != b.start ? a.start < b.start : a.length > b.length;
        });
        return {std::move(m_text), std::move(m_ranges)};
    }

private:
    void appendSource(qsizetype begin, qsizetype end)
    {
        begin = std::max(begin, m_cursor); // nothing is shown twice
        if (end <= begin)
            return;
        const qsizetype from = m_input.sourceAt[size_t(begin)];
        const qsizetype to = m_input.sourceAt[size_t(end)];
        if (to > from)
            m_text.append(QStringView(m_source).sliced(from, to - from));
        m_cursor = end;
    }

    // Where the spaces and tabs before the line break of `line` begin (md4c drops them).
    qsizetype trailingBlankStart(size_t line) const
    {
        const QByteArray& bytes = m_input.bytes;
        qsizetype end = m_input.lineEnd(line);
        const qsizetype start = m_input.lineStarts[line];
        while (end > start && (bytes.at(end - 1) == '\n' || bytes.at(end - 1) == '\r'))
            --end;
        while (end > start && (bytes.at(end - 1) == ' ' || bytes.at(end - 1) == '\t' || bytes.at(end - 1) == '\v'
                               || bytes.at(end - 1) == '\f'))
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

    const QString& m_source;
    const ReaderInput& m_input;
    QString m_text;
    QList<StyledRange> m_ranges;
    std::vector<OpenSpan> m_open;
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

StyledText read(const QString& text)
{
    const ReaderInput input(text);
    if (input.bytes.size() >= qsizetype(INT_MAX))
        return {text, {}};
    Reader reader(text, input);
    MD_PARSER parser {};
    parser.abi_version = 0;
    parser.flags = readerFlags;
    parser.enter_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.leave_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.enter_span = [](MD_SPANTYPE type, void* detail, void* userdata) {
        return readerOf(userdata).enterSpan(type, detail);
    };
    parser.leave_span = [](MD_SPANTYPE type, void*, void* userdata) { return readerOf(userdata).leaveSpan(type); };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size, void* userdata) {
        return readerOf(userdata).text(type, data, size);
    };
    if (md_parse(input.bytes.constData(), MD_SIZE(input.bytes.size()), &parser, &reader) != 0)
        return {text, {}};
    return reader.finish();
}
}

StyledText asMarkdown(const QString& text)
{
    if (!InlineMarkdown::mayHoldMarkup(text))
        return {text, {}};
    return InlineMarkdown::read(text);
}
