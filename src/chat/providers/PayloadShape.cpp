#include "chat/providers/PayloadShape.h"

#include "chat/providers/ByteBlockSearch.h"
#include "chat/providers/FastEventReader.h"

#include <QtAlgorithms>
#include <simdjson.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The first byte from `from` on that ends or complicates a text: a quote, a backslash, a control
// character, or (with `stopBeyondAscii`) a byte beyond ASCII; `end` if none. Sixteen bytes at a
// time where the CPU has SSE2 (every x86-64 has).
const char* firstSpecial(const char* from, const char* end, bool stopBeyondAscii)
{
#if defined(__SSE2__)
    if (end - from >= 16) {
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i lastControl = _mm_set1_epi8(0x1f);
        return firstFlaggedByte(from, end, [&](const char* at) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
            const __m128i found =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), control);
            return unsigned(_mm_movemask_epi8(found)) | (stopBeyondAscii ? unsigned(_mm_movemask_epi8(bytes)) : 0U);
        });
    }
#endif
    for (; from < end; ++from) {
        const auto byte = static_cast<unsigned char>(*from);
        if (byte == '"' || byte == '\\' || byte < 0x20 || (stopBeyondAscii && byte >= 0x80))
            return from;
    }
    return end;
}

// Whether `length` bytes at `a` and `b` are the same: fixed-size compares the compiler keeps in
// registers, since the runs between a shape's values are a few dozen bytes and a library call
// per run costs more than the compare.
Q_ALWAYS_INLINE bool sameBytes(const char* a, const char* b, qsizetype length)
{
    const auto same8 = [](const char* x, const char* y) {
        quint64 u = 0;
        quint64 v = 0;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        return u == v;
    };
    if (length >= 16) {
        // Sixteen at a time, the last sixteen overlapping the ones before.
        for (qsizetype at = 0; at < length - 16; at += 16) {
            if (!same8(a + at, b + at) || !same8(a + at + 8, b + at + 8))
                return false;
        }
        return same8(a + length - 16, b + length - 16) && same8(a + length - 8, b + length - 8);
    }
    if (length >= 8)
        return same8(a, b) && same8(a + length - 8, b + length - 8);
    if (length >= 4) {
        quint32 u[2] = {};
        quint32 v[2] = {};
        std::memcpy(&u[0], a, 4);
        std::memcpy(&u[1], a + length - 4, 4);
        std::memcpy(&v[0], b, 4);
        std::memcpy(&v[1], b + length - 4, 4);
        return u[0] == v[0] && u[1] == v[1];
    }
    for (qsizetype at = 0; at < length; ++at) {
        if (a[at] != b[at])
            return false;
    }
    return true;
}

// The escapes every JSON reader reads alike, and what each stands for; anything else after a
// backslash ("\\u" included: surrogates and byte-order marks are read differently) is not plain.
char shortEscape(char letter)
{
    switch (letter) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return 0;
    }
}
}

bool PayloadHoles::has(Kind kind) const
{
    for (int index = 0; index < count; ++index) {
        if (at[size_t(index)].kind == kind)
            return true;
    }
    return false;
}

void PayloadShape::remember(QByteArrayView payload, const PayloadHoles& holes)
{
    m_payload.resize(payload.size()); // keeps its room from one payload to the next
    std::memcpy(m_payload.data(), payload.data(), size_t(payload.size()));
    m_holes = holes;
}

