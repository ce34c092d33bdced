#include "chat/providers/PayloadShape.h"

#include "chat/providers/FastEventReader.h"

#include <QtAlgorithms>
#include <simdjson.h>

#include <cstring>

namespace {
// The first byte from `from` on that ends or complicates a text: a quote, a backslash, a control
// character or a byte beyond ASCII; `end` if none. Eight bytes at a time: the lowest byte flagged
// by each test is exact.
const char* firstSpecial(const char* from, const char* end)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 high = 0x8080808080808080ULL;
    for (; end - from >= 8; from += 8) {
        quint64 v = 0;
        std::memcpy(&v, from, 8);
        const quint64 quote = v ^ (ones * '"');
        const quint64 backslash = v ^ (ones * '\\');
        const quint64 found =
            (((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | ((v - ones * 0x20) & ~v) | v) & high;
        if (found)
            return from + (qCountTrailingZeroBits(found) / 8);
    }
    for (; from < end; ++from) {
        const auto byte = static_cast<unsigned char>(*from);
        if (byte == '"' || byte == '\\' || byte < 0x20 || byte >= 0x80)
            return from;
    }
    return end;
}

// A text JSON reads as it is written, whoever reads it: no escape, no control character, and
// valid UTF-8 (checked only when there is a byte beyond ASCII).
bool isPlainText(QByteArrayView text)
{
    bool ascii = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == '\\')
            return false;
        ascii = ascii && byte < 0x80;
    }
    return ascii || simdjson::validate_utf8(text.data(), size_t(text.size()));
}
}

void PayloadShape::remember(QByteArrayView payload, const PayloadHoles& holes)
{
    m_payload.resize(payload.size()); // keeps its room from one payload to the next
    std::memcpy(m_payload.data(), payload.data(), size_t(payload.size()));
    m_holes = holes;
}

bool PayloadShape::matches(QByteArrayView payload, QByteArrayView& slotText) const
{
    if (m_payload.isEmpty() || payload.size() > FastEventReader::maxPayloadBytes)
        return false;
    const char* known = m_payload.constData();
    const char* bytes = payload.data();
    qsizetype knownAt = 0;
    qsizetype at = 0;
    slotText = {};
    for (int index = 0; index < m_holes.count; ++index) {
        const PayloadHoles::Hole& hole = m_holes.at[size_t(index)];
        // The bytes up to the hole, its opening quote included, are the same.
        const qsizetype same = hole.start - knownAt;
        if (payload.size() - at < same || std::memcmp(known + knownAt, bytes + at, size_t(same)) != 0)
            return false;
        at += same;
        // The text runs to the next quote, which must close it: no escape in it. Most texts are
        // ASCII, checked on the way to their quote.
        const char* end = bytes + payload.size();
        const char* quote = firstSpecial(bytes + at, end);
        if (quote == end)
            return false;
        if (*quote != '"') {
            if (static_cast<unsigned char>(*quote) < 0x80)
                return false;
            quote = static_cast<const char*>(std::memchr(quote, '"', size_t(end - quote)));
            if (!quote || !isPlainText(QByteArrayView(bytes + at, quote - (bytes + at))))
                return false;
        }
        const QByteArrayView text(bytes + at, quote - (bytes + at));
        if (index == m_holes.slot)
            slotText = text;
        at = quote - bytes;
        knownAt = hole.end;
    }
    const qsizetype rest = m_payload.size() - knownAt;
    return payload.size() - at == rest && std::memcmp(known + knownAt, bytes + at, size_t(rest)) == 0;
}
