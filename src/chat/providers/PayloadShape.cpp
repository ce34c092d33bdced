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
// The end of the plain text starting at `from` (its closing quote), or none.
const char* plainTextEnd(const char* from, const char* end)
{
    // Most texts are ASCII, checked on the way to their quote.
    const char* quote = firstSpecial(from, end);
    if (quote == end)
        return nullptr;
    if (*quote == '"')
        return quote;
    if (static_cast<unsigned char>(*quote) < 0x80)
        return nullptr; // an escape or a control character
    quote = static_cast<const char*>(std::memchr(quote, '"', size_t(end - quote)));
    return quote && isPlainText(QByteArrayView(from, quote - from)) ? quote : nullptr;
}

// The end of the plain count starting at `from` (the byte after its digits), or none; its value.
const char* plainCountEnd(const char* from, const char* end, qint64& value)
{
    const char* digit = from;
    value = 0;
    while (digit < end && *digit >= '0' && *digit <= '9' && digit - from < 16) {
        value = value * 10 + (*digit - '0');
        ++digit;
    }
    const qsizetype digits = digit - from;
    if (digits == 0 || digits > 15 || (digits > 1 && *from == '0'))
        return nullptr;
    return digit;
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
        // The bytes up to the hole are the same (for a text, its opening quote included).
        const qsizetype same = hole.start - knownAt;
        if (payload.size() - at < same || std::memcmp(known + knownAt, bytes + at, size_t(same)) != 0)
            return false;
        at += same;
        const char* holeEnd = nullptr;
        if (hole.kind == Kind::Text || hole.kind == Kind::ReplyText) {
            holeEnd = plainTextEnd(bytes + at, end);
            if (holeEnd && hole.kind == Kind::ReplyText)
                values.replyText = QByteArrayView(bytes + at, holeEnd - (bytes + at));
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
    return payload.size() - at == rest && std::memcmp(known + knownAt, bytes + at, size_t(rest)) == 0;
}
