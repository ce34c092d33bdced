#include "chat/providers/SseLineReader.h"

#include <QIODevice>
#include <cstring>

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

std::optional<QByteArrayView> SseLineReader::nextLine()
{
    for (;;) {
        std::optional<QByteArrayView> line = nextAnyLine();
        if (!line || !line->isEmpty())
            return line;
    }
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

std::optional<QByteArrayView> SseLineReader::nextAnyLine()
{
    if (m_overflowed)
        return std::nullopt;
    const qsizetype size = m_buffer.size();
    if (m_skipLineFeed && m_position < size) {
        if (m_buffer.at(m_position) == '\n')
            ++m_position;
        m_skipLineFeed = false;
    }
    if (m_position >= size)
        return std::nullopt;

    const char* start = m_buffer.constData() + m_position;
    const qsizetype available = size - m_position;
    const char* from = start + m_scanned;
    const size_t rest = size_t(available - m_scanned);
    const char* lineFeed = static_cast<const char*>(std::memchr(from, '\n', rest));
    const size_t beforeLineFeed = lineFeed ? size_t(lineFeed - from) : rest;
    const char* carriageReturn = static_cast<const char*>(std::memchr(from, '\r', beforeLineFeed));
    const char* end = carriageReturn ? carriageReturn : lineFeed;

    if (!end) {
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
    m_lineEnd = m_position + length;
    m_position += length + 1;
    m_scanned = 0;
    if (*end == '\r')
        m_skipLineFeed = true;
    return QByteArrayView(start, length);
}
