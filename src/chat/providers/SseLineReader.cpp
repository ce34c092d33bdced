#include "chat/providers/SseLineReader.h"

#include <cstring>

SseLineReader::SseLineReader(qsizetype maxLineBytes) : m_maxLineBytes(maxLineBytes) {}

void SseLineReader::feed(QByteArrayView bytes)
{
    if (m_finished || m_overflowed || bytes.isEmpty())
        return;
    compact();
    m_buffer.append(bytes);
}

void SseLineReader::finish() { m_finished = true; }

void SseLineReader::compact()
{
    // Taken lines are dropped in large steps, so a long body costs linear time overall.
    if (m_position == 0)
        return;
    if (m_position == m_buffer.size()) {
        m_buffer.clear();
        m_position = 0;
    } else if (m_position >= 64 * 1024) {
        m_buffer.remove(0, m_position);
        m_position = 0;
    }
}

std::optional<QByteArray> SseLineReader::takeLine()
{
    for (;;) {
        std::optional<QByteArray> line = takeAnyLine();
        if (!line || !line->isEmpty())
            return line;
    }
}

std::optional<QByteArray> SseLineReader::takeAnyLine()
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
        return QByteArray(start, available);
    }

    const qsizetype length = end - start;
    if (length > m_maxLineBytes) {
        m_overflowed = true;
        return std::nullopt;
    }
    QByteArray line(start, length);
    m_position += length + 1;
    m_scanned = 0;
    if (*end == '\r')
        m_skipLineFeed = true;
    return line;
}
