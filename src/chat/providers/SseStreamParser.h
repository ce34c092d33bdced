#pragma once

#include <QByteArrayView>
#include <QJsonObject>

// The line rules every streamed reply is read by. A client subclasses it with its event handler
// and the size of what it has gathered; WireClient::stream() (or a test, directly) feeds it lines.
//
// For each line, in order: the buffer guard (what the previous lines gathered must not exceed
// 10 MiB, else LLMError::decoding); only lines beginning with exactly "data:" count; the payload
// is the rest, trimmed of spaces and tabs; "[DONE]" ends the stream for clients that use it; a
// payload that is not a JSON object is skipped; the object goes to handleEvent().
//
// Payloads are read first by the client's fast reader (simdjson on demand), which takes exactly
// the members the handler needs. Whatever it cannot vouch for (a payload it rejects, a value it
// does not cover, anything Qt's reader might read differently) is read again by QJsonDocument
// and handled as before, so the fast reader never changes what a stream means.
class SseStreamParser {
public:
    virtual ~SseStreamParser() = default;

    // Returns false once the end marker has arrived: no further line is to be read.
    // `readableAfter`: bytes past the line's end that may be read (of any value), as
    // SseLineReader::readableAfterLine() gives them; with enough, the payload is read in place
    // instead of being copied into a padded buffer first.
    bool handleLine(QByteArrayView line, qsizetype readableAfter = 0);

    // Whether what arrived is a whole reply: the end marker, or the client's own sign that the
    // provider finished. A body that ends without it was cut short (a proxy closing early, a
    // dropped chunked body reported as a clean end) and must not pass for an answer.
    bool isComplete() const { return m_finished; }

    // Off: every payload is read by QJsonDocument alone (the reference the fast reader is
    // checked against).
    void setFastReading(bool on) { m_fastReading = on; }

    enum class FastRead {
        Read,     // read (and, by a parser, handled)
        Fallback, // nothing read, nothing changed: read it with QJsonDocument
    };

protected:
    explicit SseStreamParser(bool endsAtDoneMarker) : m_endsAtDoneMarker(endsAtDoneMarker) {}

    void markFinished() { m_finished = true; }

    // UTF-8 bytes of the reply text plus every tool-call arguments text gathered so far.
    virtual qint64 bufferedBytes() const = 0;
    virtual void handleEvent(const QJsonObject& event) = 0;
    // The payload through the client's fast reader; a Fallback must leave the state untouched.
    // Without one, every payload goes to handleEvent() through QJsonDocument. `readableAfter` as
    // for handleLine(), counted from the payload's end.
    virtual FastRead handleFast(QByteArrayView, qsizetype /*readableAfter*/) { return FastRead::Fallback; }

private:
    bool m_endsAtDoneMarker;
    bool m_finished = false;
    bool m_fastReading = true;
};
