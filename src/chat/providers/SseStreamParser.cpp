/*
 * Turns one line of a streamed reply into at most one event for the client. handleLine() cuts the
 * line down to its payload, offers that to handleFast(), and otherwise goes through QJsonDocument
 * to handleEvent(). Its result says only whether to read on, so a skipped line returns true as
 * well.
 */
#include "chat/providers/SseStreamParser.h"

#include "chat/LLMError.h"
#include "chat/providers/WireClient.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstring>

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}

bool SseStreamParser::handleLine(QByteArrayView line, qsizetype readableAfter)
{
    if (bufferedBytes() > WireClient::streamBufferLimit)
        throw LLMError::decoding(WireClient::bufferLimitReason());
    // Compared in place: a library call per line costs more than the compare.
    if (line.size() < 5 || std::memcmp(line.data(), "data:", 5) != 0)
        return true;

    QByteArrayView payload = line.sliced(5);
    while (!payload.isEmpty() && isBlank(payload.front()))
        payload = payload.sliced(1);
    while (!payload.isEmpty() && isBlank(payload.back()))
        payload.chop(1);

    if (m_endsAtDoneMarker && payload == "[DONE]") {
        markFinished();
        return false;
    }

    // Blanks cut from the end are still readable bytes, so they count as padding: with 3 readable
    // after the line and 2 cut, handleFast() is told 5.
    const qsizetype trimmedAfter = (line.data() + line.size()) - (payload.data() + payload.size());
    if (m_fastReading && handleFast(payload, readableAfter + trimmedAfter) == FastRead::Read)
        return true;

    QJsonParseError error;
    // The bytes are only read during this call, so they need not be copied.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(payload.data(), payload.size()), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return true;
    handleEvent(document.object());
    return true;
}