namespace {
// The end of the text starting at `from` (its closing quote), or none: a text whose reading is
// the same for every reader, plain bytes (no control character, valid UTF-8) and short escapes.
// `escaped`: it holds an escape.
const char* textEnd(const char* from, const char* end, bool& escaped)
{
    escaped = false;
    bool ascii = true; // most texts are ASCII, checked on the way to their quote
    const char* at = from;
    for (;;) {
        at = firstSpecial(at, end, ascii);
        if (at == end)
            return nullptr;
        const auto byte = static_cast<unsigned char>(*at);
        if (byte == '"')
            break;
        if (byte == '\\') {
            if (end - at < 2 || !shortEscape(at[1]))
                return nullptr;
            escaped = true;
            at += 2;
        } else if (byte < 0x20) {
            return nullptr;
        } else {
            ascii = false; // checked as UTF-8 once its end is known
        }
    }
    // Escapes are ASCII: the text's bytes as written are valid UTF-8 when its reading is.
    return ascii || simdjson::validate_utf8(from, size_t(at - from)) ? at : nullptr;
}

// The reading of a text with short escapes only.
QByteArrayView unescaped(QByteArrayView text, QByteArray& into)
{
    into.resize(text.size()); // keeps its room from one payload to the next
    char* out = into.data();
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        // The run up to the next escape as it is, then what the escape stands for.
        const auto* escape = static_cast<const char*>(std::memchr(at, '\\', size_t(end - at)));
        const char* runEnd = escape ? escape : end;
        std::memcpy(out, at, size_t(runEnd - at));
        out += runEnd - at;
        if (!escape)
            break;
        *out++ = shortEscape(escape[1]);
        at = escape + 2;
    }
    return QByteArrayView(into.constData(), out - into.constData());
}

// The end of the plain count starting at `from` (the byte after its digits), or none; its value.
const char* plainCountEnd(const char* from, const char* end, qint64& value)
{
    const qsizetype digits = plainCountLength(std::string_view(from, size_t(end - from)), value);
    return digits ? from + digits : nullptr;
}
}

bool PayloadShape::matches(QByteArrayView payload, ShapeValues& values) const
{
    using Kind = PayloadHoles::Kind;
    if (m_payload.isEmpty() || payload.size() > FastEventReader::maxPayloadBytes)
        return false;
    const char* known = m_payload.constData();
    const char* bytes = payload.data();
    const char* end = bytes + payload.size();
    qsizetype knownAt = 0;
    qsizetype at = 0;
    values = {};
    for (int index = 0; index < m_holes.count; ++index) {
        const PayloadHoles::Hole& hole = m_holes.at[size_t(index)];
        // Most values nobody reads (ids, names, totals) are those of the remembered payload: then
        // the bytes up to the hole's end, its closing quote or the byte after its digits, are the
        // same, and the value is plain as the remembered one was. Compared in one go, not read.
        if (hole.kind == Kind::Text || hole.kind == Kind::Count) {
            const qsizetype through = hole.end + 1 - knownAt;
            if (hole.end < m_payload.size() && payload.size() - at >= through
                && sameBytes(known + knownAt, bytes + at, through)) {
                at += hole.end - knownAt;
                knownAt = hole.end;
                continue;
            }
        }
        // The bytes up to the hole are the same (for a text, its opening quote included).
        const qsizetype same = hole.start - knownAt;
        if (payload.size() - at < same || !sameBytes(known + knownAt, bytes + at, same))
            return false;
        at += same;
        const char* holeEnd = nullptr;
        if (hole.kind == Kind::Text || hole.kind == Kind::ReplyText) {
            bool escaped = false;
            holeEnd = textEnd(bytes + at, end, escaped);
            if (holeEnd && hole.kind == Kind::ReplyText) {
                const QByteArrayView text(bytes + at, holeEnd - (bytes + at));
                // A byte-order mark first is read by Qt, as the fast reader leaves it (readText).
                if (text.startsWith("\xEF\xBB\xBF"))
                    return false;
                values.replyText = escaped ? unescaped(text, m_unescaped) : text;
            }
        } else {
            qint64 value = 0;
            holeEnd = plainCountEnd(bytes + at, end, value);
            if (hole.kind == Kind::PromptCount)
                values.promptCount = value;
            else if (hole.kind == Kind::CompletionCount)
                values.completionCount = value;
        }
        if (!holeEnd)
            return false;
        at = holeEnd - bytes;
        knownAt = hole.end;
    }
    const qsizetype rest = m_payload.size() - knownAt;
    return payload.size() - at == rest && sameBytes(known + knownAt, bytes + at, rest);
}
