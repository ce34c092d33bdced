#include "chat/providers/SseLineReader.h"

#include "chat/providers/ByteBlockSearch.h"

#include <QIODevice>
#include <QtAlgorithms>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The first "\n" or "\r" in [from, end), or `end`. One pass over the bytes for both terminators,
// sixteen at a time where the CPU has SSE2 (every x86-64 has): most lines are a few dozen bytes,
// and two library searches per line cost more in calls than in scanning.
const char* firstTerminator(const char* from, const char* end)
{
#if defined(__SSE2__)
    if (end - from >= 16) {
        const __m128i lineFeed = _mm_set1_epi8('\n');
        const __m128i carriageReturn = _mm_set1_epi8('\r');
        const auto terminatorsIn = [&](const char* at) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            return _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn));
        };
        const auto terminators = [&](const char* at) { return unsigned(_mm_movemask_epi8(terminatorsIn(at))); };
        // A data line is mostly longer than this: four blocks tested at once, one branch for them.
        for (; end - from >= 64; from += 64) {
            const __m128i first = terminatorsIn(from);
            const __m128i second = terminatorsIn(from + 16);
            const __m128i third = terminatorsIn(from + 32);
            const __m128i fourth = terminatorsIn(from + 48);
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(first, second), _mm_or_si128(third, fourth)))) {
                const quint64 found = quint64(unsigned(_mm_movemask_epi8(first)))
                    | quint64(unsigned(_mm_movemask_epi8(second))) << 16
                    | quint64(unsigned(_mm_movemask_epi8(third))) << 32
                    | quint64(unsigned(_mm_movemask_epi8(fourth))) << 48;
                return from + qCountTrailingZeroBits(found);
            }
        }
        return firstFlaggedByte(from, end, terminators);
    }
#endif
    for (; from < end; ++from) {
        if (*from == '\n' || *from == '\r')
            return from;
    }
    return end;
}
}

SseLineReader::SseLineReader(qsizetype maxLineBytes) : m_maxLineBytes(maxLineBytes) {}

void SseLineReader::feed(QByteArrayView bytes)
{
    if (m_finished || m_overflowed || bytes.isEmpty())
        return;
    compact();
    m_buffer.append(bytes);
}

qint64 SseLineReader::readFrom(QIODevice& device, qint64 maxBytes)
{
    if (m_finished || m_overflowed || maxBytes <= 0)
        return 0;
    compact();
    const qsizetype used = m_buffer.size();
    // Grows only while lines are longer than any before; the capacity is kept between reads.
    m_buffer.resize(used + qsizetype(maxBytes));
    const qint64 got = device.read(m_buffer.data() + used, maxBytes);
    m_buffer.resize(used + qsizetype(qMax<qint64>(got, 0)));
    return got;
}

void SseLineReader::finish() { m_finished = true; }

void SseLineReader::compact()
{
    // What was taken is dropped, and the unfinished line moves to the front: each byte moves at
    // most once, since nothing is taken again until that line is complete.
    if (m_position == 0)
        return;
    const qsizetype rest = m_buffer.size() - m_position;
    if (rest > 0)
        std::memmove(m_buffer.data(), m_buffer.constData() + m_position, size_t(rest));
    m_buffer.resize(rest);
    m_position = 0;
}

qsizetype SseLineReader::readableAfterLine() const
{
    // Not capacity(): that also counts room freed before the data, which lies behind it. Qt 6.4
    // offers the data pointer only through a non-const call, which neither detaches nor writes.
    return m_buffer.size() - m_lineEnd + const_cast<QByteArray&>(m_buffer).data_ptr().freeSpaceAtEnd();
}

std::optional<QByteArray> SseLineReader::takeLine()
{
    const std::optional<QByteArrayView> line = nextLine();
    return line ? std::optional<QByteArray>(line->toByteArray()) : std::nullopt;
}

std::optional<QByteArrayView> SseLineReader::nextLine()
{
    if (m_overflowed)
        return std::nullopt;
    const char* const data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    // Blank lines (one after every event) are passed over here, in the same loop.
    for (;;) {
        if (m_skipLineFeed && m_position < size) {
            if (data[m_position] == '\n')
                ++m_position;
            m_skipLineFeed = false;
        }
        if (m_position >= size)
            return std::nullopt;

        const char* start = data + m_position;
        const qsizetype available = size - m_position;
        const char* end = *start == '\n' || *start == '\r' ? start : firstTerminator(start + m_scanned, data + size);

        if (end == data + size) {
            m_scanned = available;
            if (available > m_maxLineBytes) {
                m_overflowed = true;
                return std::nullopt;
            }
            if (!m_finished)
                return std::nullopt;
            m_position = size;
            m_scanned = 0;
            m_lineEnd = size;
            return QByteArrayView(start, available);
        }

        const qsizetype length = end - start;
        if (length > m_maxLineBytes) {
            m_overflowed = true;
            return std::nullopt;
        }
        m_position += length + 1;
        m_scanned = 0;
        if (*end == '\r')
            m_skipLineFeed = true;
        if (length > 0) {
            m_lineEnd = m_position - 1;
            return QByteArrayView(start, length);
        }
    }
}
