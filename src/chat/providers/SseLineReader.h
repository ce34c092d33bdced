#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

class QIODevice;

// Splits a body that arrives in pieces of any size into lines, as an event stream is read: a line
// ends at "\n", "\r\n" or a lone "\r", and the terminator is dropped. A "\r" at the end of one
// piece and a "\n" at the start of the next are one terminator. Blank lines are not delivered:
// no client tracks event boundaries, and the buffer guard counts only lines that carry bytes, so
// a stream whose last data line crosses the limit still ends normally after its blank line.
// Unicode line separators are not terminators: JSON may carry them unescaped inside a string.
//
// Lines stay bytes: a payload is handed to the JSON reader as UTF-8, and a character split over
// two pieces is whole again once its line is.
//
// The body lives in one buffer that is reused for the whole stream: bytes are read into it
// straight from the device (or appended by feed()), lines are handed out as views into it, and
// only the unfinished line at its end is moved to the front when more bytes come, so a line that
// spans two reads is the only one copied.
//
// A line that grows past `maxLineBytes` without ending marks the reader as overflowed instead of
// growing further; the caller fails the read.
class SseLineReader {
public:
    static constexpr qsizetype defaultMaxLineBytes = 10 * 1024 * 1024;

    explicit SseLineReader(qsizetype maxLineBytes = defaultMaxLineBytes);

    void feed(QByteArrayView bytes);
    // Reads what `device` has, at most `maxBytes`, into the buffer; the bytes read, or -1 when
    // the device reports an error.
    qint64 readFrom(QIODevice& device, qint64 maxBytes);
    // The body has ended: an unterminated last line becomes a line of its own.
    void finish();

    // The next complete line, or nothing until more bytes (or the end) arrive. The view stays
    // valid until the next call of any member.
    std::optional<QByteArrayView> nextLine();
    // The same line, copied.
    std::optional<QByteArray> takeLine();
    // How many bytes past the end of the line nextLine() last gave are allocated in the buffer
    // (readable, of any value) while that line's view is valid: a reader that needs padding after
    // its input can read the line where it is.
    qsizetype readableAfterLine() const;

    bool overflowed() const { return m_overflowed; }

private:
    void compact();

    QByteArray m_buffer;
    qsizetype m_position = 0;  // start of the first line not yet taken
    qsizetype m_scanned = 0;   // bytes from m_position already known to hold no terminator
    qsizetype m_lineEnd = 0;   // where the last line handed out ends in the buffer
    qsizetype m_maxLineBytes;
    bool m_skipLineFeed = false; // the previous line ended with "\r": a "\n" next belongs to it
    bool m_finished = false;
    bool m_overflowed = false;
};
