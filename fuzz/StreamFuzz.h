#pragma once

#include "FuzzSupport.h"
#include "chat/LLMError.h"
#include "chat/LLMResponse.h"
#include "chat/providers/SseLineReader.h"

#include <cstddef>
#include <cstdint>

namespace FuzzSupport {
// One streamed reply read the way the shared HTTP client reads it: the body in pieces through the
// line reader into the client's parser, until the end marker, an overflowing line or the end of
// the body. Whatever arrives, the parser either fails with an LLMError or finishes, and the text
// it finishes with is the last whole text it reported while streaming.
template <typename Parser>
int readStream(const uint8_t* data, size_t size)
{
    const QByteArray body = bytes(data, size);
    QString reported;
    bool reportedAny = false;
    Parser parser({}, [&](const QString& text) {
        check(text.startsWith(reported), "each reported text extends the one before");
        reported = text;
        reportedAny = true;
    });

    try {
        SseLineReader reader;
        bool reading = true;
        auto drain = [&] {
            while (reading) {
                const std::optional<QByteArray> line = reader.takeLine();
                if (!line)
                    break;
                reading = parser.handleLine(*line);
            }
            if (reader.overflowed())
                reading = false;
        };
        for (QByteArrayView piece : split(body, seedOf(body))) {
            if (!reading)
                break;
            reader.feed(piece);
            drain();
        }
        reader.finish();
        drain();
    } catch (const LLMError&) {
        return 0;
    }

    const LLMResponse response = parser.finish();
    if (reportedAny && !reported.isEmpty())
        check(response.content == reported, "the reply keeps the text that was shown");
    else
        check(!response.content, "no text shown, no text kept");
    for (const LLMToolCall& call : response.toolCalls)
        check(!call.argumentsJSON.isEmpty(), "every call carries an arguments text");
    return 0;
}
}
